#include "dialogs/DialogFactory.h"

#include "dialogs/motion/Home.h"
#include "dialogs/motion/P_Abs.h"
#include "dialogs/motion/P_Rel.h"
#include "dialogs/motion/Params.h"
#include "dialogs/motion/V_Abs.h"
#include "dialogs/motion/V_Rel.h"
#include "model/Kinds.h"

TCmdFrm *createMotionDialog(int kind, QWidget *parent)
{
    switch (kind) {
    case Params: return new TParamsFrm(parent);
    case Home: return new THomeFrm(parent);
    case V_Rel: return new TV_RelFrm(parent);
    case V_Abs: return new TV_AbsFrm(parent);
    case P_Rel: return new TP_RelFrm(parent);
    case P_Abs: return new TP_AbsFrm(parent);
    default: return nullptr;
    }
}
