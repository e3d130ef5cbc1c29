#pragma once

#include "dialogs/flow/ObjectStatus.h"

// The wait on an input level (kind 12): holds its task until the chosen
// input channel is low or high.
class TIn_StatusFrm : public TObjectStatusFrm
{
    Q_OBJECT

public:
    explicit TIn_StatusFrm(QWidget *parent = nullptr);
};
