/*
 * Keeps the delay in CmdValue alone: SetCmd shows it as text and GetCmd converts it back.
 */
#include "dialogs/flow/Delay.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"

#include <QLineEdit>

TDelayFrm::TDelayFrm(QWidget *parent)
    : TCmdFrm(Delay, Frame(268), parent)
{
    edt_Value = addEdit("Label1", QStringLiteral("延时时间(ms)"), "edt_Value", QStringLiteral("1000"));
    setDescription({QStringLiteral("延迟指定的时间后执行本任务下一条指令")});
}

void TDelayFrm::SetCmd(const TRunCmd &ACmd)
{
    edt_Value->setText(IntToStr(ACmd.CmdValue));
}

void TDelayFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = Delay;
    // Unused fields are zeroed so that nothing stays from what the record held before.
    ACmd.CmdObject = 0;
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TDelayFrm::GetName()
{
    // The text goes in unconverted: 1000 gives "[延时=1000ms]".
    return QStringLiteral("[延时=") + edt_Value->text() + QStringLiteral("ms]");
}
