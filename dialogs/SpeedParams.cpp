/*
 * Moves one command record through a list and three edits: SetCmd spreads the record over them,
 * GetCmd reads them back, and GetName builds the row's text from the same widgets. The constructor
 * makes the widgets first and fills the list last.
 */
#include "dialogs/SpeedParams.h"

#include "core/record/IntConv.h"

#include <QComboBox>
#include <QLineEdit>

TSpeedParamsFrm::TSpeedParamsFrm(int kind, const QString &objectSuffix,
                                 const QStringList &description, QWidget *parent)
    : TCalcEditFrm(kind, Frame(415), parent), m_objectSuffix(objectSuffix)
{
    cbb_Motor = addObjectList();
    edt_Value = addCalcEdit("Label1", QStringLiteral("加速度"), "edt_Value", "btn_Calc", btn_Calc);
    edt_Value2 = addCalcEdit("lbl_1", QStringLiteral("减速度"), "edt_Value2", "btn_Calc2", btn_Calc2);
    edt_Value3 = addCalcEdit("lbl_11", QStringLiteral("最大移动速度"), "edt_Value3", "btn_Calc3",
                             btn_Calc3);
    setDescription(description);
    // FormCreate needs cbb_Motor and m_objectSuffix, so both must be set before this call.
    FormCreate();
}

void TSpeedParamsFrm::FormCreate()
{
    fillList(cbb_Motor, facts().object, m_objectSuffix, 0);
}

void TSpeedParamsFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Motor, ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
    edt_Value2->setText(IntToStr(ACmd.CmdValue2));
    edt_Value3->setText(IntToStr(ACmd.CmdValue3));
}

void TSpeedParamsFrm::GetCmd(TRunCmd &ACmd)
{
    // Converted in the order they stand, so the first bad text is the one reported.
    ACmd.CmdID = quint16(kind());
    ACmd.CmdObject = objectOf(cbb_Motor);
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = valueOf(edt_Value2);
    ACmd.CmdValue3 = valueOf(edt_Value3);
}

// With "第1轴" selected and 100, 200 and 300 typed, the result is
// "[第1轴][加速度=100][减速度=200][最大速度=300]".
QString TSpeedParamsFrm::GetName()
{
    // The texts go in as typed. The row says "最大速度" where the label says "最大移动速度".
    return bracket(selectedText(cbb_Motor)) + QStringLiteral("[加速度=") + edt_Value->text()
        + QStringLiteral("][减速度=") + edt_Value2->text() + QStringLiteral("][最大速度=")
        + edt_Value3->text() + QStringLiteral("]");
}
