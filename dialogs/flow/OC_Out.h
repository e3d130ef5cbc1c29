#pragma once

#include "dialogs/flow/ObjectStatus.h"

// The open-collector output (kind 14): drives one output channel low or high.
class TOC_OutFrm : public TObjectStatusFrm
{
    Q_OBJECT

public:
    explicit TOC_OutFrm(QWidget *parent = nullptr);
};
