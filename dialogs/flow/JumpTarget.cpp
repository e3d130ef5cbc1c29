/*
 * Serves three jumps with one dialog. The kind selects a table row for height and wording, while
 * the kind's facts decide whether a channel list exists. From then on cbb_Motor being nullptr is
 * what tells the methods that there is no channel to load, store or name.
 */
#include "dialogs/flow/JumpTarget.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"
#include "dialogs/DialogKit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

struct JumpVariant
{
    int kind;
    int clientHeight;
    const char *valueLabel;  // Label1, over edt_Value
    const char *valuePiece;  // the description's "[...=" before the target text
    QStringList description; // lines of mmo_Description
};

// The level jumps share the end of their description.
QStringList levelJumpDescription(const QString &firstLine)
{
    return {firstLine, QStringLiteral("指令序号，否则继续执行本任务的下一条"), QStringLiteral("指令")};
}

// Rows are found by kind, not by position, but the first row is also the fallback of variantOf in
// a release build.
const JumpVariant Variants[] = {
    {Jump, 268, "指令序号", "[跳转到指令行=",
     {QStringLiteral("禁止跳转到其它任务的指令序号，否则会"), QStringLiteral("有不可预料的问题")}},
    {HighJump, 317, "跳转指令", "[高电平跳转=",
     levelJumpDescription(QStringLiteral("如果输入通道是高电平，则跳转到指定的"))},
    {LowJump, 317, "跳转指令", "[低电平跳转=",
     levelJumpDescription(QStringLiteral("如果输入通道是低电平，则跳转到指定的"))},
};

} // namespace

// The row is looked up here and again in the body, because the base class needs the height before
// the body runs.
TJumpTargetFrm::TJumpTargetFrm(int kind, QWidget *parent)
    : TCmdFrm(kind, Frame(variantOf(Variants, kind).clientHeight), parent)
{
    const JumpVariant &row = variantOf(Variants, kind);
    if (facts().object.limits()) // the level jumps' input channel
        cbb_Motor = addObjectList();
    edt_Value = addEdit("Label1", QString::fromUtf8(row.valueLabel), "edt_Value", QStringLiteral("0"));
    setDescription(row.description);
    // Without a list there is nothing to fill, and FormCreate uses cbb_Motor untested.
    if (cbb_Motor)
        FormCreate();
}

void TJumpTargetFrm::FormCreate()
{
    fillList(cbb_Motor, facts().object, QStringLiteral("输入通道"), 0);
}

void TJumpTargetFrm::SetCmd(const TRunCmd &ACmd)
{
    if (cbb_Motor)
        selectIndex(cbb_Motor, ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
}

void TJumpTargetFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = quint16(kind());
    // The unconditional jump stores 0 here, which is not a channel choice.
    ACmd.CmdObject = cbb_Motor ? objectOf(cbb_Motor) : 0;
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

// For a target of 12, HighJump with "第1输入通道" selected gives "[第1输入通道][高电平跳转=12]", and Jump gives
// just "[跳转到指令行=12]".
QString TJumpTargetFrm::GetName()
{
    const QString channel = cbb_Motor ? bracket(selectedText(cbb_Motor)) : QString();
    return channel + QString::fromUtf8(variantOf(Variants, kind()).valuePiece) + edt_Value->text()
        + QLatin1Char(']');
}
