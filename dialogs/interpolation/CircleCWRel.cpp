/*
 * Only fixes the kind as CircleCWRel; the rest is inherited from TInterpMoveFrm.
 */
#include "dialogs/interpolation/CircleCWRel.h"

#include "core/record/Kinds.h"

TCircleCWRelFrm::TCircleCWRelFrm(QWidget *parent) : TInterpMoveFrm(CircleCWRel, parent) {}
