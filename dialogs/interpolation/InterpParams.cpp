#include "dialogs/interpolation/InterpParams.h"

#include "core/record/Kinds.h"
#include "dialogs/interpolation/InterpFrm.h"

namespace {

struct ParamsVariant
{
    int kind;
    TInterpFrm::Family family;
    const char *memoLine; // what the controller makes of the values
};

// Eight groups in both; the wordings that tell the twins apart.
constexpr int GroupCount = 8;
const ParamsVariant Variants[] = {
    {LineParams, TInterpFrm::Family::Line, "参数为快轴的速度"},
    {CircleParams, TInterpFrm::Family::Circle, "速度为合成线速度"},
};

} // namespace

TInterpParamsFrm::TInterpParamsFrm(int kind, QWidget *parent)
    : TSpeedParamsFrm(kind, GroupCount, TInterpFrm::groupSuffix(variantOf(Variants, kind).family),
                      {QString::fromUtf8(variantOf(Variants, kind).memoLine)}, parent)
{
}
