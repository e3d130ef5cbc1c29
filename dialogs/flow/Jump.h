#pragma once

#include "dialogs/flow/JumpTarget.h"

// The unconditional jump (kind 9): the task goes on at the target command number.
class TJumpFrm : public TJumpTargetFrm
{
    Q_OBJECT

public:
    explicit TJumpFrm(QWidget *parent = nullptr);
};
