#pragma once

#include "dialogs/motion/AxisValueFrm.h"

// Absolute move (kind 6): moves one axis to the given position.
class TP_AbsFrm : public TAxisValueFrm
{
    Q_OBJECT

public:
    explicit TP_AbsFrm(QWidget *parent = nullptr);
};
