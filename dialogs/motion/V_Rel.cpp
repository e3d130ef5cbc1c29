#include "dialogs/motion/V_Rel.h"

#include "core/record/Kinds.h"

TV_RelFrm::TV_RelFrm(QWidget *parent) : TAxisValueFrm(V_Rel, parent) {}
