#include "dialogs/motion/V_Abs.h"

#include "core/record/Kinds.h"

TV_AbsFrm::TV_AbsFrm(QWidget *parent) : TAxisValueFrm(V_Abs, parent) {}
