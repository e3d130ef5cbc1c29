#include "dialogs/motion/P_Abs.h"

#include "model/Kinds.h"

TP_AbsFrm::TP_AbsFrm(QWidget *parent) : TAxisValueFrm(P_Abs, parent) {}
