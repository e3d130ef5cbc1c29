#pragma once

#include "dialogs/motion/AxisFrm.h"

class QLineEdit;
class QPushButton;

// Single-axis motion parameters (kind 1): acceleration, deceleration and
// maximum speed of one axis.
class TParamsFrm : public TAxisFrm
{
    Q_OBJECT

public:
    explicit TParamsFrm(QWidget *parent = nullptr);

    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QLineEdit *edt_Value = nullptr;  // acceleration
    QLineEdit *edt_Value2 = nullptr; // deceleration
    QLineEdit *edt_Value3 = nullptr; // maximum speed
    QPushButton *btn_Calc = nullptr;
    QPushButton *btn_Calc2 = nullptr;
    QPushButton *btn_Calc3 = nullptr;

private:
    QLineEdit *addValue(const char *labelName, const QString &labelText, const char *editName,
                        const char *buttonName, QPushButton *&button);
};
