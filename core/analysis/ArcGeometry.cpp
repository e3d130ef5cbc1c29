#include "core/analysis/ArcGeometry.h"

#include <cmath>

namespace {

// The angle a - b brought into (0, 2π].
double positiveTurn(double a, double b)
{
    double t = std::fmod(a - b, 2 * Pi);
    if (t <= 0)
        t += 2 * Pi;
    return t;
}

} // namespace

ArcFault arcFault(PlanePoint start, PlanePoint end, qint64 signedRadius)
{
    // Decided on exact squares: long double holds the squares of
    // coordinates up to 2^32 pulses without rounding where the compiler
    // gives it 64 mantissa bits (GCC and MinGW on x86), so a radius of
    // exactly half the chord is a half circle, not a fault.
    const long double dx = static_cast<long double>(end.x - start.x);
    const long double dy = static_cast<long double>(end.y - start.y);
    const long double chord2 = dx * dx + dy * dy;
    const long double r = static_cast<long double>(signedRadius);
    if (chord2 == 0)
        return ArcFault::EndIsStart;
    if (r == 0)
        return ArcFault::RadiusZero;
    if (4 * r * r < chord2)
        return ArcFault::RadiusTooShort;
    return ArcFault::None;
}

Arc arcThrough(PlanePoint start, PlanePoint end, qint64 signedRadius, bool clockwise)
{
    Arc arc;
    const long double r = std::fabs(static_cast<long double>(signedRadius));
    arc.radius = static_cast<double>(r);
    arc.fault = arcFault(start, end, signedRadius);
    if (arc.fault != ArcFault::None)
        return arc;
    const long double dx = static_cast<long double>(end.x - start.x);
    const long double dy = static_cast<long double>(end.y - start.y);
    const long double chord2 = dx * dx + dy * dy;

    // The centre lies on the chord's perpendicular bisector, at distance h
    // from the chord's middle: to the left of start→end for a minor
    // counter-clockwise arc or a major clockwise one, to the right otherwise.
    const long double chord = std::sqrt(chord2);
    const long double h = std::sqrt(std::fmax(0.0L, r * r - chord2 / 4));
    const bool minor = signedRadius > 0;
    const long double side = (minor != clockwise) ? 1 : -1;
    const long double mx = (static_cast<long double>(start.x) + static_cast<long double>(end.x)) / 2;
    const long double my = (static_cast<long double>(start.y) + static_cast<long double>(end.y)) / 2;
    arc.centreX = static_cast<double>(mx + side * h * (-dy / chord));
    arc.centreY = static_cast<double>(my + side * h * (dx / chord));

    const double a0 = std::atan2(double(start.y) - arc.centreY, double(start.x) - arc.centreX);
    const double a1 = std::atan2(double(end.y) - arc.centreY, double(end.x) - arc.centreX);
    arc.startAngle = a0;
    if (h == 0) {
        // A half circle: both arcs are the same length; the direction decides.
        arc.sweep = clockwise ? -Pi : Pi;
    } else {
        arc.sweep = clockwise ? -positiveTurn(a0, a1) : positiveTurn(a1, a0);
        // Rounding may put a near-half turn on the wrong side of π.
        const double turn = std::fabs(arc.sweep);
        if (minor && turn > Pi)
            arc.sweep = clockwise ? -Pi : Pi;
        else if (!minor && turn < Pi)
            arc.sweep = clockwise ? -Pi : Pi;
    }
    return arc;
}
