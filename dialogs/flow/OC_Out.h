#pragma once

#include "dialogs/flow/ObjectStatus.h"

// The open-collector output (kind 14): drives one of 16 output channels low or high.
class TOC_OutFrm : public TObjectStatusFrm
{
    Q_OBJECT

public:
    explicit TOC_OutFrm(QWidget *parent = nullptr);
};
