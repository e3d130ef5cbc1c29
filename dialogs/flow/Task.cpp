#include "dialogs/flow/Task.h"

#include "core/record/Kinds.h"

TTaskFrm::TTaskFrm(QWidget *parent)
    : TCmdFrm(Task, Frame(247), parent)
{
    setDescription({QStringLiteral("新任务开始，多任务的各个任务为并行执"), QStringLiteral("行")});
}

void TTaskFrm::SetCmd(const TRunCmd &)
{
    // Nothing to load: editing a task start shows the same dialog as a new one.
}

void TTaskFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = Task;
    ACmd.CmdObject = 0;
    ACmd.CmdValue = 0;
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TTaskFrm::GetName()
{
    return kindInfo(Task).dialogCaption(); // "任务开始", as the caption says
}
