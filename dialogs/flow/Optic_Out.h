#pragma once

#include "dialogs/flow/ObjectStatus.h"

// The opto-isolated output (kind 13): drives one output channel low or high.
class TOptic_OutFrm : public TObjectStatusFrm
{
    Q_OBJECT

public:
    explicit TOptic_OutFrm(QWidget *parent = nullptr);
};
