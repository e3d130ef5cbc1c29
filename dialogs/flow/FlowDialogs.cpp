/*
 * Turns a flow kind's code into a new dialog: the switch picks the class, and the constructor
 * receives `parent` as the owner.
 */
#include "dialogs/DialogFactory.h"

#include "dialogs/flow/Axis_Status.h"
#include "dialogs/flow/Delay.h"
#include "dialogs/flow/EndLoop.h"
#include "dialogs/flow/HighJump.h"
#include "dialogs/flow/In_Status.h"
#include "dialogs/flow/Jump.h"
#include "dialogs/flow/Loop.h"
#include "dialogs/flow/LowJump.h"
#include "dialogs/flow/OC_Out.h"
#include "dialogs/flow/Optic_Out.h"
#include "dialogs/flow/Task.h"
#include "model/Kinds.h"

TCmdFrm *createFlowDialog(int kind, QWidget *parent)
{
    // A further flow kind needs its own case here; without one it falls to the default.
    switch (kind) {
    case Task: return new TTaskFrm(parent);
    case Delay: return new TDelayFrm(parent);
    case Axis_Status: return new TAxis_StatusFrm(parent);
    case Jump: return new TJumpFrm(parent);
    case HighJump: return new THighJumpFrm(parent);
    case LowJump: return new TLowJumpFrm(parent);
    case In_Status: return new TIn_StatusFrm(parent);
    case Optic_Out: return new TOptic_OutFrm(parent);
    case OC_Out: return new TOC_OutFrm(parent);
    case Loop: return new TLoopFrm(parent);
    case EndLoop: return new TEndLoopFrm(parent);
    // A code outside these cases is no error here, but the caller gets nullptr and must not use it
    // untested.
    default: return nullptr;
    }
}
