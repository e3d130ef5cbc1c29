/*
 * Only fixes the kind as CircleCCWRel; the rest is inherited from TInterpMoveFrm.
 */
#include "dialogs/interpolation/CircleCCWRel.h"

#include "core/record/Kinds.h"

TCircleCCWRelFrm::TCircleCCWRelFrm(QWidget *parent) : TInterpMoveFrm(CircleCCWRel, parent) {}
