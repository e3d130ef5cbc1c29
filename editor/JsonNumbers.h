#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// How the numbers of a project file are written, as text. Qt's JSON parser
// keeps only a number's value as a double, so "1.0000000000000001" and "1"
// look the same once parsed; a hand-edited fraction in an integer column
// must not turn quietly into a different whole number. This looks at the
// bytes themselves.
namespace JsonNumbers {

// Only an optional minus sign and digits: no fraction part, no exponent.
bool isIntegerText(QByteArrayView text);

// A number standing directly in a cell of a row of the top-level "rows"
// array, written with a fraction part or an exponent.
struct WrittenNumber
{
    qsizetype row = 0; // index in "rows", from 0
    int cell = 0;      // index in the row, from 0
    QByteArray text;   // as written in the file
};

struct Findings
{
    // The text of the top-level "version" when it is a number, else empty.
    QByteArray versionText;
    // The first such number in the rows, in file order; none when every
    // number in a cell is written as a plain integer.
    std::optional<WrittenNumber> firstNonInteger;
};

// One pass over a document that QJsonDocument has already accepted. A key
// given twice counts with its last value, as in the parsed document; every
// other top-level key is passed over whatever it holds.
Findings scan(const QByteArray &json);

} // namespace JsonNumbers
