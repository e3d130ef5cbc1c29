#pragma once

#include "dialogs/DialogKit.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The dialogs that act on one axis with one signed value: homing, the two
// speed changes and the two moves. They differ only in their row of the
// table of variants in AxisValueFrm.cpp.
class TAxisValueFrm : public TCalcEditFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr; // the axis
    QLineEdit *edt_Value = nullptr;
    QPushButton *btn_Calc = nullptr;

protected:
    // kind: Home, V_Rel, V_Abs, P_Rel or P_Abs.
    TAxisValueFrm(int kind, QWidget *parent);

private:
    // The creation handler: the controller's axes replace the form's
    // placeholder items, and the first is selected.
    void FormCreate();
};
