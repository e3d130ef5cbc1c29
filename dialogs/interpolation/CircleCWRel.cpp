#include "dialogs/interpolation/CircleCWRel.h"

#include "model/Kinds.h"

TCircleCWRelFrm::TCircleCWRelFrm(QWidget *parent) : TInterpMoveFrm(CircleCWRel, parent) {}
