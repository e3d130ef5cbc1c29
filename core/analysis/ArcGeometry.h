#pragma once

#include <QtGlobal>

// Half a turn, in radians.
constexpr double Pi = 3.14159265358979323846;

// A point in the plane of an interpolation group, in pulses: x on the
// group's interpolation axis 0, y on its interpolation axis 1.
struct PlanePoint
{
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(PlanePoint a, PlanePoint b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(PlanePoint a, PlanePoint b) { return !(a == b); }
};

// Why no arc joins two points with a given signed radius, if none does.
enum class ArcFault { None, EndIsStart, RadiusZero, RadiusTooShort };

// The arc a circular move describes: from `start` to `end`, clockwise or
// not, the minor arc for a positive radius and the major one for a
// negative radius. Angles are in radians, measured counter-clockwise from
// the positive x direction with y pointing up; `sweep` is positive for a
// counter-clockwise arc and negative for a clockwise one.
struct Arc
{
    ArcFault fault = ArcFault::None;
    double centreX = 0;
    double centreY = 0;
    double radius = 0;      // |signed radius|
    double startAngle = 0;
    double sweep = 0;
};

// Only whether such an arc exists: cheap, for the check of a long program.
ArcFault arcFault(PlanePoint start, PlanePoint end, qint64 signedRadius);
Arc arcThrough(PlanePoint start, PlanePoint end, qint64 signedRadius, bool clockwise);
