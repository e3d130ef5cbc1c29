#include "dialogs/DialogFactory.h"

#include "dialogs/interpolation/CircleCCWAbs.h"
#include "dialogs/interpolation/CircleCCWRel.h"
#include "dialogs/interpolation/CircleCWAbs.h"
#include "dialogs/interpolation/CircleCWRel.h"
#include "dialogs/interpolation/CircleID.h"
#include "dialogs/interpolation/CircleParams.h"
#include "dialogs/interpolation/CircleStatus.h"
#include "dialogs/interpolation/LineAbs.h"
#include "dialogs/interpolation/LineID.h"
#include "dialogs/interpolation/LineParams.h"
#include "dialogs/interpolation/LineRel.h"
#include "dialogs/interpolation/LineStatus.h"
#include "model/Kinds.h"

TCmdFrm *createInterpolationDialog(int kind, QWidget *parent)
{
    switch (kind) {
    case LineParams: return new TLineParamsFrm(parent);
    case CircleParams: return new TCircleParamsFrm(parent);
    case LineID: return new TLineIDFrm(parent);
    case CircleID: return new TCircleIDFrm(parent);
    case LineRel: return new TLineRelFrm(parent);
    case LineAbs: return new TLineAbsFrm(parent);
    case CircleCWRel: return new TCircleCWRelFrm(parent);
    case CircleCWAbs: return new TCircleCWAbsFrm(parent);
    case CircleCCWRel: return new TCircleCCWRelFrm(parent);
    case CircleCCWAbs: return new TCircleCCWAbsFrm(parent);
    case LineStatus: return new TLineStatusFrm(parent);
    case CircleStatus: return new TCircleStatusFrm(parent);
    default: return nullptr;
    }
}
