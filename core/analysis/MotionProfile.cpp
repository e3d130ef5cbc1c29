/*
 * Works out the times of moves and speed changes and the lengths of arcs. A rate that is needed
 * but not above 0 gives an infinite time and no error, and sums such as a turn's two ramps carry
 * it on.
 */
#include "core/analysis/MotionProfile.h"

#include <cmath>
#include <limits>

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

// The time to change the speed's magnitude by `change` at `rate`.
double rampSeconds(double change, double rate)
{
    if (change == 0)
        return 0;
    return rate > 0 ? change / rate : Never;
}

} // namespace

Profile pointToPoint(double distance, double a, double d, double v)
{
    const double s = std::fabs(distance);
    if (s == 0)
        return {};
    // Written as a negated test so that a NaN ends up here too.
    if (!(a > 0 && d > 0 && v > 0))
        return {MotionShape::None, Never, 0}; // no profile: it never gets going
    // With a, d and v all 1000 the ramps take 1000 pulses: 2000 pulses last 3 s at full speed,
    // while 250 make a triangle of 1 s with a peak of 500.
    const double rampDistance = v * v / (2 * a) + v * v / (2 * d);
    if (s >= rampDistance)
        return {MotionShape::Trapezoid, s / v + v / (2 * a) + v / (2 * d), v};
    return {MotionShape::Triangle, std::sqrt(2 * s * (a + d) / (a * d)),
            std::sqrt(2 * s * a * d / (a + d))};
}

SpeedRamps speedRamps(double v0, double v1, double a, double d)
{
    const double from = std::fabs(v0);
    const double to = std::fabs(v1);
    if (speedTurns(v0, v1)) {
        const double first = rampSeconds(from, d);
        // From 200 to -100 with d = 200 and a = 100 the first ramp ends at 1 s and the whole
        // change at 2 s.
        return {first, first + rampSeconds(to, a)};
    }
    const double seconds = to > from ? rampSeconds(to - from, a) : rampSeconds(from - to, d);
    return {seconds, seconds};
}

Profile speedChange(double v0, double v1, double a, double d)
{
    Profile p{MotionShape::Ramp, 0, std::fmax(std::fabs(v0), std::fabs(v1))};
    if (v0 == v1)
        return p;
    p.seconds = speedRamps(v0, v1, a, d).total;
    return p;
}

void PointToPointProfiles::learn(Known &k, const quint64 (&bits)[4], double s, double a, double d, double v)
{
    k = {bits[0], bits[1], bits[2], bits[3], pointToPoint(s, a, d, v), true};
}

double arcLength(PlanePoint start, PlanePoint end, qint64 signedRadius)
{
    if (arcFault(start, end, signedRadius) != ArcFault::None)
        return 0;
    // The turn from the chord alone: no centre and no angles are needed.
    const double r = std::fabs(double(signedRadius));
    const double chord = std::hypot(double(end.x - start.x), double(end.y - start.y));
    // For a half circle rounding can bring the quotient just above 1, where asin gives NaN.
    const double minor = 2 * std::asin(std::fmin(1.0, chord / (2 * r)));
    return r * (signedRadius > 0 ? minor : 2 * Pi - minor);
}
