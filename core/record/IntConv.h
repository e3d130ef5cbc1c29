#pragma once

#include <QString>
#include <QtGlobal>

// The integer conversion every dialog uses for its numeric edits.
//
// Accepts: leading U+0020 spaces, an optional sign, then decimal digits in
// the signed 32-bit range, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X" whose value fits 32 bits (read back as a signed pattern, the sign
// negating it). Nothing may follow the number.
// Anything else raises AppError("''<text>'' is not a valid integer value").
qint32 StrToInt(const QString &text);

// The same rules without the exception: false when the text is not a number.
bool TryStrToInt(const QString &text, qint32 &value);

// The message for a rejected text, so that other readers of integers (the
// calculator's division) say exactly the same.
QString invalidIntegerMessage(const QString &text);

// Signed decimal, no plus sign, no grouping: how numbers go back into edits.
inline QString IntToStr(qint32 value) { return QString::number(value); }
