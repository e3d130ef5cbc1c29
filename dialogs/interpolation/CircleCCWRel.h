#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Counter-clockwise arc to an offset from the current position (kind 25).
class TCircleCCWRelFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TCircleCCWRelFrm(QWidget *parent = nullptr);
};
