#include "dialogs/flow/Jump.h"

#include "model/Kinds.h"

TJumpFrm::TJumpFrm(QWidget *parent)
    : TJumpTargetFrm(Jump, parent)
{
}
