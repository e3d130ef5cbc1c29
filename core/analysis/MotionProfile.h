#pragma once

#include "core/analysis/ArcGeometry.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstring>

// How an axis (or an interpolation group along its path) gets from one
// standstill to the next, or from one speed to another, in the controller's
// units: pulses, pulses/s, pulses/s².
enum class MotionShape : quint8 {
    None,      // nothing moves
    Trapezoid, // reaches the maximum speed and holds it
    Triangle,  // too short for the maximum speed: turns back at a lower peak
    Constant,  // homing: at the homing speed throughout
    Ramp,      // a speed change: from the speed it ran at to the new one
};

struct Profile
{
    MotionShape shape = MotionShape::None;
    double seconds = 0; // infinite: the motion never ends
    double peak = 0;    // the highest speed reached, pulses/s
};

// Standstill to standstill over `distance` pulses (its sign does not matter)
// with acceleration a, deceleration d and maximum speed v. A trapezoid when
// the distance allows the maximum speed (s ≥ v²/2a + v²/2d):
// T = s/v + v/2a + v/2d; a triangle otherwise: T = √(2s(a+d)/(ad)) at a peak
// of √(2sad/(a+d)). A distance of 0 takes no time; any other distance with
// a, d or v at 0 or below never ends.
Profile pointToPoint(double distance, double a, double d, double v);

// pointToPoint for a program's moves, each worked out once while it stays in
// a small table: a program's moves go the same few ways with the same few
// parameters again and again (a loop's, and every task that repeats another),
// and a square root and a division cost more than looking one up.
class PointToPointProfiles
{
public:
    // Looked up inline, worked out out of line: a move's row step stays short.
    Profile operator()(double distance, double a, double d, double v)
    {
        const double s = std::fabs(distance);
        quint64 bits[4];
        std::memcpy(&bits[0], &s, sizeof s);
        std::memcpy(&bits[1], &a, sizeof a);
        std::memcpy(&bits[2], &d, sizeof d);
        std::memcpy(&bits[3], &v, sizeof v);
        const quint64 hash = (bits[0] * 0x9E3779B97F4A7C15u) ^ (bits[1] * 0xC2B2AE3D27D4EB4Fu)
                             ^ (bits[2] * 0x165667B19E3779F9u) ^ (bits[3] * 0x27D4EB2F165667C5u);
        Known &k = m_known[std::size_t(hash >> 58)];
        if (!k.set || k.s != bits[0] || k.a != bits[1] || k.d != bits[2] || k.v != bits[3])
            learn(k, bits, s, a, d, v);
        return k.profile;
    }

private:
    struct Known
    {
        quint64 s = 0; // the bits of |distance|, a, d and v
        quint64 a = 0;
        quint64 d = 0;
        quint64 v = 0;
        Profile profile;
        bool set = false;
    };
    static void learn(Known &k, const quint64 (&bits)[4], double s, double a, double d, double v);
    std::array<Known, 64> m_known;
};

// From speed v0 to speed v1 (signed, pulses/s): a growing speed with the
// acceleration a, a falling one with the deceleration d, through 0 (a turn)
// first down with d, then up with a. Never ends where it needs a rate that
// is 0 or below.
Profile speedChange(double v0, double v1, double a, double d);

// Whether a speed change from v0 to v1 goes through 0: a turn.
inline bool speedTurns(double v0, double v1) { return (v0 > 0 && v1 < 0) || (v0 < 0 && v1 > 0); }

// The times of speedChange's ramps from its start: a turn's first ramp (down
// to 0) ends at `first`, and the change at `total`; without a turn they are
// the same.
struct SpeedRamps
{
    double first = 0;
    double total = 0;
};
SpeedRamps speedRamps(double v0, double v1, double a, double d);

// The length of the path of the arc from start to end with a signed radius:
// |r|·θ, the arc as the check takes it (ArcGeometry: the minor arc for a
// positive radius, θ = 2·asin(c/2|r|) over the chord c, the major one for a
// negative radius, 2π less that; a half circle for a radius of half the
// chord); 0 for an arc that cannot exist.
double arcLength(PlanePoint start, PlanePoint end, qint64 signedRadius);

// arcLength for a program's arcs, each chord and radius worked out once
// while it stays in a small table: a loop's arcs run again and again, and
// tasks repeat each other's.
class ArcLengths
{
public:
    // Looked up inline: an arc's row step stays short.
    double operator()(PlanePoint start, PlanePoint end, qint64 signedRadius)
    {
        // The length depends on the chord and the radius alone; a chord that
        // does not fit in 64 bits is worked out afresh.
        const qint64 dx = qint64(quint64(end.x) - quint64(start.x));
        const qint64 dy = qint64(quint64(end.y) - quint64(start.y));
        const bool wraps = ((end.x ^ start.x) & (end.x ^ dx)) < 0 || ((end.y ^ start.y) & (end.y ^ dy)) < 0;
        if (wraps)
            return arcLength(start, end, signedRadius);
        const quint64 hash = (quint64(dx) * 0x9E3779B97F4A7C15u) ^ (quint64(dy) * 0xC2B2AE3D27D4EB4Fu)
                             ^ (quint64(signedRadius) * 0x165667B19E3779F9u);
        Known &k = m_known[std::size_t(hash >> 56)];
        if (k.length < 0 || k.dx != dx || k.dy != dy || k.radius != signedRadius)
            k = {dx, dy, signedRadius, arcLength(start, end, signedRadius)};
        return k.length;
    }

private:
    struct Known
    {
        qint64 dx = 0;
        qint64 dy = 0;
        qint64 radius = 0;
        double length = -1; // below 0: none yet
    };
    std::array<Known, 256> m_known;
};
