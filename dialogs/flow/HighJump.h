#pragma once

#include "dialogs/flow/JumpTarget.h"

// The jump on a high input (kind 10): to the target command number if the
// chosen input channel is high, else on with the next command.
class THighJumpFrm : public TJumpTargetFrm
{
    Q_OBJECT

public:
    explicit THighJumpFrm(QWidget *parent = nullptr);
};
