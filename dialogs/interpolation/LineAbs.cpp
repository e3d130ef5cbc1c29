#include "dialogs/interpolation/LineAbs.h"

#include "core/record/Kinds.h"

TLineAbsFrm::TLineAbsFrm(QWidget *parent) : TInterpMoveFrm(LineAbs, parent) {}
