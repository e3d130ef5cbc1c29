#pragma once

#include "dialogs/interpolation/InterpFrm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// One interpolated move of a group: the two linear moves (kinds 19 and 20)
// and the four arcs (kinds 23 to 26). Each gives a value per interpolation
// axis; an arc adds its signed radius. How the six differ is the table in
// InterpMove.cpp.
class TInterpMoveFrm : public TInterpFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr;
    QLineEdit *edt_Value = nullptr;
    QLineEdit *edt_Value2 = nullptr;
    QLineEdit *edt_Value3 = nullptr; // the radius; nullptr in the linear moves
    QPushButton *btn_Calc = nullptr;
    QPushButton *btn_Calc2 = nullptr;
    QPushButton *btn_Calc3 = nullptr;

protected:
    TInterpMoveFrm(int kind, QWidget *parent);

private:
    void FormCreate();
};
