#include "dialogs/motion/Params.h"

#include "calc/CalcButton.h"
#include "model/IntConv.h"
#include "model/Kinds.h"

#include <QLineEdit>

TParamsFrm::TParamsFrm(QWidget *parent)
    : TAxisFrm(Params, Frame(415), parent)
{
    edt_Value = addValue("Label1", QStringLiteral("加速度"), "edt_Value", "btn_Calc", btn_Calc);
    edt_Value2 = addValue("lbl_1", QStringLiteral("减速度"), "edt_Value2", "btn_Calc2", btn_Calc2);
    edt_Value3 = addValue("lbl_11", QStringLiteral("最大移动速度"), "edt_Value3", "btn_Calc3", btn_Calc3);
    setDescription({QStringLiteral("最大移动速度在位置模式下有效，速度模"), QStringLiteral("式下无效")});
    FormCreate();
}

QLineEdit *TParamsFrm::addValue(const char *labelName, const QString &labelText,
                                const char *editName, const char *buttonName,
                                QPushButton *&button)
{
    QLineEdit *edit = addEdit(labelName, labelText, editName, QStringLiteral("0"));
    button = makeCalcButton(buttonName, edit, this);
    placeBeside(edit, button);
    return edit;
}

void TParamsFrm::SetCmd(const TRunCmd &ACmd)
{
    setAxis(ACmd.CmdObject);
    edt_Value->setText(IntToStr(ACmd.CmdValue));
    edt_Value2->setText(IntToStr(ACmd.CmdValue2));
    edt_Value3->setText(IntToStr(ACmd.CmdValue3));
}

void TParamsFrm::GetCmd(TRunCmd &ACmd)
{
    // Converted in the order they stand, so the first bad text is the one reported.
    ACmd.CmdID = Params;
    ACmd.CmdObject = axis();
    ACmd.CmdValue = valueOf(edt_Value);
    ACmd.CmdValue2 = valueOf(edt_Value2);
    ACmd.CmdValue3 = valueOf(edt_Value3);
}

QString TParamsFrm::GetName()
{
    // The texts go in as typed. The row says "最大速度" where the label says "最大移动速度".
    return axisPiece() + QStringLiteral("[加速度=") + edt_Value->text()
         + QStringLiteral("][减速度=") + edt_Value2->text()
         + QStringLiteral("][最大速度=") + edt_Value3->text() + QStringLiteral("]");
}
