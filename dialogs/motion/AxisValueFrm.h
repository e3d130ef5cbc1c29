#pragma once

#include "dialogs/motion/AxisFrm.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

// The dialogs that act on one axis with one signed value: homing, the two
// speed changes and the two moves. They differ only in the row of their kind
// in the table behind axisValueKind().
struct AxisValueKind
{
    int kind;
    int clientHeight;
    const char *valueLabel; // Label1 (UTF-8)
    const char *namePrefix; // the value's piece in the description, up to the text (UTF-8)
    QStringList memoLines;
};

// The row of a kind of this family; kind must be one of Home … P_Abs.
const AxisValueKind &axisValueKind(int kind);

class TAxisValueFrm : public TAxisFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QLineEdit *edt_Value = nullptr;
    QPushButton *btn_Calc = nullptr;

protected:
    TAxisValueFrm(int kind, QWidget *parent);

private:
    const AxisValueKind &m_row;
};
