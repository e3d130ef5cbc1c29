#include "dialogs/motion/Home.h"

#include "model/Kinds.h"

THomeFrm::THomeFrm(QWidget *parent) : TAxisValueFrm(Home, parent) {}
