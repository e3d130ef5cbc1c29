#include "dialogs/interpolation/LineRel.h"

#include "model/Kinds.h"

TLineRelFrm::TLineRelFrm(QWidget *parent) : TInterpMoveFrm(LineRel, parent) {}
