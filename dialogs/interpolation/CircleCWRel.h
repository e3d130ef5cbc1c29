#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Clockwise arc to an offset from the current position (kind 23).
class TCircleCWRelFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TCircleCWRelFrm(QWidget *parent = nullptr);
};
