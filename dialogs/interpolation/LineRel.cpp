#include "dialogs/interpolation/LineRel.h"

#include "core/record/Kinds.h"

TLineRelFrm::TLineRelFrm(QWidget *parent) : TInterpMoveFrm(LineRel, parent) {}
