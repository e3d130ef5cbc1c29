#include "dialogs/interpolation/InterpParams.h"

#include "model/IntConv.h"
#include "model/Kinds.h"

#include <QComboBox>
#include <QLineEdit>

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

const ParamsVariant &variantOf(int kind) { return rowOfKind(Variants, kind); }

} // namespace

TInterpParamsFrm::TInterpParamsFrm(int kind, QWidget *parent)
    : TInterpFrm(kind, Frame(415), parent)
{
    cbb_Motor = addObjectList();
    edt_Value = addCalcEdit("Label1", QStringLiteral("加速度"), "edt_Value", "btn_Calc", btn_Calc);
    edt_Value2 = addCalcEdit("lbl_1", QStringLiteral("减速度"), "edt_Value2", "btn_Calc2", btn_Calc2);
    edt_Value3 = addCalcEdit("lbl_11", QStringLiteral("最大移动速度"), "edt_Value3", "btn_Calc3",
                             btn_Calc3);
    setDescription({QString::fromUtf8(variantOf(kind).memoLine)});
    FormCreate();
}

void TInterpParamsFrm::FormCreate()
{
    fillList(cbb_Motor, GroupCount, groupSuffix(variantOf(kind()).family), 0);
}

void TInterpParamsFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Motor, ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
    edt_Value2->setText(IntToStr(ACmd.CmdValue2));
    edt_Value3->setText(IntToStr(ACmd.CmdValue3));
}

void TInterpParamsFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = kind();
    ACmd.CmdObject = objectOf(cbb_Motor);
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = valueOf(edt_Value2);
    ACmd.CmdValue3 = valueOf(edt_Value3);
}

QString TInterpParamsFrm::GetName()
{
    // The label says "最大移动速度"; the row says "最大速度".
    return bracket(selectedText(cbb_Motor)) + QStringLiteral("[加速度=") + edt_Value->text()
        + QStringLiteral("][减速度=") + edt_Value2->text() + QStringLiteral("][最大速度=")
        + edt_Value3->text() + QStringLiteral("]");
}
