#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

// The calculator counts in x87 extended precision: a 64-bit significand,
// rounded to nearest-even after every operation. A toolchain whose long
// double is anything else would quietly give other pulse counts.
static_assert(std::numeric_limits<long double>::digits == 64,
              "The pulse calculator needs long double with a 64-bit significand (x87 extended "
              "precision, as GCC, Clang and MinGW provide on x86). This toolchain's long double "
              "is another format; build with one of those compilers.");

using Extended = long double;

// The five texts of the calculator, as typed.
struct PulseInputs
{
    bool linear = true;  // rb_Line checked; every other state is rotary
    QString value;       // edt_Calc
    QString angle;       // edt_Angle, degrees per full step
    QString division;    // edt_Div, microsteps per full step
    QString pitch;       // edt_Pitch, mm per revolution or the transmission ratio
};

// Reads a decimal number: blanks (spaces), an optional sign, digits with an
// optional fraction after `decimalPoint`, an optional exponent, blanks.
// Correctly rounded to Extended. Hexadecimal, "inf", "nan", grouping and a
// number beyond the Extended range are not numbers.
bool TryTextToExtended(const QString &text, const QString &decimalPoint, Extended &value);

// The same with the decimal separator of the user's locale; raises
// AppError("'<text>' is not a valid floating point value").
Extended StrToExtended(const QString &text);

// Nearest integer, halves to the even neighbour; raises "Invalid floating
// point operation" when the result is beyond a 64-bit integer.
qint64 roundHalfEven(Extended p);

// The pulse count of the calculator's texts, read and computed step by step
// so that the first failing step raises its error.
qint64 pulseCount(const PulseInputs &in);

// The calculator's three figures as numbers, as the machine description
// keeps them for an axis.
struct MotorFigures
{
    bool linear = true;  // mm; otherwise degrees of the driven axis
    Extended angle = 1.8L;
    qint32 division = 8;
    Extended pitch = 1;  // mm per revolution, or the transmission ratio
};

// The pulses (unrounded) of VALUE in the axis's unit, by the calculator's own
// arithmetic in its own order; raises its errors as pulseCount does.
Extended pulsesOf(Extended value, const MotorFigures &m);

// The count as the 32-bit value an edit of a command takes; raises an
// AppError naming the count and the range when it does not fit.
qint32 countForEdit(qint64 count);
