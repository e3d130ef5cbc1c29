#pragma once

#include "dialogs/interpolation/InterpFrm.h"

class QComboBox;

// Holds the task until the interpolated motion of one group has stopped
// (kinds 27 and 28). The twins differ only in their kind's family.
class TInterpWaitFrm : public TInterpFrm
{
    Q_OBJECT

public:
    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QComboBox *cbb_Object = nullptr;

protected:
    TInterpWaitFrm(int kind, QWidget *parent);

private:
    void FormCreate();
};
