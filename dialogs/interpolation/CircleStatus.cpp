#include "dialogs/interpolation/CircleStatus.h"

#include "core/record/Kinds.h"

TCircleStatusFrm::TCircleStatusFrm(QWidget *parent) : TInterpWaitFrm(CircleStatus, parent) {}
