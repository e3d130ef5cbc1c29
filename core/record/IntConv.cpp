/*
 * Reads signed 32-bit integers from typed text, in decimal or hexadecimal. TryStrToInt does the
 * whole parse in one pass over blanks, sign, prefix and digits; StrToInt wraps it and turns a
 * refusal into an AppError with the shared message. The output value is written only on success.
 */
#include "core/record/IntConv.h"

#include "core/record/AppError.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isDecimalDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

bool TryStrToInt(const QString &text, qint32 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ') // only spaces; tabs and other blanks are not skipped
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    const qsizetype digitsStart = i;
    quint64 magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                break;
            // The limit is tested after each digit, so the 64-bit magnitude cannot overflow
            // however long the text is.
            magnitude = magnitude * 16 + quint64(d);
            if (magnitude > 0xFFFFFFFFull)
                return false;
        }
    } else {
        for (; i < n && isDecimalDigit(text[i]); ++i) {
            magnitude = magnitude * 10 + quint64(text[i].unicode() - u'0');
            // 2147483648 is let through here because it is valid after a minus sign; the positive
            // case is refused below.
            if (magnitude > 2147483648ull)
                return false;
        }
    }
    // Refuses a bare sign or prefix, such as "-" or "$", and anything after the digits, even a
    // trailing space.
    if (i == digitsStart || i != n)
        return false;

    if (hex) {
        // The digits give a 32-bit pattern; the sign negates it modulo 2^32.
        quint32 pattern = quint32(magnitude);
        // "$FFFFFFFF" reads as -1, and "-$FFFFFFFF" therefore as 1.
        if (negative)
            pattern = 0u - pattern;
        value = qint32(pattern);
        return true;
    }
    if (!negative && magnitude > 2147483647ull)
        return false;
    value = negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
    return true;
}

QString invalidIntegerMessage(const QString &text)
{
    return QStringLiteral("''%1'' is not a valid integer value").arg(quotedPart(text));
}

qint32 StrToInt(const QString &text)
{
    qint32 value = 0;
    if (!TryStrToInt(text, value))
        throw AppError(invalidIntegerMessage(text));
    return value;
}
