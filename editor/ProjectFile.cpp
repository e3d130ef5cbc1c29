#include "editor/ProjectFile.h"

#include "editor/JsonNumbers.h"
#include "model/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>

namespace ProjectFile {

namespace {

const char kFormat[] = "bvx";

QStringList columnNames()
{
    QStringList names;
    for (int c = 0; c < ColumnCount; ++c)
        names << columnName(Column(c));
    return names;
}

// ---- writing ----

// Writes a JSON string literal for the text at P and returns the end. The
// escaping is that of Qt's own JSON writer: quotes, backslashes and control
// characters escaped, surrogate pairs as UTF-8, a lone surrogate and U+FEFF
// as a six-character escape, so every caption comes back
// exactly as it went out. P must have room for 2 + 6 * text.size() bytes.
// Written by hand: a whole JSON document per caption made saving a large
// program many times slower than writing its bytes.
char *putJsonString(char *p, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    auto escapeUnit = [&p](char16_t u) {
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[(u >> 12) & 0xF];
        *p++ = hex[(u >> 8) & 0xF];
        *p++ = hex[(u >> 4) & 0xF];
        *p++ = hex[u & 0xF];
    };
    *p++ = '"';
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = src + text.size();
    while (src != end) {
        const char16_t u = *src++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *p++ = char(u);
                continue;
            }
            switch (u) {
            case '"': *p++ = '\\'; *p++ = '"'; break;
            case '\\': *p++ = '\\'; *p++ = '\\'; break;
            case 0x08: *p++ = '\\'; *p++ = 'b'; break;
            case 0x0C: *p++ = '\\'; *p++ = 'f'; break;
            case 0x0A: *p++ = '\\'; *p++ = 'n'; break;
            case 0x0D: *p++ = '\\'; *p++ = 'r'; break;
            case 0x09: *p++ = '\\'; *p++ = 't'; break;
            default: escapeUnit(u); break;
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u == 0xFEFF) {
            // Qt's reader takes a raw U+FEFF at the start of a string for a
            // byte-order mark and drops it; escaped, it comes back.
            escapeUnit(u);
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && src != end && QChar::isLowSurrogate(*src)) {
            const char32_t cp = QChar::surrogateToUcs4(u, *src++);
            *p++ = char(0xF0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
            *p++ = char(0x80 | (cp & 0x3F));
        } else {
            escapeUnit(u);
        }
    }
    *p++ = '"';
    return p;
}

QByteArray jsonString(const QString &text)
{
    QByteArray out(2 + 6 * text.size(), Qt::Uninitialized);
    out.truncate(putJsonString(out.data(), text) - out.constData());
    return out;
}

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

// The rows' lines, written in place into one buffer that grows by
// doubling, so that a row costs no allocation of its own.
class RowWriter
{
public:
    explicit RowWriter(QByteArray &out) : m_out(out), m_used(out.size()) {}
    ~RowWriter() { m_out.truncate(m_used); }

    void row(const ProgramRow &r, const char *separator)
    {
        char *p = room(96 + 6 * r.CmdCaption.size()); // "  [", six numbers, the text, separators
        p = putText(p, "  [");
        p = putInt(p, r.CmdID);
        p = putText(p, ", ");
        p = putInt(p, r.ObjectID);
        p = putText(p, ", ");
        p = putJsonString(p, r.CmdCaption);
        p = putText(p, ", ");
        p = r.CmdColor ? putInt(p, *r.CmdColor) : putText(p, "null");
        p = putText(p, ", ");
        p = putInt(p, r.Value);
        p = putText(p, ", ");
        p = putInt(p, r.Value2);
        p = putText(p, ", ");
        p = putInt(p, r.Value3);
        p = putText(p, "]");
        *p++ = separator[0];
        if (separator[1])
            *p++ = separator[1];
        m_used = p - m_out.constData();
    }

private:
    char *room(qsizetype bytes)
    {
        if (m_out.size() - m_used < bytes)
            m_out.resize(qMax(2 * m_out.size(), m_used + bytes));
        return m_out.data() + m_used;
    }

