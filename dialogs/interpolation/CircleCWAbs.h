#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Clockwise arc to a position (kind 24).
class TCircleCWAbsFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TCircleCWAbsFrm(QWidget *parent = nullptr);
};
