#pragma once

#include "core/pulses/PulseMath.h"

#include <QString>
#include <array>
#include <optional>

// The machine behind the pulses, as the project describes it: for each of
// the controller's axes a name, its unit, the calculator's three figures that
// turn the unit into pulses, and the travel between its soft limits. What is
// not described is unknown: such an axis is shown in pulses, as it always was.
enum class AxisUnit { Millimetre, Degree };

struct MachineAxis
{
    QString name;                  // empty: the list's own "第N轴"
    AxisUnit unit = AxisUnit::Millimetre;
    // The figures, all three or none; they need the unit to mean anything.
    bool scaled = false;
    double stepAngle = 1.8;        // degrees per full step
    qint32 division = 8;           // microsteps per full step
    double pitch = 1;              // mm per motor revolution, or motor revolutions per turn
    // In the axis's unit from the position homing sets to 0; only with a scale.
    std::optional<double> travelMin;
    std::optional<double> travelMax;

    bool hasTravel() const { return scaled && travelMin && travelMax; }
    bool isDescribed() const { return !name.isEmpty() || scaled || travelMin || travelMax; }
    friend bool operator==(const MachineAxis &a, const MachineAxis &b)
    {
        return a.name == b.name && a.unit == b.unit && a.scaled == b.scaled
            && (!a.scaled || (a.stepAngle == b.stepAngle && a.division == b.division && a.pitch == b.pitch))
            && a.travelMin == b.travelMin && a.travelMax == b.travelMax;
    }
    friend bool operator!=(const MachineAxis &a, const MachineAxis &b) { return !(a == b); }
};

struct Machine
{
    static constexpr int AxisCount = 8; // 第0轴 to 第7轴, as the axis lists offer

    std::array<MachineAxis, AxisCount> axes;

    // Nothing described: a project without a machine.
    bool isEmpty() const;
    // The axis, or nullptr outside 0..7 (a row of a file may name any axis).
    const MachineAxis *axis(qint64 index) const;
    friend bool operator==(const Machine &a, const Machine &b) { return a.axes == b.axes; }
    friend bool operator!=(const Machine &a, const Machine &b) { return !(a == b); }
};

namespace machine {

// What a number of pulses counts.
enum class Quantity { Position, Speed, Acceleration };
// How a window shows it.
enum class Shown {
    Unit, // "5.000 mm" where the axis has a scale, else "6400 脉冲"
    Both, // "6400 脉冲 = 5.000 mm" where it has one, else "6400 脉冲"
};

// The one place where pulses are restated in an axis's unit; every window
// that shows a position, speed or acceleration of an axis calls it.
QString format(const Machine &m, qint64 axis, double pulses, Quantity q = Quantity::Position,
               Shown shown = Shown::Unit);

// The axis's name: its own, or "第N轴".
QString axisName(const Machine &m, qint64 axis);
// "mm", "°", "脉冲", with "/s" or "/s²" for speeds and accelerations.
QString unitText(AxisUnit unit, Quantity q = Quantity::Position);
QString pulseUnitText(Quantity q = Quantity::Position);
// The axis's unit, when it has a scale.
std::optional<AxisUnit> unitOf(const Machine &m, qint64 axis);

// Pulses per unit (mm or °) of a scaled axis, by the calculator's arithmetic;
// nothing without a scale.
std::optional<Extended> pulsesPerUnit(const MachineAxis &a);
std::optional<Extended> pulsesPerUnit(const Machine &m, qint64 axis);
// The pulses of VALUE in the axis's unit, unrounded.
Extended pulsesOf(const MachineAxis &a, Extended value);
// A number of the unit as the windows write it: three decimals.
QString unitNumber(double value);

// The figures of the calculator's texts (mode, step angle, division, pitch),
// for an axis; nothing when one of them is no number the description takes.
std::optional<MachineAxis> figuresFromCalculator(const PulseInputs &in, MachineAxis axis);

// Why an axis cannot be kept as it is (in Chinese, naming the figure), or
// empty when it is sound; the file reader and the window judge alike.
QString axisFault(const MachineAxis &a);

} // namespace machine
