#include "dialogs/interpolation/LineID.h"

#include "core/record/Kinds.h"

TLineIDFrm::TLineIDFrm(QWidget *parent) : TInterpAxesFrm(LineID, parent) {}
