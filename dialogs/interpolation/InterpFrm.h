#pragma once

#include "dialogs/DialogKit.h"

// What the interpolation dialogs have in common beyond the dialog kit:
// linear and circular groups are numbered separately, each with its own item
// suffix, and the two interpolation axes have their labels.
class TInterpFrm : public TCalcEditFrm
{
    Q_OBJECT

protected:
    using TCalcEditFrm::TCalcEditFrm;

    // "组直线插补" or "组圆弧插补" after the family of the dialog's kind: the
    // end of every group item and of the waits' description.
    QString groupItemSuffix() const;

    // The label of interpolation axis 0 or 1, also the key of the moves'
    // description pieces.
    static QString axisLabel(int axis);
};
