#include "dialogs/motion/P_Rel.h"

#include "core/record/Kinds.h"

TP_RelFrm::TP_RelFrm(QWidget *parent) : TAxisValueFrm(P_Rel, parent) {}
