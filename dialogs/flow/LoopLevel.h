#pragma once

#include "widgets/CmdFrm.h"

class QComboBox;
class TNumericEdit;

// The two ends of a counted loop: the loop level in cbb_Object (numbered
// from 0), and for the loop start (kind Loop) the count in edt_Count, which
// the loop end (EndLoop) lacks. The kind table holds the levels and the
// count's range.
class TLoopLevelFrm : public TCmdFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Object = nullptr;
    TNumericEdit *edt_Count = nullptr; // nullptr in the loop end

protected:
    // kind: Loop or EndLoop.
    TLoopLevelFrm(int kind, QWidget *parent);

    // Enter pressed while the count still has the focus: the count is read
    // as leaving the field would read it, so Enter and a click on OK give
    // the same command.
    void Btn_OKClick() override;
};
