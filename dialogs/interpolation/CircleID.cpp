#include "dialogs/interpolation/CircleID.h"

#include "core/record/Kinds.h"

TCircleIDFrm::TCircleIDFrm(QWidget *parent) : TInterpAxesFrm(CircleID, parent) {}
