#pragma once

#include "editor/ProgramTable.h"
#include "model/RunCmd.h"

#include <initializer_list>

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

// Appends each record as the editing flow writes a row.
inline void appendCommands(ProgramTable &t, std::initializer_list<TRunCmd> cmds)
{
    for (const TRunCmd &c : cmds) {
        t.Append();
        t.setInt(Column::CmdID, qint32(c.CmdID));
        t.setInt(Column::ObjectID, qint32(c.CmdObject));
        t.setInt(Column::Value, c.CmdValue);
        t.setInt(Column::Value2, c.CmdValue2);
        t.setInt(Column::Value3, c.CmdValue3);
        t.setCaption(c.CmdCaption);
        t.Post();
    }
}

// A row only a file can give: any integers in the two 16-bit columns.
inline ProgramRow fileRow(qint32 kind, qint32 object, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0)
{
    ProgramRow r;
    r.CmdID = kind;
    r.ObjectID = object;
    r.Value = v1;
    r.Value2 = v2;
    r.Value3 = v3;
    return r;
}

} // namespace testing

namespace testing {

// The row the editing flow writes for a record (16-bit fields zero-extended).
inline ProgramRow rowOf(const TRunCmd &c)
{
    return fileRow(qint32(c.CmdID), qint32(c.CmdObject), c.CmdValue, c.CmdValue2, c.CmdValue3);
}

} // namespace testing
