#pragma once

#include "widgets/CmdFrm.h"

class QComboBox;
class QLineEdit;

// The jumps: a target command number in edt_Value, and for the two jumps on
// an input level the input channel in cbb_Motor. The unconditional jump is
// the same dialog without the channel list. They differ only in their row of
// the table of variants in JumpTarget.cpp.
class TJumpTargetFrm : public TCmdFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr; // nullptr in the unconditional jump
    QLineEdit *edt_Value = nullptr;

protected:
    // kind: Jump, HighJump or LowJump.
    TJumpTargetFrm(int kind, QWidget *parent);

private:
    void FormCreate();
};