    QByteArray &m_out;
    qsizetype m_used;
};

// ---- reading ----

QString quoted(const QString &s) { return QStringLiteral("\u201C%1\u201D").arg(s); }

// What a value in the file is, for a message: short and recognisable.
QString describe(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', 15);
    case QJsonValue::String: {
        const QString s = v.toString();
        return QStringLiteral("文本") + quoted(s.size() > 20 ? s.left(20) + QStringLiteral("…") : s);
    }
    case QJsonValue::Array:
        return QStringLiteral("含 %1 项的数组").arg(v.toArray().size());
    case QJsonValue::Object: return QStringLiteral("一个对象");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("空");
}

QString parseErrorText(QJsonParseError::ParseError e)
{
    switch (e) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("对象没有结束");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("缺少冒号");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("数组没有结束");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("缺少逗号");
    case QJsonParseError::IllegalValue: return QStringLiteral("无效的值");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("文件在数字处意外结束");
    case QJsonParseError::IllegalNumber: return QStringLiteral("无效的数字");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("无效的转义序列");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("含有不是 UTF-8 的文字");
    case QJsonParseError::UnterminatedString: return QStringLiteral("字符串没有结束");
    case QJsonParseError::MissingObject: return QStringLiteral("缺少对象");
    case QJsonParseError::DeepNesting: return QStringLiteral("嵌套层数过多");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("内容过大");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("结尾有多余的内容");
    case QJsonParseError::NoError: break;
    }
    return QStringLiteral("格式错误");
}

// The line of the file (counted from 1) that holds byte OFFSET.
int lineAt(const QByteArray &bytes, int offset)
{
    const qsizetype end = qBound(qsizetype(0), qsizetype(offset), bytes.size());
    return 1 + int(QByteArrayView(bytes.constData(), end).count('\n'));
}

bool isBlank(const QByteArray &bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// A JSON number that is a whole number within signed 32 bits. The parser
// keeps numbers as doubles, which hold every such value exactly, so 1.5,
// 1e10 and 2147483648 are told apart from 2147483647 here.
// Takes a value or, on the rows' hot path, a reference into its array.
template <class Value> bool toInt32(const Value &v, qint32 &out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d
        || d < double(std::numeric_limits<qint32>::min())
        || d > double(std::numeric_limits<qint32>::max()))
        return false;
    out = qint32(d);
    return true;
}

// ---- numbers as written ----

// A number the parser took as a whole number may have been written with a
// fraction or an exponent ("1.0000000000000001" reads as 1); such a cell is
// refused, and the message shows the number as the file has it.
struct WrittenCell
{
    const JsonNumbers::WrittenNumber *number = nullptr; // in this row, or none

    bool refuses(Column c) const { return number && number->cell == int(c); }
    QString shown(Column c, const QJsonValue &parsed) const
    {
        if (!refuses(c))
            return describe(parsed);
        const QString text = QString::fromLatin1(number->text);
        return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
    }
};

const QString kIntRange = QStringLiteral("-2147483648 到 2147483647 之间的整数");

QString rowError(int rowNumber, const QString &what)
{
    return QStringLiteral("第%1行%2").arg(rowNumber).arg(what);
}

// Cells are read through references into their array rather than copied
// out one by one: a large program opens noticeably faster.
// `where` names what holds the rows in a message: the file, or the clipboard.
ProgramRow readRow(QJsonValueConstRef value, int rowNumber, WrittenCell written,
                   const QString &where = QStringLiteral("文件"))
{
    const QJsonArray cells = value.isArray() ? value.toArray() : QJsonArray();
    if (!value.isArray() || cells.size() != ColumnCount)
        throw AppError(rowError(rowNumber, QStringLiteral("应为含 %1 列的数组，文件中是 %2")
                                               .arg(ColumnCount)
                                               .arg(describe(value))));
    const auto cell = [&cells](Column c) { return cells.constBegin()[int(c)]; };

    auto integer = [&](Column c) {
        qint32 v = 0;
        if (!toInt32(cell(c), v) || written.refuses(c))
            throw AppError(rowError(rowNumber, QStringLiteral("的 %1 应为 %2，%4中是 %3")
                                                   .arg(columnName(c), kIntRange,
                                                        written.shown(c, cell(c)), where)));
        return v;
    };

    ProgramRow row;
    row.CmdID = integer(Column::CmdID);
    row.ObjectID = integer(Column::ObjectID);

    const QJsonValueConstRef caption = cell(Column::CmdCaption);
    if (!caption.isString())
        throw AppError(rowError(rowNumber, QStringLiteral("的 CmdCaption 应为文本，%2中是 %1")
                                               .arg(describe(caption), where)));
    row.CmdCaption = caption.toString();

    const QJsonValueConstRef color = cell(Column::CmdColor);
    if (!color.isNull()) {
        qint32 v = 0;
        if (!toInt32(color, v) || written.refuses(Column::CmdColor))
            throw AppError(rowError(rowNumber, QStringLiteral("的 CmdColor 应为 null 或 %1，%3中是 %2")
                                                   .arg(kIntRange, written.shown(Column::CmdColor, color), where)));
        row.CmdColor = v;
    }

    row.Value = integer(Column::Value);
    row.Value2 = integer(Column::Value2);
    row.Value3 = integer(Column::Value3);
    return row;
}

} // namespace

