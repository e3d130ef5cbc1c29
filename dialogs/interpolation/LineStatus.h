#pragma once

#include "dialogs/interpolation/InterpWait.h"

// Wait until a linear group has stopped (kind 27).
class TLineStatusFrm : public TInterpWaitFrm
{
    Q_OBJECT

public:
    explicit TLineStatusFrm(QWidget *parent = nullptr);
};
