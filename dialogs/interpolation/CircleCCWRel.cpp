#include "dialogs/interpolation/CircleCCWRel.h"

#include "model/Kinds.h"

TCircleCCWRelFrm::TCircleCCWRelFrm(QWidget *parent) : TInterpMoveFrm(CircleCCWRel, parent) {}
