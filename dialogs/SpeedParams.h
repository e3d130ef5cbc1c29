#pragma once

#include "dialogs/DialogKit.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Acceleration, deceleration and maximum speed of an axis (kind 1) or of an
// interpolation group (kinds 17 and 21): the same dialog over a different
// object list and description.
class TSpeedParamsFrm : public TCalcEditFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr;  // the axis or group
    QLineEdit *edt_Value = nullptr;  // acceleration
    QLineEdit *edt_Value2 = nullptr; // deceleration
    QLineEdit *edt_Value3 = nullptr; // maximum speed
    QPushButton *btn_Calc = nullptr;
    QPushButton *btn_Calc2 = nullptr;
    QPushButton *btn_Calc3 = nullptr;

protected:
    // The object list holds "第" + i + objectSuffix for every object the kind offers.
    TSpeedParamsFrm(int kind, const QString &objectSuffix, const QStringList &description,
                    QWidget *parent);

private:
    void FormCreate();

    QString m_objectSuffix;
};
