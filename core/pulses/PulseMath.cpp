#include "core/pulses/PulseMath.h"

#include "core/record/AppError.h"
#include "core/record/IntConv.h"

#include <QLocale>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

const char *const kDivisionByZero = "Floating point division by zero";
const char *const kInvalidOperation = "Invalid floating point operation";
const char *const kOverflow = "Floating point overflow";

[[noreturn]] void raise(const char *message) { throw AppError(QString::fromLatin1(message)); }

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Every result must stay inside the Extended range; the operands are finite,
// so an infinite result is an overflow.
Extended checked(Extended result)
{
    if (std::isinf(result))
        raise(kOverflow);
    return result;
}

Extended divide(Extended dividend, Extended divisor)
{
    if (divisor == 0)
        raise(dividend == 0 ? kInvalidOperation : kDivisionByZero);
    return checked(dividend / divisor);
}

// Converts the validated ASCII number (sign, digits, '.', exponent) with the
// C library, which reads the decimal point of the C locale: that point is put
// in place of ours, so the result does not depend on the process locale.
bool convert(QByteArray ascii, Extended &value)
{
    const char *cPoint = std::localeconv()->decimal_point;
    const int dot = ascii.indexOf('.');
    if (dot >= 0 && cPoint && qstrcmp(cPoint, ".") != 0)
        ascii.replace(dot, 1, QByteArray(cPoint));

    errno = 0;
    char *end = nullptr;
    const Extended v = std::strtold(ascii.constData(), &end);
    if (end != ascii.constData() + ascii.size())
        return false;
    if (errno == ERANGE && std::isinf(v))
        return false; // beyond the Extended range; a result that underflows is kept
    value = v;
    return true;
}

} // namespace

bool TryTextToExtended(const QString &text, const QString &decimalPoint, Extended &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1] == u' ')
        --end;

    QByteArray ascii;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ascii += char(text[i++].unicode());

    int digits = 0;
    while (i < end && isDigit(text[i])) {
        ascii += char(text[i++].unicode());
        ++digits;
    }
    if (!decimalPoint.isEmpty() && QStringView(text).mid(i, end - i).startsWith(decimalPoint)) {
        i += decimalPoint.size();
        ascii += '.';
        while (i < end && isDigit(text[i])) {
            ascii += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;

    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ascii += char(text[i++].unicode());
        int exponentDigits = 0;
        while (i < end && isDigit(text[i])) {
            ascii += char(text[i++].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != end)
        return false;
    return convert(ascii, value);
}

Extended StrToExtended(const QString &text)
{
    Extended value = 0;
    if (!TryTextToExtended(text, QLocale::system().decimalPoint(), value))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(quotedPart(text)));
    return value;
}

qint64 roundHalfEven(Extended p)
{
    if (std::isnan(p))
        raise(kInvalidOperation);
    // floor and the difference are exact in Extended, so no rounding mode
    // of the processor enters here.
    Extended n = std::floor(p);
    const Extended fraction = p - n;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(n, 2.0L) != 0))
        n += 1;
    const Extended limit = 9223372036854775808.0L; // 2^63, exact
    if (!(n >= -limit && n < limit))
        raise(kInvalidOperation);
    return static_cast<qint64>(n);
}

// The calculator's formula in its three steps, each taken in this order so
// that the first failing step raises its error.
namespace {

Extended stepsPerRevolution(Extended angle) { return divide(360, angle); }

Extended microsteps(Extended value, Extended q, Extended division)
{
    return checked(checked(value * q) * division);
}

Extended perUnit(Extended t, bool linear, Extended pitch)
{
    return linear ? divide(t, pitch) : divide(checked(t * pitch), 360);
}

} // namespace

qint64 pulseCount(const PulseInputs &in)
{
    const Extended value = StrToExtended(in.value);
    const Extended angle = StrToExtended(in.angle);
    const Extended q = stepsPerRevolution(angle);
    const Extended division = StrToInt(in.division); // exact in Extended
    const Extended t = microsteps(value, q, division);
    const Extended pitch = StrToExtended(in.pitch);
    return roundHalfEven(perUnit(t, in.linear, pitch));
}

Extended pulsesOf(Extended value, const MotorFigures &m)
{
    return perUnit(microsteps(value, stepsPerRevolution(m.angle), m.division), m.linear, m.pitch);
}

qint32 countForEdit(qint64 count)
{
    if (count < std::numeric_limits<qint32>::min() || count > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("计算结果 %1 超出了 -2147483648 … 2147483647 的范围，不能填入")
                           .arg(count));
    return static_cast<qint32>(count);
}
