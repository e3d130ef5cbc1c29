#include "dialogs/flow/EndLoop.h"

#include "model/Kinds.h"

TEndLoopFrm::TEndLoopFrm(QWidget *parent)
    : TLoopLevelFrm(EndLoop, parent)
{
}
