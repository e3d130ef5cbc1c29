/*
 * Hands its kind to TJumpTargetFrm, which leaves out the channel list for it.
 */
#include "dialogs/flow/Jump.h"

#include "core/record/Kinds.h"

TJumpFrm::TJumpFrm(QWidget *parent)
    : TJumpTargetFrm(Jump, parent)
{
}
