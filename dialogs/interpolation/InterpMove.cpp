#include "dialogs/interpolation/InterpMove.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// What the controller makes of the values, one memo entry per line.
const char *const LineRelLines[] = {"相对当前位置按指定的偏移量进行插补，", "偏移量可正可负"};
const char *const LineAbsLines[] = {"直线插补到指定的位置，指定位置可正可", "负"};
const char *const ArcRelLines[] = {"相对当前的位置圆弧插补到相对的偏移量",
                                   "，偏移量可正可负，半径可正可负，正半",
                                   "径为劣弧（小弧），负半径为优弧（大弧", "）"};
const char *const ArcAbsLines[] = {"圆弧插补到指定的位置，位置可正可负，",
                                   "半径可正可负，正半径为劣弧（小弧），", "负半径为优弧（大弧",
                                   "）"};

template <std::size_t N>
QStringList linesOf(const char *const (&lines)[N])
{
    QStringList list;
    for (const char *line : lines)
        list << QString::fromUtf8(line);
    return list;
}

struct MoveVariant
{
    int kind;
    bool hasRadius;   // an arc: radius in CmdValue3; a line leaves CmdValue3 alone
    int clientHeight;
    const char *modePiece;
    QStringList memo;
};

const MoveVariant Variants[] = {
    {LineRel, false, 365, "[相对移动]", linesOf(LineRelLines)},
    {LineAbs, false, 365, "[绝对移动]", linesOf(LineAbsLines)},
    {CircleCWRel, true, 436, "[顺时针相对]", linesOf(ArcRelLines)},
    {CircleCWAbs, true, 436, "[顺时针绝对]", linesOf(ArcAbsLines)},
    {CircleCCWRel, true, 436, "[逆时针相对]", linesOf(ArcRelLines)},
    {CircleCCWAbs, true, 436, "[逆时针绝对]", linesOf(ArcAbsLines)},
};

} // namespace

TInterpMoveFrm::TInterpMoveFrm(int kind, QWidget *parent)
    : TInterpFrm(kind, Frame(variantOf(Variants, kind).clientHeight), parent)
{
    const MoveVariant &v = variantOf(Variants, kind);
    cbb_Motor = addObjectList();
    edt_Value = addCalcEdit("Label1", axisLabel(0), "edt_Value", "btn_Calc", btn_Calc);
    edt_Value2 = addCalcEdit("lbl_1", axisLabel(1), "edt_Value2", "btn_Calc2", btn_Calc2);
    if (v.hasRadius)
        edt_Value3 = addCalcEdit("lbl_11", QStringLiteral("插补半径"), "edt_Value3", "btn_Calc3",
                                 btn_Calc3);
    setDescription(v.memo);
    FormCreate();
}

void TInterpMoveFrm::FormCreate()
{
    fillList(cbb_Motor, facts().object, groupItemSuffix(), 0);
}

void TInterpMoveFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Motor, ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
    edt_Value2->setText(IntToStr(ACmd.CmdValue2));
    if (edt_Value3)
        edt_Value3->setText(IntToStr(ACmd.CmdValue3));
}

void TInterpMoveFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = kind();
    ACmd.CmdObject = objectOf(cbb_Motor);
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = valueOf(edt_Value2);
    // A linear move keeps the record's third value: 0 for a new command, the
    // stored one when a row is edited.
    if (edt_Value3)
        ACmd.CmdValue3 = valueOf(edt_Value3);
}

QString TInterpMoveFrm::GetName()
{
    QString name = bracket(selectedText(cbb_Motor))
        + QString::fromUtf8(variantOf(Variants, kind()).modePiece)
        + bracket(axisLabel(0) + QLatin1Char('=') + edt_Value->text())
        + bracket(axisLabel(1) + QLatin1Char('=') + edt_Value2->text());
    if (edt_Value3) // the label says "插补半径"; the row says "半径"
        name += bracket(QStringLiteral("半径=") + edt_Value3->text());
    return name;
}
