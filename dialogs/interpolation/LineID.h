#pragma once

#include "dialogs/interpolation/InterpAxes.h"

// The two axes of a linear group (kind 18).
class TLineIDFrm : public TInterpAxesFrm
{
    Q_OBJECT

public:
    explicit TLineIDFrm(QWidget *parent = nullptr);
};
