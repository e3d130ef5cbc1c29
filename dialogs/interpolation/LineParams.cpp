#include "dialogs/interpolation/LineParams.h"

#include "core/record/Kinds.h"

TLineParamsFrm::TLineParamsFrm(QWidget *parent) : TInterpParamsFrm(LineParams, parent) {}
