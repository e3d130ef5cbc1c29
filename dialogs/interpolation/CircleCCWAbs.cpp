/*
 * Only fixes the kind as CircleCCWAbs; the rest is inherited from TInterpMoveFrm.
 */
#include "dialogs/interpolation/CircleCCWAbs.h"

#include "core/record/Kinds.h"

TCircleCCWAbsFrm::TCircleCCWAbsFrm(QWidget *parent) : TInterpMoveFrm(CircleCCWAbs, parent) {}
