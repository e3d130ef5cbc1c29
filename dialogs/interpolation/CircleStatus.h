#pragma once

#include "dialogs/interpolation/InterpWait.h"

// Wait until a circular group has stopped (kind 28).
class TCircleStatusFrm : public TInterpWaitFrm
{
    Q_OBJECT

public:
    explicit TCircleStatusFrm(QWidget *parent = nullptr);
};
