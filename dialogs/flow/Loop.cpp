/*
 * Hands its kind to TLoopLevelFrm, which adds the count edit for it.
 */
#include "dialogs/flow/Loop.h"

#include "core/record/Kinds.h"

TLoopFrm::TLoopFrm(QWidget *parent)
    : TLoopLevelFrm(Loop, parent)
{
}
