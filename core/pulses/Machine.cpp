/*
 * Restates pulse counts in an axis's millimetres or degrees and judges whether an axis description
 * can be kept. For display, format asks pulsesPerUnit for a scale, which comes from the
 * calculator's formula in PulseMath; without a usable scale the text stays in pulses. For input,
 * figuresFromCalculator turns typed texts into an axis and lets axisFault decide. No state is
 * kept, so the scale is worked out afresh on each call.
 */
#include "core/pulses/Machine.h"

#include "core/record/AppError.h"
#include "core/record/IntConv.h"

#include <QLocale>
#include <cmath>

bool Machine::isEmpty() const
{
    for (const MachineAxis &a : axes)
        if (a.isDescribed())
            return false;
    return true;
}

const MachineAxis *Machine::axis(qint64 index) const
{
    // The signed value is tested first, because the cast to size_t would turn -1 into a huge
    // index.
    return index >= 0 && index < AxisCount ? &axes[std::size_t(index)] : nullptr;
}

namespace machine {

namespace {

MotorFigures figuresOf(const MachineAxis &a)
{
    return {a.unit == AxisUnit::Millimetre, Extended(a.stepAngle), a.division, Extended(a.pitch)};
}

QString perTime(Quantity q)
{
    switch (q) {
    case Quantity::Position: return QString();
    case Quantity::Speed: return QStringLiteral("/s");
    case Quantity::Acceleration: return QStringLiteral("/s²");
    }
    return QString();
}

QString pulsesText(double pulses, Quantity q)
{
    // Whole counts print without decimals, while 6400.5 keeps its half. The bound lies below 2^53
    // and also keeps infinity, which equals its own floor, out of the integer cast.
    const QString n = pulses == std::floor(pulses) && std::fabs(pulses) < 9.0e15
        ? QString::number(qint64(pulses))
        : QString::number(pulses, 'f', 1);
    return n + QLatin1Char(' ') + pulseUnitText(q);
}

} // namespace

QString unitText(AxisUnit unit, Quantity q)
{
    return (unit == AxisUnit::Millimetre ? QStringLiteral("mm") : QStringLiteral("°")) + perTime(q);
}

QString pulseUnitText(Quantity q) { return QStringLiteral("脉冲") + perTime(q); }

std::optional<Extended> pulsesPerUnit(const MachineAxis &a)
{
    if (!a.scaled)
        return std::nullopt;
    try {
        // The scale is the pulses of one unit: 1.8° steps, 8 microsteps and a 5 mm pitch give 360
        // / 1.8 * 8 / 5, about 320 per mm. A zero angle raises AppError; a zero, negative or NaN
        // result fails the next test, so format can divide by what is returned.
        const Extended p = pulsesOf(a, 1);
        if (!(p > 0) || !std::isfinite(p))
            return std::nullopt;
        return p;
    } catch (const AppError &) {
        return std::nullopt; // figures no window lets through
    }
}

std::optional<Extended> pulsesPerUnit(const Machine &m, qint64 axis)
{
    const MachineAxis *a = m.axis(axis);
    return a ? pulsesPerUnit(*a) : std::nullopt;
}

// Does not look at a.scaled: an unscaled axis is computed with whatever figures it holds, so test
// that first, as pulsesPerUnit does. Errors of the formula pass through as AppError.
Extended pulsesOf(const MachineAxis &a, Extended value) { return ::pulsesOf(value, figuresOf(a)); }

std::optional<AxisUnit> unitOf(const Machine &m, qint64 axis)
{
    const MachineAxis *a = m.axis(axis);
    if (!a || !pulsesPerUnit(*a))
        return std::nullopt;
    return a->unit;
}

QString unitNumber(double value)
{
    QString text = QString::number(value, 'f', 3);
    // A small negative such as -0.0004 rounds to "-0.000"; the sign is dropped so that it reads as
    // zero.
    if (text == QLatin1String("-0.000"))
        text.remove(0, 1);
    return text;
}

QString format(const Machine &m, qint64 axis, double pulses, Quantity q, Shown shown)
{
    const std::optional<Extended> scale = pulsesPerUnit(m, axis);
    if (!scale)
        return pulsesText(pulses, q);
    // A scale exists only for an index inside the array, so axis() cannot return null here.
    const QString inUnit = unitNumber(double(Extended(pulses) / *scale)) + QLatin1Char(' ')
        + unitText(m.axis(axis)->unit, q);
    if (shown == Shown::Unit)
        return inUnit;
    return pulsesText(pulses, q) + QStringLiteral(" = ") + inUnit;
}

QString axisName(const Machine &m, qint64 axis)
{
    const MachineAxis *a = m.axis(axis);
    if (a && !a->name.isEmpty())
        return a->name;
    return QStringLiteral("第%1轴").arg(axis);
}

// The axis arrives as a copy whose name and travel are kept, and axisFault judges those too, so a
// bad name also gives nothing. in.value is not read.
std::optional<MachineAxis> figuresFromCalculator(const PulseInputs &in, MachineAxis axis)
{
    Extended angle = 0, pitch = 0;
    const QString point = QLocale::system().decimalPoint();
    qint32 division = 0;
    if (!TryTextToExtended(in.angle, point, angle) || !TryTextToExtended(in.pitch, point, pitch)
        || !TryStrToInt(in.division, division))
        return std::nullopt;
    axis.unit = in.linear ? AxisUnit::Millimetre : AxisUnit::Degree;
    axis.scaled = true;
    axis.stepAngle = double(angle);
    axis.division = division;
    axis.pitch = double(pitch);
    if (!axisFault(axis).isEmpty())
        return std::nullopt;
    return axis;
}

QString axisFault(const MachineAxis &a)
{
    constexpr int MaxName = 20;
    if (a.name.size() > MaxName)
        return QStringLiteral("名称超过%1个字").arg(MaxName);
    for (const QChar c : a.name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("名称含有控制字符");
    if (!a.name.isEmpty() && a.name.trimmed().isEmpty())
        return QStringLiteral("名称只有空白");
    if (a.scaled) {
        if (!std::isfinite(a.stepAngle) || !(a.stepAngle > 0) || a.stepAngle > 360)
            return QStringLiteral("步距角应大于0且不大于360");
        if (a.division < 1)
            return QStringLiteral("细分应为正整数");
        if (!std::isfinite(a.pitch) || !(a.pitch > 0) || a.pitch > 1e6)
            return a.unit == AxisUnit::Millimetre ? QStringLiteral("螺距应大于0且不大于1000000")
                                                  : QStringLiteral("传动比应大于0且不大于1000000");
    }
    if (a.travelMin.has_value() != a.travelMax.has_value())
        return QStringLiteral("行程范围应同时给出最小值和最大值");
    // The check above has made both ends present or both absent, so testing one is enough before
    // reading the two.
    if (a.travelMin) {
        if (!a.scaled)
            return QStringLiteral("有行程范围但没有步距角、细分和螺距/传动比，无法换算成脉冲");
        constexpr double Far = 1e9;
        if (!std::isfinite(*a.travelMin) || !std::isfinite(*a.travelMax) || std::fabs(*a.travelMin) > Far
            || std::fabs(*a.travelMax) > Far)
            return QStringLiteral("行程范围应在 -1000000000 到 1000000000 之内");
        if (!(*a.travelMin < *a.travelMax))
            return QStringLiteral("行程范围的最小值应小于最大值");
    }
    return QString();
}

} // namespace machine
