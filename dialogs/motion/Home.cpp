#include "dialogs/motion/Home.h"

#include "core/record/Kinds.h"

THomeFrm::THomeFrm(QWidget *parent) : TAxisValueFrm(Home, parent) {}
