#pragma once

#include "widgets/CmdFrm.h"

class QComboBox;

// The dialogs that pick an object (an axis or a channel) and one entry of a
// fixed status list: the waits on an axis state or an input level, and the
// two outputs. They differ only in their row of the table of variants in
// ObjectStatus.cpp.
//
// CmdObject is the object's position, CmdValue the status position (-1, and
// 65535 in CmdObject, where a loaded row named one the list lacks).
class TObjectStatusFrm : public TCmdFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Motor = nullptr;
    QComboBox *cbb_Status = nullptr;

protected:
    // kind: Axis_Status, In_Status, Optic_Out or OC_Out.
    TObjectStatusFrm(int kind, QWidget *parent);

private:
    void FormCreate();
};
