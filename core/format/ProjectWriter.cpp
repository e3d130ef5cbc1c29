#include "core/format/ProjectFile.h"

#include "core/format/JsonText.h"
#include "core/format/MachineFormat.h"
#include "core/table/ParallelParts.h"

#include <QStringList>
#include <charconv>
#include <cstring>
#include <vector>

namespace ProjectFile {

QStringList columnNames()
{
    QStringList names;
    for (int c = 0; c < ColumnCount; ++c)
        names << columnName(Column(c));
    return names;
}

namespace {

char *putInt(char *p, qint32 v)
{
    if (v >= 0 && v < 10) { // kind codes, axes and most small values
        *p = char('0' + v);
        return p + 1;
    }
    return std::to_chars(p, p + 11, v).ptr; // at most "-2147483648"
}

template <std::size_t N> char *putText(char *p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + (N - 1);
}

// Room for one row's line besides its caption: "  [", six numbers of at
// most 11 characters, the separators, the caption's quotes and the line's
// end; the caption takes jsontext::maxEncodedSize bytes beyond its quotes.
constexpr qsizetype RowRoom = 96;

// Writes one row's line at P, SEPARATOR after it, and returns the end.
char *putRow(char *p, const ProgramRow &r, const char *separator)
{
    p = putText(p, "  [");
    p = putInt(p, r.CmdID);
    p = putText(p, ", ");
    p = putInt(p, r.ObjectID);
    p = putText(p, ", ");
    p = jsontext::putString(p, r.CmdCaption);
    p = putText(p, ", ");
    p = r.CmdColor ? putInt(p, *r.CmdColor) : putText(p, "null");
    for (const qint32 value : {r.Value, r.Value2, r.Value3}) {
        p = putText(p, ", ");
        p = putInt(p, value);
    }
    p = putText(p, "]");
    *p++ = separator[0];
    if (separator[1])
        *p++ = separator[1];
    return p;
}

// The lines of rows FROM to TO (not included) of COUNT, written in place
// into one buffer made at once for the longest they can be: a row costs no
// allocation of its own and the buffer never regrows.
template <class RowAt> QByteArray rowLines(qsizetype from, qsizetype to, qsizetype count, RowAt rowAt)
{
    qsizetype bound = 0;
    for (qsizetype i = from; i < to; ++i)
        bound += RowRoom + jsontext::maxEncodedSize(rowAt(i).CmdCaption.size());
    QByteArray out(bound, Qt::Uninitialized);
    char *p = out.data();
    for (qsizetype i = from; i < to; ++i)
        p = putRow(p, rowAt(i), (i + 1 < count) ? ",\n" : "\n");
    out.truncate(p - out.constData());
    return out;
}

// A large program is written in parts side by side, one per processor (the
// rows are only read meanwhile); a save then costs little more than writing
// its bytes.
constexpr qsizetype RowsPerPart = 50000;

template <class RowAt> QList<QByteArray> writePieces(qsizetype count, RowAt rowAt)
{
    QByteArray columns;
    for (const QString &name : columnNames())
        columns += (columns.isEmpty() ? "" : ", ") + jsontext::encodeString(name);
    QByteArray head = "{\"format\": " + jsontext::encodeString(QString::fromLatin1(Format))
        + ", \"version\": " + QByteArray::number(Version) + ",\n";
    head += " \"columns\": [" + columns + "],\n";
    if (count == 0)
        return {head + " \"rows\": []}\n"};
    head += " \"rows\": [\n";

    std::vector<QByteArray> parts(static_cast<size_t>(MaxParts));
    const qsizetype made = inParts(count, RowsPerPart, [&](qsizetype part, qsizetype from, qsizetype to) {
        parts[size_t(part)] = rowLines(from, to, count, rowAt);
    });
    QList<QByteArray> pieces{head};
    for (qsizetype p = 0; p < made; ++p)
        pieces.append(std::move(parts[size_t(p)]));
    pieces.append(" ]}\n");
    return pieces;
}

QByteArray joined(const QList<QByteArray> &pieces)
{
    qsizetype size = 0;
    for (const QByteArray &p : pieces)
        size += p.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &p : pieces)
        out += p;
    return out;
}

} // namespace

QByteArray write(const QList<ProgramRow> &rows)
{
    return joined(writePieces(rows.size(), [&rows](qsizetype i) -> const ProgramRow & { return rows.at(i); }));
}

QByteArray writeTable(const ProgramTable &table)
{
    return joined(writeTablePieces(table));
}

QList<QByteArray> writeTablePieces(const ProgramTable &table)
{
    QList<QByteArray> pieces = writePieces(table.RecordCount(),
                                           [&table](qsizetype i) -> const ProgramRow & { return table.row(int(i)); });
    appendMachinePart(pieces, table.machine()); // nothing for a project without one
    return pieces;
}

} // namespace ProjectFile
