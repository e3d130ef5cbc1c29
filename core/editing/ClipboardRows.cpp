#include "core/editing/ClipboardRows.h"

#include "core/format/JsonText.h"
#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"

#include <QStringList>
#include <string_view>

namespace ClipboardRows {

namespace {

const QString kWhere = QStringLiteral("剪贴板");

QString cellText(const QString &text)
{
    const bool quote = text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.startsWith(QLatin1Char('"'));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString intText(qint32 v) { return QString::number(v); }

// A cell of an integer column as the file would hold it: a number as
// written when it is one by JSON's rules (the row check then judges it:
// plain digits within range, or refused and quoted as written), any other
// text as a text, which the row check names as such.
QByteArray numberCell(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return jsontext::isNumber(std::string_view(bytes.constData(), std::size_t(bytes.size())))
        ? bytes
        : jsontext::encodeString(text);
}

// The line's cells as a row of the file, "[7, 0, "…", null, 1, 0, 0]".
QByteArray rowJson(const QStringList &cells)
{
    QByteArray row = "[";
    for (int c = 0; c < cells.size(); ++c) {
        if (c > 0)
            row += ", ";
        const QString &text = cells.at(c);
        if (Column(c) == Column::CmdCaption)
            row += jsontext::encodeString(text);
        else if (Column(c) == Column::CmdColor && text.isEmpty())
            row += "null";
        else
            row += numberCell(text);
    }
    return row + "]";
}

// One line of cells as the text holds them, and the line it starts on.
struct TextRow
{
    int line = 0;
    QStringList cells;
};

// Splits the text into rows of cells. A cell that starts with a quote runs
// to its closing quote, across tabs and line breaks; a line break outside
// quotes ends the row ("\r\n" counts as one).
QList<TextRow> splitRows(const QString &text)
{
    QList<TextRow> rows;
    TextRow row;
    QString cell;
    int line = 1;
    row.line = line;
    bool cellStarted = false; // anything of this row read yet
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto endRow = [&] {
        row.cells << cell;
        cell.clear();
        // A line with nothing on it is no row.
        if (!(row.cells.size() == 1 && row.cells.first().isEmpty() && !cellStarted))
            rows << row;
        row = TextRow{};
        row.line = line;
        cellStarted = false;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && cell.isEmpty()) {
            // A quoted cell: up to the quote that is not doubled.
            const int startLine = line;
            qsizetype j = i + 1;
            QString value;
            bool closed = false;
            while (j < n) {
                const QChar d = text.at(j);
                if (d == QLatin1Char('"')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                if (d == QLatin1Char('\n'))
                    ++line;
                value += d;
                ++j;
            }
            const bool endsCell = j >= n || text.at(j) == QLatin1Char('\t')
                || text.at(j) == QLatin1Char('\n') || text.at(j) == QLatin1Char('\r');
            if (!closed)
                throw AppError(QStringLiteral("第%1行的引号没有结束").arg(startLine));
            if (endsCell) {
                cell = value;
                cellStarted = true;
                i = j;
                if (i < n && text.at(i) == QLatin1Char('\t')) {
                    row.cells << cell;
                    cell.clear();
                    ++i;
                }
                continue;
            }
            // Text after the closing quote: the quote was part of the text.
            line = startLine;
        }
        if (c == QLatin1Char('\t')) {
            row.cells << cell;
            cell.clear();
            cellStarted = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            row.line = line;
        } else {
            cell += c;
            cellStarted = true;
        }
        ++i;
    }
    if (cellStarted || !cell.isEmpty() || !row.cells.isEmpty())
        endRow();
    return rows;
}

} // namespace

QString mimeType() { return QStringLiteral("application/x-corvane3-rows"); }

QString toText(const QList<ProgramRow> &rows)
{
    QString out;
    for (const ProgramRow &r : rows) {
        const QStringList cells = {intText(r.CmdID), intText(r.ObjectID), cellText(r.CmdCaption),
                                   r.CmdColor ? intText(*r.CmdColor) : QString(), intText(r.Value),
                                   intText(r.Value2), intText(r.Value3)};
        out += cells.join(QLatin1Char('\t'));
        out += QLatin1Char('\n');
    }
    return out;
}

QByteArray toData(const QList<ProgramRow> &rows) { return ProjectFile::write(rows); }

QList<ProgramRow> fromText(const QString &text)
{
    const QList<TextRow> textRows = splitRows(text);
    if (textRows.isEmpty())
        throw AppError(QStringLiteral("剪贴板中没有指令"));
    QList<ProgramRow> rows;
    rows.reserve(textRows.size());
    for (const TextRow &r : textRows) {
        if (r.cells.size() != ColumnCount)
            throw AppError(QStringLiteral("第%1行应为以制表符分隔的 %2 列，%3中是 %4 列")
                               .arg(r.line)
                               .arg(ColumnCount)
                               .arg(kWhere)
                               .arg(r.cells.size()));
        rows << ProjectFile::readRowText(rowJson(r.cells), r.line, kWhere);
    }
    return rows;
}

QList<ProgramRow> fromData(const QByteArray &data) { return ProjectFile::read(data); }

} // namespace ClipboardRows
