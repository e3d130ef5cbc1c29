#include "dialogs/interpolation/InterpParams.h"

#include "core/record/Kinds.h"

namespace {

struct ParamsVariant
{
    int kind;
    const char *memoLine; // what the controller makes of the values
};

// The wordings that tell the twins apart.
const ParamsVariant Variants[] = {
    {LineParams, "参数为快轴的速度"},
    {CircleParams, "速度为合成线速度"},
};

} // namespace

TInterpParamsFrm::TInterpParamsFrm(int kind, QWidget *parent)
    : TSpeedParamsFrm(kind, groupSuffix(interpFamilyOf(kind)),
                      {QString::fromUtf8(variantOf(Variants, kind).memoLine)}, parent)
{
}
