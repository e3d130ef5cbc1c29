#pragma once

#include "dialogs/interpolation/InterpFrm.h"

class QComboBox;

// Assigns two motor axes to an interpolation group (kinds 18 and 22). The
// only interpolation dialogs that refuse an OK: the two axes must differ.
// The twins differ only in their kind's family.
class TInterpAxesFrm : public TInterpFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Ch = nullptr;     // the group
    QComboBox *cbb_Motor = nullptr;  // interpolation axis 0
    QComboBox *cbb_Motor2 = nullptr; // interpolation axis 1

protected:
    TInterpAxesFrm(int kind, QWidget *parent);

    // Equal axes: tell the user and stay open with the selections as they are.
    void Btn_OKClick() override;

private:
    void FormCreate();
};
