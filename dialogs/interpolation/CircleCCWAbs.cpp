#include "dialogs/interpolation/CircleCCWAbs.h"

#include "model/Kinds.h"

TCircleCCWAbsFrm::TCircleCCWAbsFrm(QWidget *parent) : TInterpMoveFrm(CircleCCWAbs, parent) {}
