/*
 * Only fixes the kind as CircleCWAbs; the rest is inherited from TInterpMoveFrm.
 */
#include "dialogs/interpolation/CircleCWAbs.h"

#include "core/record/Kinds.h"

TCircleCWAbsFrm::TCircleCWAbsFrm(QWidget *parent) : TInterpMoveFrm(CircleCWAbs, parent) {}
