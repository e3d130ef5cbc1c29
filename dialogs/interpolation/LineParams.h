#pragma once

#include "dialogs/interpolation/InterpParams.h"

// Interpolation parameters of a linear group (kind 17).
class TLineParamsFrm : public TInterpParamsFrm
{
    Q_OBJECT

public:
    explicit TLineParamsFrm(QWidget *parent = nullptr);
};
