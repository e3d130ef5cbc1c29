#include "dialogs/interpolation/LineStatus.h"

#include "model/Kinds.h"

TLineStatusFrm::TLineStatusFrm(QWidget *parent) : TInterpWaitFrm(LineStatus, parent) {}
