#pragma once

#include "widgets/CmdFrm.h"

class QLineEdit;

// Delay (kind 7): holds its task for a number of milliseconds.
class TDelayFrm : public TCmdFrm
{
    Q_OBJECT

public:
    explicit TDelayFrm(QWidget *parent = nullptr);

    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;

    QLineEdit *edt_Value = nullptr;
};
