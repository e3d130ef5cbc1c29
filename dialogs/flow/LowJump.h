#pragma once

#include "dialogs/flow/JumpTarget.h"

// The jump on a low input (kind 11): to the target command number if the
// chosen input channel is low, else on with the next command.
class TLowJumpFrm : public TJumpTargetFrm
{
    Q_OBJECT

public:
    explicit TLowJumpFrm(QWidget *parent = nullptr);
};
