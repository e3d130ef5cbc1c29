#pragma once

#include "dialogs/motion/AxisValueFrm.h"

// Relative move (kind 5): moves one axis by the given distance.
class TP_RelFrm : public TAxisValueFrm
{
    Q_OBJECT

public:
    explicit TP_RelFrm(QWidget *parent = nullptr);
};
