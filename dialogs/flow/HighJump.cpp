/*
 * Hands its kind to TJumpTargetFrm, whose table row for it supplies the wording.
 */
#include "dialogs/flow/HighJump.h"

#include "core/record/Kinds.h"

THighJumpFrm::THighJumpFrm(QWidget *parent)
    : TJumpTargetFrm(HighJump, parent)
{
}
