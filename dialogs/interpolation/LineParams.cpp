#include "dialogs/interpolation/LineParams.h"

#include "model/Kinds.h"

TLineParamsFrm::TLineParamsFrm(QWidget *parent) : TInterpParamsFrm(LineParams, parent) {}
