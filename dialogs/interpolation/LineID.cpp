#include "dialogs/interpolation/LineID.h"

#include "model/Kinds.h"

TLineIDFrm::TLineIDFrm(QWidget *parent) : TInterpAxesFrm(LineID, parent) {}
