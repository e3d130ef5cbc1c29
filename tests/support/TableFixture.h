#pragma once

// Program tables for tests: rows put in, captions and rows read out, and a
// row printed the same way wherever a comparison fails.

#include "editor/ProgramTable.h"

#include <QStringList>
#include <QtTest>

namespace testing {

// A row as one line: its seven columns in order, "-" for no colour.
inline QString describe(const ProgramRow &r)
{
    return QStringLiteral("{%1, %2, \"%3\", %4, %5, %6, %7}")
        .arg(r.CmdID)
        .arg(r.ObjectID)
        .arg(r.CmdCaption, r.CmdColor ? QString::number(*r.CmdColor) : QStringLiteral("-"))
        .arg(r.Value)
        .arg(r.Value2)
        .arg(r.Value3);
}

// Appends rows whose captions are the given names and whose Value is their position.
inline void fill(ProgramTable &t, const QStringList &captions)
{
    for (const QString &c : captions) {
        t.Append();
        t.setInt(Column::CmdID, 7);
        t.setInt(Column::Value, (t.RecordCount() + 1) * 100);
        t.setCaption(c);
        t.Post();
    }
}

inline QStringList captions(const ProgramTable &t)
{
    QStringList out;
    for (const ProgramRow &r : t.rows())
        out << r.CmdCaption;
    return out;
}

} // namespace testing

// Readable failure output for QCOMPARE on rows and lists of rows (found by
// QTest through the row's own namespace).
inline char *toString(const ProgramRow &r)
{
    return QTest::toString(testing::describe(r));
}
