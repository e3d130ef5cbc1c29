#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Counter-clockwise arc to a position (kind 26).
class TCircleCCWAbsFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TCircleCCWAbsFrm(QWidget *parent = nullptr);
};
