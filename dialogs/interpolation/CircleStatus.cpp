#include "dialogs/interpolation/CircleStatus.h"

#include "model/Kinds.h"

TCircleStatusFrm::TCircleStatusFrm(QWidget *parent) : TInterpWaitFrm(CircleStatus, parent) {}
