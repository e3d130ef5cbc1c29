#include "dialogs/interpolation/CircleParams.h"

#include "core/record/Kinds.h"

TCircleParamsFrm::TCircleParamsFrm(QWidget *parent) : TInterpParamsFrm(CircleParams, parent) {}
