#pragma once

#include "dialogs/interpolation/InterpFrm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Acceleration, deceleration and maximum speed of one interpolation group
// (kinds 17 and 21). The linear and circular dialogs differ only in the row
// of their kind in the table of InterpParams.cpp.
class TInterpParamsFrm : public TInterpFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr;
    QLineEdit *edt_Value = nullptr;
    QLineEdit *edt_Value2 = nullptr;
    QLineEdit *edt_Value3 = nullptr;
    QPushButton *btn_Calc = nullptr;
    QPushButton *btn_Calc2 = nullptr;
    QPushButton *btn_Calc3 = nullptr;

protected:
    TInterpParamsFrm(int kind, QWidget *parent);

private:
    void FormCreate();
};
