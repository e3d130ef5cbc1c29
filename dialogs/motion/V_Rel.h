#pragma once

#include "dialogs/motion/AxisValueFrm.h"

// Relative speed change (kind 3): changes one axis's speed by the given amount.
class TV_RelFrm : public TAxisValueFrm
{
    Q_OBJECT

public:
    explicit TV_RelFrm(QWidget *parent = nullptr);
};
