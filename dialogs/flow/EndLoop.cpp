/*
 * Hands its kind to TLoopLevelFrm, which makes no count edit for it.
 */
#include "dialogs/flow/EndLoop.h"

#include "core/record/Kinds.h"

TEndLoopFrm::TEndLoopFrm(QWidget *parent)
    : TLoopLevelFrm(EndLoop, parent)
{
}
