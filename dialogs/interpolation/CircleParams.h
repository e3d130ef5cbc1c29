#pragma once

#include "dialogs/interpolation/InterpParams.h"

// Interpolation parameters of a circular group (kind 21).
class TCircleParamsFrm : public TInterpParamsFrm
{
    Q_OBJECT

public:
    explicit TCircleParamsFrm(QWidget *parent = nullptr);
};
