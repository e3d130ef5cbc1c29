#pragma once

#include "dialogs/interpolation/InterpAxes.h"

// The two axes of a circular group (kind 22).
class TCircleIDFrm : public TInterpAxesFrm
{
    Q_OBJECT

public:
    explicit TCircleIDFrm(QWidget *parent = nullptr);
};
