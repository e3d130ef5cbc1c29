#include "dialogs/motion/P_Abs.h"

#include "core/record/Kinds.h"

TP_AbsFrm::TP_AbsFrm(QWidget *parent) : TAxisValueFrm(P_Abs, parent) {}
