#pragma once

#include "widgets/CmdFrm.h"

// Task start (kind 0): a marker row without parameters that begins a new
// task; the tasks of a program run in parallel on the controller.
class TTaskFrm : public TCmdFrm
{
    Q_OBJECT

public:
    explicit TTaskFrm(QWidget *parent = nullptr);

    void SetCmd(const TRunCmd &ACmd) override;
    void GetCmd(TRunCmd &ACmd) override;
    QString GetName() override;
};
