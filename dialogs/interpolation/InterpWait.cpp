#include "dialogs/interpolation/InterpWait.h"

#include "core/record/Kinds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

TInterpWaitFrm::TInterpWaitFrm(int kind, QWidget *parent)
    : TInterpFrm(kind, Frame(256).width(310).withoutDescription(), parent)
{
    // The list stands alone, without a label; until the creation handler
    // fills it, it holds the loop levels it was first laid out with.
    cbb_Object = new QComboBox(grp_Input);
    cbb_Object->setObjectName(QStringLiteral("cbb_Object"));
    cbb_Object->setEditable(false);
    cbb_Object->addItems(namedEntries(Holds::LoopLevels));
    inputLayout()->insertWidget(inputLayout()->count() - 1, cbb_Object); // above the stretch
    FormCreate();
}

void TInterpWaitFrm::FormCreate()
{
    fillList(cbb_Object, facts().object, groupItemSuffix(), 0);
}

void TInterpWaitFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Object, ACmd.CmdObject);
}

void TInterpWaitFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = kind();
    ACmd.CmdObject = objectOf(cbb_Object);
    ACmd.CmdValue = 0;
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TInterpWaitFrm::GetName()
{
    // The index, not the item text; a list left without a selection says -1,
    // as the loop dialogs do.
    return QStringLiteral("[等待第") + QString::number(cbb_Object->currentIndex())
        + groupItemSuffix() + QStringLiteral("结束]");
}
