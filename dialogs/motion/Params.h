#pragma once

#include "dialogs/SpeedParams.h"

// Single-axis motion parameters (kind 1): acceleration, deceleration and
// maximum speed of one axis.
class TParamsFrm : public TSpeedParamsFrm
{
    Q_OBJECT

public:
    explicit TParamsFrm(QWidget *parent = nullptr);
};
