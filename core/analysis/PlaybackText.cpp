/*
 * Turns playback numbers and task states into display text without keeping any state. Axis values
 * pass through one scaling step, and both the value and its text fall back to pulses when the
 * machine gives no scale. Unit titles come from a separate lookup, so numbers and titles match
 * only while both lookups agree on whether an axis has a unit.
 */
#include "core/analysis/PlaybackText.h"

#include "core/analysis/TimingText.h"

#include <cmath>

namespace {
machine::Quantity quantityOf(AxisQuantity q)
{
    return q == AxisQuantity::Position ? machine::Quantity::Position : machine::Quantity::Speed;
}
} // namespace

// The quantity does not matter here: speed is per second in either unit, so one factor serves
// both. At 1000 pulses per unit, 5000 becomes 5.
double axisQuantityValue(const Machine &m, int axis, AxisQuantity /*quantity*/, double value)
{
    const std::optional<Extended> perUnit = machine::pulsesPerUnit(m, axis);
    return perUnit ? double(Extended(value) / *perUnit) : value;
}

QString axisQuantityText(const Machine &m, int axis, AxisQuantity quantity, double value)
{
    if (machine::pulsesPerUnit(m, axis))
        return machine::unitNumber(axisQuantityValue(m, axis, quantity, value));
    // Halves round away from zero, so 2.5 gives 3, while -0.3 gives a negative zero.
    const double rounded = std::round(value);
    // -0 reads as 0.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QString axisUnitText(const Machine &m, int axis, AxisQuantity quantity)
{
    const std::optional<AxisUnit> unit = machine::unitOf(m, axis);
    return unit ? machine::unitText(*unit, quantityOf(quantity)) : machine::pulseUnitText(quantityOf(quantity));
}

QString taskStateText(const TaskState &s)
{
    // Must come before the row text, since rows count from 0 and -1 would read as row 0.
    if (s.row < 0)
        return QStringLiteral("没有指令");
    const QString row = QStringLiteral("第%1行：").arg(s.row + 1);
    // An infinite end time means the wait never finishes.
    const QString until = std::isfinite(s.until) ? QStringLiteral("至%1秒").arg(secondsText(s.until))
                                                 : QStringLiteral("，永远等待");
    switch (s.activity) {
    case TaskActivity::Runs: return row + QStringLiteral("执行");
    case TaskActivity::Delays: return row + QStringLiteral("延时") + until;
    case TaskActivity::WaitsForStop: return row + QStringLiteral("等待第%1轴停止").arg(s.object) + until;
    case TaskActivity::WaitsForSwitch:
        return row + QStringLiteral("等待第%1轴的限位或零位（假定）").arg(s.object) + until;
    case TaskActivity::WaitsForInput: return row + QStringLiteral("等待第%1输入通道（假定）").arg(s.object) + until;
    case TaskActivity::WaitsForGroup: return row + QStringLiteral("等待第%1组插补停止").arg(s.object) + until;
    case TaskActivity::Moves: return row + QStringLiteral("已执行，运动进行") + until;
    case TaskActivity::Ended: return QStringLiteral("已结束（最后第%1行）").arg(s.row + 1);
    }
    return {};
}

QString levelText(int level)
{
    switch (level) {
    case 0: return QStringLiteral("低电平");
    case 1: return QStringLiteral("高电平");
    default: return QStringLiteral("—");
    }
}
