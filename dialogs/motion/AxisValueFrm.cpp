#include "dialogs/motion/AxisValueFrm.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

struct AxisValueVariant
{
    int kind;
    int clientHeight;
    const char *valueLabel; // Label1 (UTF-8)
    const char *namePrefix; // the value's piece in the description, up to the text (UTF-8)
    QStringList memoLines;
};

// The captions come from the kind table; everything else that tells these
// dialogs apart stands here. The two speed changes and the two moves differ
// in their description prefixes ("相对…调整量=" against "…调整为=").
const AxisValueVariant Variants[] = {
    {Home, 317, "归零速度", "[归零=",
     {QStringLiteral("负值负向归零，遇零位或者负限位停止，"), QStringLiteral("并置位置为0"),
      QStringLiteral("正值正向归零，遇零位或者正限位停止，"), QStringLiteral("并置位置为0")}},
    {V_Rel, 317, "调整量", "[相对调速调整量=", {QStringLiteral("相对当前速度调速，速度可正可负")}},
    {V_Abs, 317, "调整量", "[速度调整为=", {QStringLiteral("调整到指定的速度，速度可正可负")}},
    {P_Rel, 317, "调整量", "[相对移动调整量=", {QStringLiteral("相对当前位置移动，移动量可正可负")}},
    {P_Abs, 317, "调整量", "[位置调整为=", {QStringLiteral("调整到指定的位置，位置可正可负")}},
};

} // namespace

TAxisValueFrm::TAxisValueFrm(int kind, QWidget *parent)
    : TCalcEditFrm(kind, Frame(variantOf(Variants, kind).clientHeight), parent)
{
    const AxisValueVariant &v = variantOf(Variants, kind);
    cbb_Motor = addObjectList();
    edt_Value = addCalcEdit("Label1", QString::fromUtf8(v.valueLabel), "edt_Value", "btn_Calc",
                            btn_Calc);
    setDescription(v.memoLines);
    FormCreate();
}

void TAxisValueFrm::FormCreate()
{
    fillList(cbb_Motor, facts().object, QStringLiteral("轴"), 0);
}

void TAxisValueFrm::SetCmd(const TRunCmd &ACmd)
{
    // An index the list lacks (only a project file can bring one) leaves the
    // list without a selection, stored as 65535 and described as "[]".
    selectIndex(cbb_Motor, ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
}

void TAxisValueFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = quint16(kind());
    ACmd.CmdObject = objectOf(cbb_Motor);
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TAxisValueFrm::GetName()
{
    return bracket(selectedText(cbb_Motor)) + QString::fromUtf8(variantOf(Variants, kind()).namePrefix)
        + edt_Value->text() + QStringLiteral("]");
}
