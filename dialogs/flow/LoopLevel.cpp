#include "dialogs/flow/LoopLevel.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"
#include "dialogs/flow/NumericEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TLoopLevelFrm::TLoopLevelFrm(int kind, QWidget *parent)
    : TCmdFrm(kind, Frame(256).width(310).caption(QStringLiteral("输入选择")).withoutDescription(),
              parent)
{
    cbb_Object = addList("Label2", QStringLiteral("循环层"), "cbb_Object",
                         namedEntries(facts().object.holds));
    cbb_Object->setCurrentIndex(0);

    // The loop start counts; its end only names the level. The count is
    // what the controller runs a loop, whatever the label says; it starts
    // at the smallest.
    if (const Offer count = facts().value; count.limits()) {
        QLabel *label = addLabel("Label3", QStringLiteral("循环次数(1-10000)"));
        edt_Count = new TNumericEdit(count.first, count.last, count.first, grp_Input);
        edt_Count->setObjectName(QStringLiteral("edt_Count"));
        label->setBuddy(edt_Count);
        inputLayout()->insertWidget(inputLayout()->indexOf(label) + 1, edt_Count);
    }
}

void TLoopLevelFrm::Btn_OKClick()
{
    if (edt_Count && focusWidget() == edt_Count)
        edt_Count->normalise();
    TCmdFrm::Btn_OKClick();
}

void TLoopLevelFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Object, ACmd.CmdObject);
    if (edt_Count)
        edt_Count->setText(IntToStr(ACmd.CmdValue));
}

void TLoopLevelFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = quint16(kind());
    ACmd.CmdObject = objectOf(cbb_Object);
    ACmd.CmdValue = edt_Count ? StrToInt(edt_Count->textWithoutGrouping()) : 0;
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TLoopLevelFrm::GetName()
{
    // The level is named by its position (0 for "第一层循环"), not its text.
    const QString level = QStringLiteral("[第") + QString::number(cbb_Object->currentIndex());
    if (!edt_Count)
        return level + QStringLiteral("层循环尾]");
    return level + QStringLiteral("层循环头][循环次数=") + edt_Count->text() + QLatin1Char(']');
}
