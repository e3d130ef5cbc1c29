#pragma once

#include "dialogs/motion/AxisValueFrm.h"

// Homing (kind 2): homes one axis at the given speed; the sign picks the direction.
class THomeFrm : public TAxisValueFrm
{
    Q_OBJECT

public:
    explicit THomeFrm(QWidget *parent = nullptr);
};
