#pragma once

#include <QString>
#include <QtGlobal>

// One command of a controller program. It is the only thing that passes
// between a command dialog and the program table. Plain value type: copies
// own their caption, and a default-constructed record is the fresh one
// (all numbers 0, empty caption) that every command starts from.
struct TRunCmd
{
    quint16 CmdID = 0;      // kind code, see Kinds.h
    quint16 CmdObject = 0;  // selected list index (axis, channel, loop level, group)
    qint32 CmdValue = 0;
    qint32 CmdValue2 = 0;
    qint32 CmdValue3 = 0;
    QString CmdCaption;     // description, as shown in the program table

    friend bool operator==(const TRunCmd &a, const TRunCmd &b)
    {
        return a.CmdID == b.CmdID && a.CmdObject == b.CmdObject && a.CmdValue == b.CmdValue
            && a.CmdValue2 == b.CmdValue2 && a.CmdValue3 == b.CmdValue3
            && a.CmdCaption == b.CmdCaption;
    }
    friend bool operator!=(const TRunCmd &a, const TRunCmd &b) { return !(a == b); }
};

// A list index as the record stores it: its low 16 bits, so "no selection"
// (-1) becomes 65535.
inline quint16 listIndexToObject(int index) { return static_cast<quint16>(index & 0xFFFF); }
