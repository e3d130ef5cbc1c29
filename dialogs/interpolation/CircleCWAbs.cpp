#include "dialogs/interpolation/CircleCWAbs.h"

#include "model/Kinds.h"

TCircleCWAbsFrm::TCircleCWAbsFrm(QWidget *parent) : TInterpMoveFrm(CircleCWAbs, parent) {}
