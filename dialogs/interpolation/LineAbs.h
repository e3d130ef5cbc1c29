#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Linear move to a position (kind 20).
class TLineAbsFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TLineAbsFrm(QWidget *parent = nullptr);
};
