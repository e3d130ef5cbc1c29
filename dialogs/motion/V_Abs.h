#pragma once

#include "dialogs/motion/AxisValueFrm.h"

// Absolute speed change (kind 4): sets one axis's speed to the given value.
class TV_AbsFrm : public TAxisValueFrm
{
    Q_OBJECT

public:
    explicit TV_AbsFrm(QWidget *parent = nullptr);
};
