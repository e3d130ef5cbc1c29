#pragma once

#include "core/analysis/Timing.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

// "运行时间的假定": what the user knows better than the model, one value a
// row: how long homing takes on each axis (empty: worked out from the
// position), how long a wait for a limit or the zero switch takes on each
// axis, and how long each input takes to reach its level. OK takes the
// values only when every one is a number of seconds of 0 or more.
class TTimingAssumptionsFrm : public QDialog
{
    Q_OBJECT

public:
    TTimingAssumptionsFrm(const TimingAssumptions &values, QWidget *parent);

    // The values as typed, or nothing (with a message shown) if one is wrong.
    std::optional<TimingAssumptions> values() const;

    QTableWidget *grd_Assumptions = nullptr;
    QPushButton *Btn_OK = nullptr;

private:
    void Btn_OKClick();
};
