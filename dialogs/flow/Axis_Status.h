#pragma once

#include "dialogs/flow/ObjectStatus.h"

// The wait on an axis state (kind 8): holds its task until the chosen axis
// has stopped or reached a limit or its zero position.
class TAxis_StatusFrm : public TObjectStatusFrm
{
    Q_OBJECT

public:
    explicit TAxis_StatusFrm(QWidget *parent = nullptr);
};
