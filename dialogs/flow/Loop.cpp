#include "dialogs/flow/Loop.h"

#include "model/Kinds.h"

TLoopFrm::TLoopFrm(QWidget *parent)
    : TLoopLevelFrm(Loop, parent)
{
}
