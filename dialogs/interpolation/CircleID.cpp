#include "dialogs/interpolation/CircleID.h"

#include "model/Kinds.h"

TCircleIDFrm::TCircleIDFrm(QWidget *parent) : TInterpAxesFrm(CircleID, parent) {}
