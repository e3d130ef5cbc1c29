#include "dialogs/interpolation/CircleParams.h"

#include "model/Kinds.h"

TCircleParamsFrm::TCircleParamsFrm(QWidget *parent) : TInterpParamsFrm(CircleParams, parent) {}
