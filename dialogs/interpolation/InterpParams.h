#pragma once

#include "dialogs/SpeedParams.h"

// Acceleration, deceleration and maximum speed of one interpolation group
// (kinds 17 and 21). The linear and circular dialogs differ only in their
// row of the table of variants in InterpParams.cpp.
class TInterpParamsFrm : public TSpeedParamsFrm
{
    Q_OBJECT

protected:
    TInterpParamsFrm(int kind, QWidget *parent);
};
