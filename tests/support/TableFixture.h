#pragma once

// Program tables for tests: rows put in, captions and rows read out, and a
// row printed the same way wherever a comparison fails.

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QStringList>
#include <QtTest>
#include <optional>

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

// Appends rows whose captions are the given names and whose Value is 100 times
// their position counted from 1.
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

// The rows' Value column, first to last.
inline QStringList values(const ProgramTable &t)
{
    QStringList out;
    for (const ProgramRow &r : t.rows())
        out << QString::number(r.Value);
    return out;
}

// A delay of `ms`, captioned as its dialog captions it.
inline ProgramRow delayRow(qint32 ms)
{
    return row(Delay, 0, QStringLiteral("[延时=%1ms]").arg(ms), ms);
}

// Delays of first, first + 1, ... : `count` rows.
inline QList<ProgramRow> delayRows(qint32 first, int count)
{
    QList<ProgramRow> rows;
    for (int i = 0; i < count; ++i)
        rows << delayRow(first + i);
    return rows;
}

} // namespace testing

// Readable failure output for QCOMPARE on rows and lists of rows (found by
// QTest through the row's own namespace).
inline char *toString(const ProgramRow &r)
{
    return QTest::toString(testing::describe(r));
}
