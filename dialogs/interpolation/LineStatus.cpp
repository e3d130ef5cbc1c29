#include "dialogs/interpolation/LineStatus.h"

#include "core/record/Kinds.h"

TLineStatusFrm::TLineStatusFrm(QWidget *parent) : TInterpWaitFrm(LineStatus, parent) {}
