#pragma once

#include "dialogs/flow/LoopLevel.h"

// The loop end (kind 16): closes the loop of its level.
class TEndLoopFrm : public TLoopLevelFrm
{
    Q_OBJECT

public:
    explicit TEndLoopFrm(QWidget *parent = nullptr);
};
