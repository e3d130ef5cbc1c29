#include "dialogs/DialogFactory.h"

#include "dialogs/flow/Delay.h"
#include "dialogs/flow/Task.h"
#include "model/Kinds.h"

TCmdFrm *createFlowDialog(int kind, QWidget *parent)
{
    switch (kind) {
    case Task: return new TTaskFrm(parent);
    case Delay: return new TDelayFrm(parent);
    default: return nullptr;
    }
}
