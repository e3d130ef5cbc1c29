#include "core/editing/ClipboardRows.h"

#include "core/format/JsonText.h"
#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"
#include "core/table/ParallelParts.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// One line of cells as the text holds them, and the line it starts on. The
// cells are views into the text, or into `unquoted` for a quoted cell that
// held doubled quotes; only the first ColumnCount are kept, all are counted.
struct TextRow
{
    int line = 0;
    int cellCount = 0;
    std::array<QStringView, ColumnCount> cells;
    std::array<QString, ColumnCount> unquoted;
};

bool endsCell(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Reads the text row by row. A cell that starts with a quote runs to its
// closing quote, across tabs and line breaks; a line break outside quotes
// ends the row ("\r\n" counts as one); a line with nothing on it is no row.
class TextScanner
{
public:
    explicit TextScanner(const QString &text) : m_text(text), m_n(text.size()) {}

    // The next row, or false after the last. Raises AppError for a quote
    // that never ends.
    bool next(TextRow &row)
    {
        while (m_i < m_n && isBreak(at(m_i)))
            lineBreak();
        if (m_i >= m_n)
            return false;
        row.line = m_line;
        row.cellCount = 0;
        for (;;) {
            const QStringView cell = nextCell(row);
            if (row.cellCount < ColumnCount)
                row.cells[std::size_t(row.cellCount)] = cell;
            ++row.cellCount;
            if (m_i < m_n && at(m_i) == QLatin1Char('\t')) {
                ++m_i;
                continue;
            }
            if (m_i < m_n)
                lineBreak();
            return true;
        }
    }

    qsizetype position() const { return m_i; }

private:
    QChar at(qsizetype i) const { return m_text.at(i); }
    static bool isBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

    void lineBreak()
    {
        if (at(m_i) == QLatin1Char('\r') && m_i + 1 < m_n && at(m_i + 1) == QLatin1Char('\n'))
            ++m_i;
        ++m_i;
        ++m_line;
    }

    QStringView plainCell()
    {
        const qsizetype from = m_i;
        while (m_i < m_n && !endsCell(at(m_i)))
            ++m_i;
        return QStringView(m_text).sliced(from, m_i - from);
    }

    QStringView nextCell(TextRow &row)
    {
        if (m_i >= m_n || at(m_i) != QLatin1Char('"'))
            return plainCell();
        // A quoted cell: up to the quote that is not doubled.
        const int startLine = m_line;
        qsizetype j = m_i + 1;
        bool doubled = false, closed = false;
        while (j < m_n) {
            const QChar d = at(j);
            if (d == QLatin1Char('"')) {
                if (j + 1 < m_n && at(j + 1) == QLatin1Char('"')) {
                    doubled = true;
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            if (d == QLatin1Char('\n'))
                ++m_line;
            ++j;
        }
        if (!closed)
            throw AppError(QStringLiteral("第%1行的引号没有结束").arg(startLine));
        if (j + 1 < m_n && !endsCell(at(j + 1))) {
            // Text after the closing quote: the quote was part of the text.
            m_line = startLine;
            return plainCell();
        }
        QStringView value = QStringView(m_text).sliced(m_i + 1, j - m_i - 1);
        m_i = j + 1;
        if (doubled && row.cellCount < ColumnCount) {
            QString &kept = row.unquoted[std::size_t(row.cellCount)];
            kept = value.toString();
            kept.replace(QLatin1String("\"\""), QLatin1String("\""));
            value = kept;
        }
        return value;
    }

    const QString &m_text;
    const qsizetype m_n;
    qsizetype m_i = 0;
    int m_line = 1;
};

char *putText(char *p, QStringView text)
{
    return jsontext::putString(p, QString::fromRawData(text.data(), text.size()));
}

// A cell of an integer column as the file would hold it: a number as
// written when it is one the column takes (plain digits within range), any
// other text as a text, which the row check refuses and names as typed.
char *putNumberCell(char *p, QStringView text)
{
    char *q = p;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return putText(p, text); // no number
        *q++ = char(c.unicode());
    }
    std::int32_t value = 0;
    return jsontext::readIntegerCell(std::string_view(p, std::size_t(q - p)), value) == jsontext::IntegerCell::Int32
        ? q
        : putText(p, text);
}

// A line of the seven column names, as a spreadsheet's first line names
// its columns: passed over.
bool namesTheColumns(const TextRow &row)
{
    if (row.cellCount != ColumnCount)
        return false;
    for (int c = 0; c < ColumnCount; ++c)
        if (row.cells[std::size_t(c)].trimmed().compare(columnName(Column(c)), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The row's cells as a row of the file, "[7, 0, "…", null, 1, 0, 0]",
// appended to JSON.
void putRowJson(QByteArray &json, const TextRow &row)
{
    qsizetype room = 2 + 2 * ColumnCount;
    for (const QStringView cell : row.cells)
        room += jsontext::maxEncodedSize(cell.size());
    const qsizetype at = json.size();
    if (json.capacity() - at < room)
        json.reserve(std::max(2 * json.capacity(), at + room));
    json.resize(at + room);
    char *p = json.data() + at;
    *p++ = '[';
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0) {
            *p++ = ',';
            *p++ = ' ';
        }
        const QStringView text = row.cells[std::size_t(c)];
        if (Column(c) == Column::CmdCaption) {
            p = putText(p, text);
        } else if (Column(c) == Column::CmdColor && text.isEmpty()) {
            std::memcpy(p, "null", 4);
            p += 4;
        } else {
            p = putNumberCell(p, text);
        }
    }
    *p++ = ']';
    json.truncate(p - json.constData());
}

// The text's rows as rows of a file, one after the other, each followed by
// a comma, and where each ends; read in runs as files are.
struct RowsJson
{
    QByteArray json;
    std::vector<qsizetype> ends; // past each row's closing bracket
    std::vector<int> lines;      // the line each row starts on
    std::optional<AppError> countFault; // the first line without seven cells, after every row above
};

// Rows per document read at once: each costs a parser of its own, and the
// runs are what a paste reads side by side.
constexpr qsizetype RowsPerRun = 20000;
// The share of a paste's time that splitting the text takes.
constexpr double SplitShare = 0.6;

std::optional<RowsJson> rowsJson(const QString &text, const Progress &progress)
{
    RowsJson out;
    out.json.reserve(text.size() + text.size() / 4);
    TextScanner scanner(text);
    TextRow row;
    bool first = true;
    while (scanner.next(row)) {
        if (std::exchange(first, false) && namesTheColumns(row))
            continue;
        if (out.countFault) // only an unended quote further on is told before it
            continue;
        if (row.cellCount != ColumnCount) {
            out.countFault = AppError(QStringLiteral("第%1行应为以制表符分隔的 %2 列，%3中是 %4 列")
                                          .arg(row.line)
                                          .arg(ColumnCount)
                                          .arg(kWhere)
                                          .arg(row.cellCount));
            continue;
        }
        putRowJson(out.json, row);
        out.json.append(',');
        out.ends.push_back(out.json.size() - 1);
        out.lines.push_back(row.line);
        if (progress && out.ends.size() % RowsPerRun == 0
            && !progress(SplitShare * double(scanner.position()) / double(text.size())))
            return std::nullopt;
    }
    return out;
}

// The rows FROM … TO-1 of ROWS, read as one file is; a fault is then found
// again row by row, so that its message names its line as a row read alone
// names it.
QList<ProgramRow> readRun(const RowsJson &rows, qsizetype from, qsizetype to)
{
    static const QByteArray empty = ProjectFile::write({});
    static const qsizetype rowsAt = empty.lastIndexOf(']'); // the end of "rows": []
    auto startOf = [&rows](qsizetype r) { return r == 0 ? qsizetype(0) : rows.ends[std::size_t(r - 1)] + 1; };
    const qsizetype begin = startOf(from), end = rows.ends[std::size_t(to - 1)];
    QByteArray doc;
    doc.reserve(empty.size() + (end - begin) + ProjectFile::ReadPadding);
    doc.append(empty.constData(), rowsAt).append(rows.json.constData() + begin, end - begin);
    doc.append(empty.constData() + rowsAt, empty.size() - rowsAt);
    try {
        QList<ProgramRow> read = ProjectFile::read(doc);
        if (read.size() == to - from)
            return read;
    } catch (const AppError &) {
        // found again below, with the row's own message
    }
    QList<ProgramRow> read;
    read.reserve(to - from);
    for (qsizetype r = from; r < to; ++r) {
        const qsizetype b = startOf(r);
        read << ProjectFile::readRowText(QByteArrayView(rows.json.constData() + b, rows.ends[std::size_t(r)] - b),
                                         rows.lines[std::size_t(r)], kWhere);
    }
    return read;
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

std::optional<QList<ProgramRow>> fromText(const QString &text, const Progress &progress)
{
    std::optional<RowsJson> json = rowsJson(text, progress);
    if (!json)
        return std::nullopt;
    const qsizetype count = qsizetype(json->ends.size());
    if (count == 0 && !json->countFault)
        throw AppError(QStringLiteral("剪贴板中没有指令"));
    // The runs are read side by side, a batch of them at a time, each batch
    // being as far as a cancel has to wait.
    const qsizetype runCount = (count + RowsPerRun - 1) / RowsPerRun;
    std::vector<QList<ProgramRow>> runs(static_cast<std::size_t>(runCount));
    const qsizetype batch = processorCount();
    for (qsizetype first = 0; first < runCount; first += batch) {
        const qsizetype last = std::min(runCount, first + batch);
        // The parts take the runs in order, so the first fault in row order is the one raised.
        inParts(last - first, 1, [&](qsizetype, qsizetype from, qsizetype to) {
            for (qsizetype r = first + from; r < first + to; ++r)
                runs[std::size_t(r)] = readRun(*json, r * RowsPerRun, std::min(count, (r + 1) * RowsPerRun));
        });
        if (progress && !progress(SplitShare + (1 - SplitShare) * double(last) / double(runCount)))
            return std::nullopt;
    }
    QList<ProgramRow> rows;
    rows.reserve(count);
    for (QList<ProgramRow> &run : runs)
        rows.append(std::move(run));
    if (json->countFault)
        throw *json->countFault;
    return rows;
}

QList<ProgramRow> fromText(const QString &text) { return *fromText(text, Progress()); }

QList<ProgramRow> fromData(const QByteArray &data)
{
    // Rows another editor put there are whole; anything else under our type
    // is told as the clipboard's fault, not as a file's.
    QList<ProgramRow> rows;
    try {
        if (!data.trimmed().isEmpty())
            rows = ProjectFile::read(data);
    } catch (const AppError &) {
        throw AppError(QStringLiteral("剪贴板中的指令已损坏，无法读取"));
    }
    if (rows.isEmpty())
        throw AppError(QStringLiteral("剪贴板中没有指令"));
    return rows;
}

} // namespace ClipboardRows
