#include "dialogs/motion/P_Rel.h"

#include "model/Kinds.h"

TP_RelFrm::TP_RelFrm(QWidget *parent) : TAxisValueFrm(P_Rel, parent) {}
