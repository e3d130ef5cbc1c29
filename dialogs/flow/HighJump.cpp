#include "dialogs/flow/HighJump.h"

#include "model/Kinds.h"

THighJumpFrm::THighJumpFrm(QWidget *parent)
    : TJumpTargetFrm(HighJump, parent)
{
}
