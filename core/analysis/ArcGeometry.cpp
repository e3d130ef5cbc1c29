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

// |a - b|, exact for any two 64-bit integers.
quint64 distance(qint64 a, qint64 b)
{
    return a >= b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
}

// A whole number below 2^192 in three 64-bit limbs, most significant first:
// the squares of two 64-bit distances and their sum, without rounding.
struct Wide
{
    quint64 top = 0;
    quint64 hi = 0;
    quint64 lo = 0;
};

Wide square(quint64 v)
{
    // v = h·2^32 + l, so v² = h²·2^64 + hl·2^33 + l².
    const quint64 l = v & 0xffffffffu;
    const quint64 h = v >> 32;
    const quint64 hl = h * l;
    Wide w;
    w.lo = l * l + (hl << 33);
    w.hi = h * h + (hl >> 31) + (w.lo < (hl << 33) ? 1 : 0);
    return w;
}

Wide plus(Wide a, Wide b)
{
    Wide w;
    w.lo = a.lo + b.lo;
    const quint64 carry = w.lo < a.lo ? 1 : 0;
    w.hi = a.hi + b.hi;
    const quint64 carry2 = (w.hi < a.hi ? 1 : 0) + (w.hi + carry < w.hi ? 1 : 0);
    w.hi += carry;
    w.top = a.top + b.top + carry2;
    return w;
}

Wide timesFour(Wide a)
{
    return {(a.top << 2) | (a.hi >> 62), (a.hi << 2) | (a.lo >> 62), a.lo << 2};
}

bool operator<(Wide a, Wide b)
{
    if (a.top != b.top)
        return a.top < b.top;
    if (a.hi != b.hi)
        return a.hi < b.hi;
    return a.lo < b.lo;
}

} // namespace

ArcFault arcFault(PlanePoint start, PlanePoint end, qint64 signedRadius)
{
    // Decided on exact integers: a chord's square can need 65 bits and more
    // (positions are 64-bit), and a radius of exactly half the chord is a
    // half circle while one a pulse's fraction shorter is no arc at all.
    const quint64 dx = distance(end.x, start.x);
    const quint64 dy = distance(end.y, start.y);
    if (dx == 0 && dy == 0)
        return ArcFault::EndIsStart;
    if (signedRadius == 0)
        return ArcFault::RadiusZero;
    const quint64 r = distance(signedRadius, 0);
    constexpr quint64 Narrow = quint64(1) << 31;
    if (dx < Narrow && dy < Narrow && r < Narrow) // the squares fit in 64 bits
        return 4 * r * r < dx * dx + dy * dy ? ArcFault::RadiusTooShort : ArcFault::None;
    const Wide chord2 = plus(square(dx), square(dy));
    if (timesFour(square(r)) < chord2)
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
    // For drawing, long double is near enough (the fault is decided above).
    const long double dx = static_cast<long double>(end.x) - static_cast<long double>(start.x);
    const long double dy = static_cast<long double>(end.y) - static_cast<long double>(start.y);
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
