#pragma once

#include "dialogs/flow/LoopLevel.h"

// The loop start (kind 15): a loop level and how many times the loop runs.
class TLoopFrm : public TLoopLevelFrm
{
    Q_OBJECT

public:
    explicit TLoopFrm(QWidget *parent = nullptr);
};