namespace {

template <class RowAt>
QByteArray writeRows(qsizetype count, RowAt rowAt)
{
    QByteArray columns;
    for (const QString &name : columnNames())
        columns += (columns.isEmpty() ? "" : ", ") + jsonString(name);

    QByteArray out;
    out.reserve(160 + count * 96);
    out += "{\"format\": " + jsonString(QString::fromLatin1(kFormat))
        + ", \"version\": " + QByteArray::number(Version) + ",\n";
    out += " \"columns\": [" + columns + "],\n";
    if (count == 0) {
        out += " \"rows\": []}\n";
        return out;
    }
    out += " \"rows\": [\n";
    {
        RowWriter lines(out);
        for (qsizetype i = 0; i < count; ++i)
            lines.row(rowAt(i), (i + 1 < count) ? ",\n" : "\n");
    }
    out += " ]}\n";
    return out;
}

} // namespace

QByteArray write(const QList<ProgramRow> &rows)
{
    return writeRows(rows.size(), [&](qsizetype i) -> const ProgramRow & { return rows.at(i); });
}

QByteArray writeTable(const ProgramTable &table)
{
    return writeRows(table.RecordCount(),
                     [&](qsizetype i) -> const ProgramRow & { return table.row(int(i)); });
}

ProgramRow readRowText(QByteArrayView rowJson, int rowNumber, const QString &where)
{
    const QByteArray doc = "{\"rows\": [" + rowJson.toByteArray() + "]}";
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(doc, &parseError);
    const QJsonArray rows = parsed.object().value(QLatin1String("rows")).toArray();
    if (parseError.error != QJsonParseError::NoError || rows.size() != 1)
        throw AppError(rowError(rowNumber, QStringLiteral("不是一行指令（%1）")
                                               .arg(parseErrorText(parseError.error))));
    const JsonNumbers::Findings written = JsonNumbers::scan(doc);
    const std::optional<JsonNumbers::WrittenNumber> &flagged = written.firstNonInteger;
    return readRow(*rows.constBegin(), rowNumber, WrittenCell{flagged ? &*flagged : nullptr}, where);
}

QList<ProgramRow> read(const QByteArray &bytes)
{
    if (isBlank(bytes))
        throw AppError(QStringLiteral("文件是空的"));

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw AppError(QStringLiteral("文件内容不是有效的 JSON（文件第%1行：%2）")
                           .arg(lineAt(bytes, parseError.offset))
                           .arg(parseErrorText(parseError.error)));
    if (!doc.isObject())
        throw AppError(QStringLiteral("文件内容不是工程文件的格式（最外层应为 JSON 对象）"));
    const QJsonObject top = doc.object();
    const JsonNumbers::Findings written = JsonNumbers::scan(bytes);

    const QJsonValue format = top.value(QLatin1String("format"));
    if (format.isUndefined())
        throw AppError(QStringLiteral("不是 Bralvix 工程文件（缺少 \"format\": \"bvx\"）"));
    if (format != QJsonValue(QLatin1String(kFormat)))
        throw AppError(QStringLiteral("不是 Bralvix 工程文件（\"format\" 是 %1，应为 \"bvx\"）")
                           .arg(describe(format)));

    const QJsonValue version = top.value(QLatin1String("version"));
    if (version.isUndefined())
        throw AppError(QStringLiteral("工程文件缺少版本号 \"version\""));
    qint32 versionNumber = 0;
    const bool versionWrittenAsInteger =
        written.versionText.isEmpty() || JsonNumbers::isIntegerText(written.versionText);
    if (!toInt32(version, versionNumber) || versionNumber != Version || !versionWrittenAsInteger)
        throw AppError(QStringLiteral("工程文件的版本 %1 不受支持，本程序只能读取版本 %2")
                           .arg(written.versionText.isEmpty() ? describe(version)
                                                              : QString::fromLatin1(written.versionText),
                                QString::number(Version)));

    const QStringList expected = columnNames();
    const QJsonValue columns = top.value(QLatin1String("columns"));
    if (!columns.isArray() || columns.toArray() != QJsonArray::fromStringList(expected))
        throw AppError(QStringLiteral("工程文件的 \"columns\" 应依次为 %1 这七列")
                           .arg(expected.join(QLatin1String(", "))));

    const QJsonValue rowsValue = top.value(QLatin1String("rows"));
    if (rowsValue.isUndefined())
        throw AppError(QStringLiteral("工程文件缺少行列表 \"rows\""));
    if (!rowsValue.isArray())
        throw AppError(QStringLiteral("工程文件的 \"rows\" 应为数组，文件中是 %1")
                           .arg(describe(rowsValue)));

    const QJsonArray rows = rowsValue.toArray();
    QList<ProgramRow> result;
    result.reserve(rows.size());
    const std::optional<JsonNumbers::WrittenNumber> &flagged = written.firstNonInteger;
    qsizetype i = 0;
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it, ++i)
        result.append(readRow(*it, int(i) + 1,
                              WrittenCell{flagged && flagged->row == i ? &*flagged : nullptr}));
    return result;
}

} // namespace ProjectFile
