#include "dialogs/interpolation/LineAbs.h"

#include "model/Kinds.h"

TLineAbsFrm::TLineAbsFrm(QWidget *parent) : TInterpMoveFrm(LineAbs, parent) {}
