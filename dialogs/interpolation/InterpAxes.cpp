#include "dialogs/interpolation/InterpAxes.h"

#include "core/record/Kinds.h"
#include "widgets/MessageBoxes.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

TInterpAxesFrm::TInterpAxesFrm(int kind, QWidget *parent)
    : TInterpFrm(kind, Frame(317), parent)
{
    // The heading names the linear groups in the circular dialog as well.
    cbb_Ch = addList("lbl_11", QStringLiteral("直线插补组"), "cbb_Ch", placeholderChannels());
    cbb_Motor = addList("Label2", axisLabel(0), "cbb_Motor", placeholderChannels());
    cbb_Motor2 = addList("lbl_1", axisLabel(1), "cbb_Motor2", placeholderChannels());
    setDescription({QStringLiteral("插补轴序号，不得相同")});

    // Tab walks the axes first and reaches the group last.
    mmo_Description->setTabChangesFocus(true);
    setTabOrder(cbb_Motor, mmo_Description);
    setTabOrder(mmo_Description, cbb_Motor2);
    setTabOrder(cbb_Motor2, cbb_Ch);
    setTabOrder(cbb_Ch, Btn_OK);
    setTabOrder(Btn_OK, btn_NO);

    FormCreate();
}

void TInterpAxesFrm::FormCreate()
{
    fillList(cbb_Ch, facts().object, groupItemSuffix(), 0);
    fillList(cbb_Motor, facts().value, QStringLiteral("轴"), 0);
    fillList(cbb_Motor2, facts().value2, QStringLiteral("轴"), 1); // a fresh dialog passes the check
}

void TInterpAxesFrm::Btn_OKClick()
{
    if (cbb_Motor->currentIndex() == cbb_Motor2->currentIndex()) {
        showMessageBox(this, QMessageBox::Information, QStringLiteral("Tip"),
                       QStringLiteral("插补轴不得相同"), "TipBox");
        return; // the modal run goes on
    }
    TInterpFrm::Btn_OKClick();
}

void TInterpAxesFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Ch, ACmd.CmdObject);
    selectIndex(cbb_Motor, ACmd.CmdValue);
    selectIndex(cbb_Motor2, ACmd.CmdValue2);
}

void TInterpAxesFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = kind();
    ACmd.CmdObject = objectOf(cbb_Ch);
    ACmd.CmdValue = cbb_Motor->currentIndex();
    ACmd.CmdValue2 = cbb_Motor2->currentIndex();
    ACmd.CmdValue3 = 0;
}

QString TInterpAxesFrm::GetName()
{
    return bracket(selectedText(cbb_Ch)) + bracket(selectedText(cbb_Motor))
        + bracket(selectedText(cbb_Motor2));
}
