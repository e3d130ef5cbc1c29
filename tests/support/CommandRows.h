#pragma once

// Records and rows for tests, without widgets: the core's tests and the
// benchmarks use them as well as the widget tests.

#include "core/record/RunCmd.h"
#include "core/table/ProgramTable.h"

#include <QString>
#include <initializer_list>
#include <optional>

namespace testing {

// A record as a dialog's GetCmd would give it (or a file could hold it).
inline TRunCmd record(int id, int object = 0, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0,
                      const QString &caption = QString())
{
    TRunCmd c;
    c.CmdID = quint16(id);
    c.CmdObject = quint16(object);
    c.CmdValue = v1;
    c.CmdValue2 = v2;
    c.CmdValue3 = v3;
    c.CmdCaption = caption;
    return c;
}

// A row from its columns; no colour unless given, as the editor writes rows.
inline ProgramRow row(qint32 id, qint32 object, const QString &caption, qint32 v1 = 0,
                      qint32 v2 = 0, qint32 v3 = 0, std::optional<qint32> colour = std::nullopt)
{
    ProgramRow r;
    r.CmdID = id;
    r.ObjectID = object;
    r.CmdCaption = caption;
    r.CmdColor = colour;
    r.Value = v1;
    r.Value2 = v2;
    r.Value3 = v3;
    return r;
}

// A row only a file can give: any integers in the two 16-bit columns.
inline ProgramRow fileRow(qint32 kind, qint32 object, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0)
{
    return row(kind, object, QString(), v1, v2, v3);
}

// The row the editing flow writes for a record (16-bit fields zero-extended).
inline ProgramRow rowOf(const TRunCmd &c)
{
    return row(qint32(c.CmdID), qint32(c.CmdObject), c.CmdCaption, c.CmdValue, c.CmdValue2,
               c.CmdValue3);
}

// Appends each record's row, one after the other, as new commands come in:
// the last one ends up current.
inline void appendCommands(ProgramTable &t, std::initializer_list<TRunCmd> cmds)
{
    for (const TRunCmd &c : cmds)
        t.insertRows(t.RecordCount(), {rowOf(c)});
}

} // namespace testing
