#include "dialogs/motion/AxisValueFrm.h"

#include "calc/CalcButton.h"
#include "model/IntConv.h"
#include "model/Kinds.h"

#include <QLineEdit>

#include <algorithm>
#include <array>

const AxisValueKind &axisValueKind(int kind)
{
    // The captions come from the kind table; everything else that tells these
    // dialogs apart stands here. The two speed changes and the two moves
    // differ in their description prefixes ("相对…调整量=" against "…调整为=").
    static const std::array<AxisValueKind, 5> rows = {{
        {Home, 317, "归零速度", "[归零=",
         {QStringLiteral("负值负向归零，遇零位或者负限位停止，"), QStringLiteral("并置位置为0"),
          QStringLiteral("正值正向归零，遇零位或者正限位停止，"), QStringLiteral("并置位置为0")}},
        {V_Rel, 317, "调整量", "[相对调速调整量=", {QStringLiteral("相对当前速度调速，速度可正可负")}},
        {V_Abs, 317, "调整量", "[速度调整为=", {QStringLiteral("调整到指定的速度，速度可正可负")}},
        {P_Rel, 317, "调整量", "[相对移动调整量=", {QStringLiteral("相对当前位置移动，移动量可正可负")}},
        {P_Abs, 317, "调整量", "[位置调整为=", {QStringLiteral("调整到指定的位置，位置可正可负")}},
    }};
    auto it = std::find_if(rows.begin(), rows.end(),
                           [kind](const AxisValueKind &row) { return row.kind == kind; });
    Q_ASSERT(it != rows.end());
    return *it;
}

TAxisValueFrm::TAxisValueFrm(int kind, QWidget *parent)
    : TAxisFrm(kind, Frame(axisValueKind(kind).clientHeight), parent),
      m_row(axisValueKind(kind))
{
    edt_Value = addEdit("Label1", QString::fromUtf8(m_row.valueLabel), "edt_Value",
                        QStringLiteral("0"));
    btn_Calc = makeCalcButton("btn_Calc", edt_Value, this);
    placeBeside(edt_Value, btn_Calc);
    setDescription(m_row.memoLines);
    FormCreate();
}

void TAxisValueFrm::SetCmd(const TRunCmd &ACmd)
{
    setAxis(ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
}

void TAxisValueFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = quint16(m_row.kind);
    ACmd.CmdObject = axis();
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TAxisValueFrm::GetName()
{
    return axisPiece() + QString::fromUtf8(m_row.namePrefix) + edt_Value->text()
         + QStringLiteral("]");
}
