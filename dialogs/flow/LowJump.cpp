#include "dialogs/flow/LowJump.h"

#include "model/Kinds.h"

TLowJumpFrm::TLowJumpFrm(QWidget *parent)
    : TJumpTargetFrm(LowJump, parent)
{
}
