#pragma once

#include "dialogs/interpolation/InterpMove.h"

// Linear move by offsets from the current position (kind 19).
class TLineRelFrm : public TInterpMoveFrm
{
    Q_OBJECT

public:
    explicit TLineRelFrm(QWidget *parent = nullptr);
};
