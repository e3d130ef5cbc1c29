/*
 * Hands its kind to TJumpTargetFrm, whose table row for it supplies the wording.
 */
#include "dialogs/flow/LowJump.h"

#include "core/record/Kinds.h"

TLowJumpFrm::TLowJumpFrm(QWidget *parent)
    : TJumpTargetFrm(LowJump, parent)
{
}
