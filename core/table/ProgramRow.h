#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The seven columns of the program table, in their stored order.
enum class Column { CmdID, ObjectID, CmdCaption, CmdColor, Value, Value2, Value3 };
constexpr int ColumnCount = 7;

QString columnName(Column c);
// The column of that name, or nothing.
std::optional<Column> columnByName(QStringView name);

// One row: one command of the program.
struct ProgramRow
{
    qint32 CmdID = 0;
    qint32 ObjectID = 0;
    QString CmdCaption;              // always fits the column (see fitCaption)
    std::optional<qint32> CmdColor;  // nothing writes it; rows made by the editor have no value
    qint32 Value = 0;
    qint32 Value2 = 0;
    qint32 Value3 = 0;

    friend bool operator==(const ProgramRow &a, const ProgramRow &b)
    {
        return a.CmdID == b.CmdID && a.ObjectID == b.ObjectID && a.CmdCaption == b.CmdCaption
            && a.CmdColor == b.CmdColor && a.Value == b.Value && a.Value2 == b.Value2
            && a.Value3 == b.Value3;
    }
    friend bool operator!=(const ProgramRow &a, const ProgramRow &b) { return !(a == b); }
};
// Its members may be moved in memory as bytes, so lists of rows grow and
// shrink in place: a million rows read from a file are never copied.
Q_DECLARE_TYPEINFO(ProgramRow, Q_RELOCATABLE_TYPE);
