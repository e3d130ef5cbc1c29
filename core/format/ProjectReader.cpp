#include "core/format/ProjectFile.h"

#include "core/format/JsonText.h"
#include "core/format/LaterKeys.h"
#include "core/format/MachineFormat.h"
#include "core/format/PlainFile.h"
#include "core/record/AppError.h"
#include "core/table/ParallelParts.h"

// The parser's development checks (on wherever the compiler does not
// optimise) assert on input the reader refuses in its own words, such as
// nesting beyond its limit: they stay off in every build.
#define SIMDJSON_DEVELOPMENT_CHECKS 0
#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

// The reader goes once through the file with simdjson's On-Demand parser,
// which keeps no tree: memory stays close to the file plus the rows made,
// and the time is linear in the file whatever it holds. The parser checks
// the structure and the UTF-8; numbers are judged by their text as written,
// and strings' escapes by our own strict decoder (jsontext).
//
// Every key, also one this version does not know, and every value is walked
// to its end, so a file is refused for any fault of its JSON. What a later
// check would refuse (a bad "format", a bad row) is noted and the walk goes
// on: a fault of the JSON anywhere is reported first, then the checks of the
// top-level keys in a fixed order, then the first bad row in file order.

namespace ProjectFile {

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// Far beyond any project. The top-level object is the first level, and an
// array or object in it the second. Checked before the parser steps into
// a container, so that the parser, whose own limit is set above, never
// meets a deeper one.
constexpr int MaxDepth = 1024;

const QString &intRange()
{
    static const QString text = QStringLiteral("-2147483648 到 2147483647 之间的整数");
    return text;
}

QString quoted(const QString &s) { return QStringLiteral("\u201C%1\u201D").arg(s); }

QString numberShown(std::string_view text)
{
    return quotedPart(QString::fromLatin1(text.data(), qsizetype(text.size())), 40);
}

// A fault of the JSON, found at AT (or at the end when null).
struct JsonFault
{
    const char *at;
    QString what;
};

// A value as a message names it, made only where a message may need it.
struct Described
{
    QString text;
};

qsizetype lineBreaks(const char *p, const char *end)
{
    qsizetype count = 0;
    while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
        ++count;
        if (++p == end)
            break;
    }
    return count;
}

// A read stopped because the user no longer waits for it.
struct Cancelled
{
};

// The rows array could not be counted before its walk: its JSON is at
// fault somewhere, which a walk without the count names as usual.
struct RowsUncounted
{
};

// The shares of a read's progress: the parser's first pass over the whole
// file, the walk, then the captions.
constexpr std::pair<double, double> WalkShare{0.25, 0.9};

// Where a string literal stands in the file: the file is at most 1 GiB.
struct TextSpan
{
    quint32 offset;
    quint32 length;
};
static_assert(MaxBytes <= 0xFFFFFFFFLL, "offsets into the file fit 32 bits");

// What holds the rows a read takes, as its messages name it: a whole file,
// or one row from elsewhere that is checked as a file's row is.
struct Origin
{
    QString where = QStringLiteral("文件"); // "…，文件中是 …"
    int firstRow = 1;                      // the number the first row goes by
    bool wholeFile = true;
    // The cells came as text typed in cells (a spreadsheet's): a message
    // shows a text cell as typed, an empty one as empty, never as JSON.
    bool typedCells = false;
    std::optional<QByteArray> *machine = nullptr; // takes the machine part's text, if asked for
};

class Reader
{
public:
    Reader(const char *begin, const char *end, const Origin &origin, const Progress &progress,
           bool countRows)
        : m_begin(begin), m_end(end), m_origin(origin), m_progress(progress), m_countRows(countRows) {}

    // Checks the whole document and keeps its rows, the captions still as
    // places in the file; refuses the file on the first fault.
    void check(od::document &doc);
    // The rows checked, with their captions decoded. Called once the parser
    // is gone, so that its index of the file and the captions never take
    // their room at the same time.
    QList<ProgramRow> rows();

private:
    // ---- how far the walk got ----

    static constexpr int RowsPerTick = 4096;     // a power of two
    static constexpr qsizetype ItemsPerTick = 65536; // of any other array

    // Tells how far through the file the walk is; stops it when asked to.
    void tick()
    {
        if (!m_progress)
            return;
        const char *at = location();
        const double through = at ? double(at - m_begin) / double(m_end - m_begin) : 1.0;
        if (!m_progress(WalkShare.first + (WalkShare.second - WalkShare.first) * through))
            throw Cancelled{};
    }

    // ---- faults ----

    [[noreturn]] void fault(const char *at, const QString &what) { throw JsonFault{at, what}; }

    const char *location()
    {
        const char *at = nullptr;
        if (m_doc->current_location().get(at) != simdjson::SUCCESS)
            return nullptr; // at the end of the file
        return at;
    }

    // A parser error met while walking, in a container of kind CONTAINER
    // ('[' or '{', or 0 at a value's start).
    [[noreturn]] void parserFault(error_code e, char container)
    {
        if (e == simdjson::MEMALLOC)
            throw std::bad_alloc();
        const char *at = location();
        if (e == simdjson::DEPTH_ERROR)
            fault(at, QStringLiteral("嵌套层数过多"));
        const bool atEnd = at == nullptr || at >= m_end;
        if (container == '[')
            fault(at, atEnd ? QStringLiteral("数组没有结束") : QStringLiteral("缺少逗号或右方括号"));
        if (container == '{')
            fault(at, atEnd ? QStringLiteral("对象没有结束")
                            : QStringLiteral("缺少键名、冒号或逗号"));
        fault(at, atEnd ? QStringLiteral("文件意外结束") : QStringLiteral("无效的值"));
    }

    template <class T, class Result> T take(Result &&result, char container)
    {
        T value;
        if (const error_code e = std::forward<Result>(result).get(value))
            parserFault(e, container);
        return value;
    }

    // ---- any value, walked to its end ----

    // The value's text as the file has it, up to the next token.
    std::string_view token(od::value &v) { return jsontext::trimmedEnd(v.raw_json_token()); }

    // Checks V completely. DEPTH is the level V stands at when it is an
    // array or an object. With DESCRIBED, also says what V is for a message.
    void walk(od::value v, int depth, Described *described)
    {
        const od::json_type type = take<od::json_type>(v.type(), 0);
        if ((type == od::json_type::array || type == od::json_type::object) && depth > MaxDepth)
            fault(location(), QStringLiteral("嵌套层数过多"));
        switch (type) {
        case od::json_type::array: {
            od::array items = take<od::array>(v.get_array(), 0);
            qsizetype count = 0;
            for (auto item : items) {
                walk(take<od::value>(std::move(item), '['), depth + 1, nullptr);
                if ((++count & (ItemsPerTick - 1)) == 0)
                    tick();
            }
            if (described)
                described->text = QStringLiteral("含 %1 项的数组").arg(count);
            return;
        }
        case od::json_type::object: {
            od::object fields = take<od::object>(v.get_object(), 0);
            for (auto field : fields) {
                od::field f = take<od::field>(std::move(field), '{');
                key(f);
                walk(f.value(), depth + 1, nullptr);
            }
            if (described)
                described->text = QStringLiteral("一个对象");
            return;
        }
        case od::json_type::number: {
            const std::string_view text = number(v);
            if (described)
                described->text = numberShown(text);
            return;
        }
        case od::json_type::string:
            if (described)
                described->text = describedText(string(v));
            else if (!jsontext::isValidString(stringToken(v)))
                fault(location(), QStringLiteral("无效的转义序列"));
            return;
        case od::json_type::boolean:
        case od::json_type::null: {
            const std::string_view text = literal(v, type);
            if (described)
                described->text = QString::fromLatin1(text.data(), qsizetype(text.size()));
            return;
        }
        }
    }

    QString describedText(const QString &text) const
    {
        if (!m_origin.typedCells)
            return QStringLiteral("文本") + quoted(quotedPart(text, 20));
        return text.isEmpty() ? QStringLiteral("空单元格") : quoted(quotedPart(text, 20));
    }

    // Each scalar is taken from the parser, never left for it to skip: a
    // value skipped unread is passed over by counting brackets, without
    // checking the commas and colons around it.

    // A number's text as written, checked and taken.
    std::string_view number(od::value &v)
    {
        const std::string_view text = token(v);
        if (!jsontext::isNumber(text))
            fault(location(), QStringLiteral("无效的数字"));
        double value = 0;
        if (v.get_double().get(value) != simdjson::SUCCESS && !withinDouble(text))
            fault(location(), QStringLiteral("数字超出范围"));
        return text;
    }

    // The parser refuses an exponent of many digits whatever the number's
    // value: that value is judged again from the number with its exponent
    // written short. Rare, so a parser of its own does it.
    static bool withinDouble(std::string_view text)
    {
        const std::optional<std::string> shortForm = jsontext::withShortExponent(text);
        if (!shortForm)
            return false;
        const simdjson::padded_string padded(*shortForm);
        od::parser parser;
        od::document doc;
        double value = 0;
        return parser.iterate(padded).get(doc) == simdjson::SUCCESS
            && doc.get_double().get(value) == simdjson::SUCCESS;
    }

    // A string's text as written, quotes included, taken without decoding.
    std::string_view stringToken(od::value &v)
    {
        const std::string_view text = token(v);
        take<od::raw_json_string>(v.get_raw_json_string(), 0);
        return text;
    }

    QString string(od::value &v)
    {
        std::optional<QString> text = jsontext::decodeString(stringToken(v));
        if (!text)
            fault(location(), QStringLiteral("无效的转义序列"));
        return std::move(*text);
    }

    // true, false or null, exactly.
    std::string_view literal(od::value &v, od::json_type type)
    {
        const std::string_view text = token(v);
        bool sound = false;
        if (type == od::json_type::boolean) {
            bool value = false;
            sound = v.get_bool().get(value) == simdjson::SUCCESS;
        } else {
            bool isNull = false;
            sound = text == "null" && v.is_null().get(isNull) == simdjson::SUCCESS && isNull;
        }
        if (!sound)
            fault(location(), QStringLiteral("无效的值"));
        return text;
    }

    // A key's text, decoded. The parser has checked that its string ends.
    QString key(od::field &f)
    {
        const char *open = f.key().raw() - 1; // the opening quote
        const char *p = open + 1;
        while (*p != '"')
            p += (*p == '\\') ? 2 : 1;
        std::optional<QString> text = jsontext::decodeString(std::string_view(open, size_t(p + 1 - open)));
        if (!text)
            fault(open, QStringLiteral("无效的转义序列"));
        return std::move(*text);
    }

    // ---- the keys this version knows ----

    // The machine part walked like any value, and its text as the file has it.
    QByteArray machinePartText(od::value v)
    {
        const char *from = token(v).data();
        walk(v, 2, nullptr);
        const char *to = location();
        const std::string_view text = jsontext::trimmedEnd(std::string_view(from, size_t((to ? to : m_end) - from)));
        return QByteArray(text.data(), qsizetype(text.size()));
    }

    struct Checked
    {
        bool present = false;
        bool sound = false;
        QString shown; // what the file holds, for the message
    };

    // A header value of the type it should have is judged by JUDGE, which
    // says whether it is sound and how a message shows it; a value of any
    // other type is described as it stands.
    template <class Judge> Checked readHeader(od::value v, od::json_type expected, Judge judge)
    {
        Checked checked{true, false, QString()};
        if (take<od::json_type>(v.type(), 0) == expected) {
            judge(v, checked);
            return checked;
        }
        Described d;
        walk(v, 2, &d);
        checked.shown = d.text;
        return checked;
    }

    void readFormat(od::value v)
    {
        m_format = readHeader(v, od::json_type::string, [this](od::value s, Checked &checked) {
            const QString text = string(s);
            checked.sound = text == QLatin1String(Format);
            checked.shown = QStringLiteral("文本") + quoted(quotedPart(text, 20));
        });
    }

    void readVersion(od::value v)
    {
        m_version = readHeader(v, od::json_type::number, [this](od::value n, Checked &checked) {
            const std::string_view text = number(n);
            std::int32_t value = 0;
            checked.sound = jsontext::readIntegerCell(text, value) == jsontext::IntegerCell::Int32
                && value == Version;
            checked.shown = numberShown(text);
        });
    }

    void readColumns(od::value v)
    {
        m_columns = {true, false, QString()};
        if (take<od::json_type>(v.type(), 0) != od::json_type::array) {
            walk(v, 2, nullptr);
            return;
        }
        const QStringList expected = columnNames();
        bool sound = true;
        qsizetype i = 0;
        for (auto item : take<od::array>(v.get_array(), 0)) {
            od::value cell = take<od::value>(std::move(item), '[');
            if (take<od::json_type>(cell.type(), 0) == od::json_type::string) {
                const QString name = string(cell); // taken even when the list is already wrong
                sound = sound && i < expected.size() && name == expected.at(i);
            } else {
                walk(cell, 3, nullptr);
                sound = false;
            }
            ++i;
        }
        m_columns.sound = sound && i == expected.size();
    }

    void readRows(od::value v)
    {
        m_rows = {true, false, QString()};
        m_rowError.reset();
        m_result.clear();
        m_result.squeeze();
        m_captionTokens.clear();
        if (take<od::json_type>(v.type(), 0) != od::json_type::array) {
            Described d;
            walk(v, 2, &d);
            m_rows.shown = d.text;
            return;
        }
        m_rows.sound = true;
        od::array items = take<od::array>(v.get_array(), 0);
        // The list is made for exactly the rows the array holds, counted on
        // the parser's index: a guess from the file's size or its lines
        // could ask for far more than a file of blank lines needs (and on
        // Windows memory is committed when it is reserved).
        if (m_countRows) {
            std::size_t count = 0;
            if (items.count_elements().get(count) != simdjson::SUCCESS)
                throw RowsUncounted{}; // the parser stopped there: walk again, uncounted
            m_result.reserve(qsizetype(count));
            m_captionTokens.reserve(count);
        }
        int rowNumber = m_origin.firstRow - 1;
        for (auto item : items) {
            ++rowNumber;
            if ((rowNumber & (RowsPerTick - 1)) == 0)
                tick();
            od::value row = take<od::value>(std::move(item), '[');
            if (m_rowError)
                walk(row, 3, nullptr);
            else
                readRow(row, rowNumber);
        }
        if (m_rowError)
            m_result.clear();
    }

    QString rowError(int rowNumber, const QString &what)
    {
        return QStringLiteral("第%1行%2").arg(rowNumber).arg(what);
    }

    void readRow(od::value v, int rowNumber)
    {
        if (take<od::json_type>(v.type(), 0) != od::json_type::array) {
            Described d;
            walk(v, 3, &d);
            m_rowError = rowError(rowNumber, QStringLiteral("应为含 %1 列的数组，%3中是 %2")
                                                 .arg(ColumnCount).arg(d.text, m_origin.where));
            return;
        }
        ProgramRow row;
        std::optional<QString> cellError; // the first bad cell, if the row has seven
        int count = 0;
        for (auto item : take<od::array>(v.get_array(), 0)) {
            od::value cell = take<od::value>(std::move(item), '[');
            if (count < ColumnCount && !cellError)
                cellError = readCell(cell, Column(count), row, rowNumber);
            else
                walk(cell, 4, nullptr);
            ++count;
        }
        if (count != ColumnCount)
            m_rowError = rowError(rowNumber, QStringLiteral("应为含 %1 列的数组，%3中是 含 %2 项的数组")
                                                 .arg(ColumnCount).arg(count).arg(m_origin.where));
        else if (cellError)
            m_rowError = cellError;
        else
            m_result.append(std::move(row));
        if (m_captionTokens.size() > size_t(m_result.size()))
            m_captionTokens.pop_back(); // the caption of a row that was refused
    }

    static qint32 *integerCell(ProgramRow &row, Column c)
    {
        switch (c) {
        case Column::CmdID: return &row.CmdID;
        case Column::ObjectID: return &row.ObjectID;
        case Column::Value: return &row.Value;
        case Column::Value2: return &row.Value2;
        default: break;
        }
        return &row.Value3;
    }

    // Fills one cell of ROW; the refusal when the cell is not sound.
    std::optional<QString> readCell(od::value &v, Column c, ProgramRow &row, int rowNumber)
    {
        const od::json_type type = take<od::json_type>(v.type(), 0);
        if (c == Column::CmdCaption) {
            if (type == od::json_type::string) {
                // Checked now, decoded once the whole file is (decodeCaptions).
                const std::string_view text = stringToken(v);
                if (!jsontext::isValidString(text))
                    fault(location(), QStringLiteral("无效的转义序列"));
                m_captionTokens.push_back({quint32(text.data() - m_begin), quint32(text.size())});
                return std::nullopt;
            }
            Described d;
            walk(v, 4, &d);
            return rowError(rowNumber, QStringLiteral("的 CmdCaption 应为文本，%2中是 %1").arg(d.text, m_origin.where));
        }
        if (c == Column::CmdColor && type == od::json_type::null) {
            literal(v, type);
            return std::nullopt;
        }

        Described d;
        if (type == od::json_type::number) {
            const std::string_view text = token(v);
            std::int32_t value = 0;
            switch (jsontext::readIntegerCell(text, value)) {
            case jsontext::IntegerCell::Int32:
                take<std::int64_t>(v.get_int64(), 0); // taken; the value is ours already
                if (c == Column::CmdColor)
                    row.CmdColor = value;
                else
                    *integerCell(row, c) = value;
                return std::nullopt;
            case jsontext::IntegerCell::NotANumber:
                fault(location(), QStringLiteral("无效的数字"));
            case jsontext::IntegerCell::OtherNumber:
                break;
            }
            d.text = numberShown(number(v));
        } else {
            walk(v, 4, &d);
        }
        if (c == Column::CmdColor)
            return rowError(rowNumber, (m_origin.typedCells ? QStringLiteral("的 CmdColor 应为空或 %1，%3中是 %2")
                                                            : QStringLiteral("的 CmdColor 应为 null 或 %1，%3中是 %2"))
                                           .arg(intRange(), d.text, m_origin.where));
        return rowError(rowNumber, QStringLiteral("的 %1 应为 %2，%4中是 %3")
                                       .arg(columnName(c), intRange(), d.text, m_origin.where));
    }

    const char *m_begin;
    const char *m_end;
    const Origin &m_origin;
    const Progress &m_progress;
    const bool m_countRows;
    od::document *m_doc = nullptr;

    Checked m_format, m_version, m_columns, m_rows;
    std::optional<QString> m_rowError;
    QList<ProgramRow> m_result;
    std::vector<TextSpan> m_captionTokens; // of the rows in m_result, in order
};

// The captions of ROWS from their checked string literals, in parts side by
// side on a large program: turning UTF-8 into the table's text is a good
// share of an open's time, and each row is its own.
void decodeCaptions(QList<ProgramRow> &rows, const char *begin, const std::vector<TextSpan> &tokens)
{
    ProgramRow *const first = rows.data(); // detached once, here, before the parts start
    inParts(rows.size(), 50000, [first, begin, &tokens](qsizetype, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const TextSpan t = tokens[size_t(i)];
            first[i].CmdCaption = *jsontext::decodeString(std::string_view(begin + t.offset, t.length));
        }
    });
}

void Reader::check(od::document &doc)
{
    m_doc = &doc;
    const od::json_type type = take<od::json_type>(doc.type(), 0);
    if (type != od::json_type::object) {
        if (type == od::json_type::array) {
            walk(take<od::value>(doc.get_value(), 0), 1, nullptr);
            if (const char *rest = location())
                fault(rest, QStringLiteral("结尾有多余的内容"));
        } else {
            // A lone number, text or literal: its token, then nothing but white space.
            const std::string_view text = jsontext::trimmedEnd(take<std::string_view>(doc.raw_json_token(), 0));
            const bool sound = type == od::json_type::number   ? jsontext::isNumber(text)
                             : type == od::json_type::string ? jsontext::isValidString(text)
                             : text == "true" || text == "false" || text == "null";
            if (!sound)
                fault(text.data(), QStringLiteral("无效的值"));
            for (const char *p = text.data() + text.size(); p < m_end; ++p)
                if (!jsontext::isSpace(*p))
                    fault(p, QStringLiteral("结尾有多余的内容"));
        }
        throw AppError(QStringLiteral("文件内容不是工程文件的格式（最外层应为 JSON 对象）"));
    }

    for (auto entry : take<od::object>(doc.get_object(), 0)) {
        od::field field = take<od::field>(std::move(entry), '{');
        const QString name = key(field);
        od::value value = field.value();
        if (name == QLatin1String("format"))
            readFormat(value);
        else if (name == QLatin1String("version"))
            readVersion(value);
        else if (name == QLatin1String("columns"))
            readColumns(value);
        else if (name == QLatin1String("rows"))
            readRows(value);
        else if (name == QLatin1String(MachineKey) && m_origin.machine)
            *m_origin.machine = machinePartText(value); // judged once the rows are (MachineFormat)
        else
            walk(value, 2, nullptr); // a key of a later version: checked, then passed over
    }
    if (const char *rest = location())
        fault(rest, QStringLiteral("结尾有多余的内容"));

    if (!m_format.present)
        throw AppError(QStringLiteral("不是 Bralvix 工程文件（缺少 \"format\": \"bvx\"）"));
    if (!m_format.sound)
        throw AppError(QStringLiteral("不是 Bralvix 工程文件（\"format\" 是 %1，应为 \"bvx\"）")
                           .arg(m_format.shown));
    if (!m_version.present)
        throw AppError(QStringLiteral("工程文件缺少版本号 \"version\""));
    if (!m_version.sound)
        throw AppError(QStringLiteral("工程文件的版本 %1 不受支持，本程序只能读取版本 %2")
                           .arg(m_version.shown, QString::number(Version)));
    if (!m_columns.sound)
        throw AppError(QStringLiteral("工程文件的 \"columns\" 应依次为 %1 这七列")
                           .arg(columnNames().join(QLatin1String(", "))));
    if (!m_rows.present)
        throw AppError(QStringLiteral("工程文件缺少行列表 \"rows\""));
    if (!m_rows.sound)
        throw AppError(QStringLiteral("工程文件的 \"rows\" 应为数组，文件中是 %1").arg(m_rows.shown));
    if (m_rowError)
        throw AppError(*m_rowError);
    m_doc = nullptr;
}

QList<ProgramRow> Reader::rows()
{
    decodeCaptions(m_result, m_begin, m_captionTokens);
    return std::move(m_result);
}

bool isBlank(QByteArrayView bytes)
{
    for (char c : bytes)
        if (!jsontext::isSpace(c))
            return false;
    return true;
}

// What the parser found before the walk began, and where it was.
JsonFault firstPassFault(error_code e, std::string_view bytes)
{
    const char *begin = bytes.data();
    auto at = [begin](std::int64_t offset) { return offset < 0 ? nullptr : begin + offset; };
    switch (e) {
    case simdjson::UTF8_ERROR:
        return {at(jsontext::firstNonUtf8(bytes)), QStringLiteral("含有不是 UTF-8 的文字")};
    case simdjson::UNESCAPED_CHARS:
        return {at(jsontext::firstStringFault(bytes)), QStringLiteral("字符串中含有未转义的控制字符")};
    case simdjson::UNCLOSED_STRING:
        return {at(jsontext::firstStringFault(bytes)), QStringLiteral("字符串没有结束")};
    case simdjson::DEPTH_ERROR:
        return {nullptr, QStringLiteral("嵌套层数过多")};
    default:
        break;
    }
    return {nullptr, QStringLiteral("格式错误")};
}

QList<ProgramRow> readWhole(std::string_view json, qsizetype capacity, const Origin &origin,
                            const Progress &progress, bool countRows)
{
    const char *const begin = json.data();
    Reader reader(begin, begin + json.size(), origin, progress, countRows);
    {
        od::parser parser;
        od::document doc;
        // The parser's limit lies above ours, so that ours is met first.
        error_code e = parser.allocate(json.size(), MaxDepth + 2);
        if (!e)
            e = parser.iterate(simdjson::padded_string_view(begin, json.size(), size_t(capacity))).get(doc);
        if (e == simdjson::MEMALLOC)
            throw std::bad_alloc();
        if (e)
            throw firstPassFault(e, json);
        if (progress && !progress(WalkShare.first))
            throw Cancelled{};
        reader.check(doc);
    }
    if (progress && !progress(WalkShare.second))
        throw Cancelled{};
    return reader.rows();
}

QList<ProgramRow> readPadded(const char *data, qsizetype size, qsizetype capacity,
                             const Origin &origin = Origin(), const Progress &progress = Progress())
{
    const QByteArrayView all(data, size);
    const char *begin = data;
    // A UTF-8 byte-order mark at the start is passed over.
    if (all.startsWith("\xEF\xBB\xBF")) {
        begin += 3;
        capacity -= 3;
    }
    const char *const end = data + size;
    const std::string_view json(begin, size_t(end - begin));
    try {
        // Most files are plain: read in one pass of their own. Any other
        // file is read from its start again, its progress not going back.
        bool cancelled = false;
        double told = 0;
        const Progress plainProgress = [&progress, &told](double done) {
            told = done;
            return progress(done);
        };
        const Progress onward = [&progress, &told](double done) { return progress(std::max(done, told)); };
        if (std::optional<QList<ProgramRow>> plain =
                plainfile::read(json, progress ? plainProgress : Progress(), 0, 1, cancelled))
            return std::move(*plain);
        if (cancelled)
            throw Cancelled{};
        for (const bool countRows : {true, false}) {
            try {
                return readWhole(json, capacity, origin, progress ? onward : Progress(), countRows);
            } catch (const RowsUncounted &) {
            }
        }
        throw std::logic_error("a walk without the count never asks for one");
    } catch (const JsonFault &f) {
        if (!origin.wholeFile)
            throw AppError(QStringLiteral("第%1行不是一行指令（%2）").arg(origin.firstRow).arg(f.what));
        const char *at = f.at ? f.at : end;
        throw AppError(QStringLiteral("文件内容不是有效的 JSON（文件第%1行：%2）")
                           .arg(1 + lineBreaks(data, at))
                           .arg(f.what));
    }
}

// A file whose parser's index would outgrow the file, read with the values
// of the keys this version does not know left out (laterkeys): the rows if
// that read them, nothing when the whole file is to be read as it is (also
// for any fault, which that read then names in its usual words).
std::optional<QList<ProgramRow>> readWithoutLaterKeys(const QByteArray &bytes, const Progress &progress,
                                                      const Origin &origin)
{
    std::string_view json(bytes.constData(), size_t(bytes.size()));
    if (QByteArrayView(bytes).startsWith("\xEF\xBB\xBF"))
        json.remove_prefix(3);
    if (!laterkeys::denseEnoughToSkim(json))
        return std::nullopt;
    constexpr double SkimShare = 0.5;
    bool cancelled = false;
    const std::optional<QByteArray> kept = laterkeys::withoutLaterKeys(json, progress, SkimShare, cancelled);
    if (cancelled)
        throw Cancelled{};
    if (!kept)
        return std::nullopt;
    const Progress rest = [&progress](double done) { return progress(SkimShare + (1 - SkimShare) * done); };
    try {
        return readPadded(kept->constData(), kept->size(), kept->capacity(), origin, progress ? rest : Progress());
    } catch (const AppError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QList<ProgramRow>> read(const QByteArray &bytes, const Progress &progress)
{
    std::optional<QByteArray> noMachine;
    return readWithMachineText(bytes, progress, noMachine);
}

std::optional<QList<ProgramRow>> readWithMachineText(const QByteArray &bytes, const Progress &progress,
                                                     std::optional<QByteArray> &machineText)
{
    Origin origin;
    origin.machine = &machineText;
    if (isBlank(bytes))
        throw AppError(QStringLiteral("文件是空的"));
    try {
        if (std::optional<QList<ProgramRow>> rows = readWithoutLaterKeys(bytes, progress, origin))
            return rows;
        machineText.reset(); // what a skim that gave up found
        if (bytes.capacity() - bytes.size() >= ReadPadding)
            return readPadded(bytes.constData(), bytes.size(), bytes.capacity(), origin, progress);
        QByteArray padded(bytes.size() + ReadPadding, Qt::Uninitialized);
        std::memcpy(padded.data(), bytes.constData(), size_t(bytes.size()));
        padded.truncate(bytes.size()); // keeps the room past the end
        return readPadded(padded.constData(), padded.size(), padded.capacity(), origin, progress);
    } catch (const Cancelled &) {
        return std::nullopt;
    }
}

QList<ProgramRow> read(const QByteArray &bytes) { return *read(bytes, Progress()); }

ProgramRow readRowText(QByteArrayView rowJson, int rowNumber, const QString &where)
{
    // The row as the only row of the file the editor writes for no rows, so
    // that it passes every check a file's row passes, and only those.
    static const QByteArray empty = write({});
    const qsizetype rowsAt = empty.lastIndexOf(']'); // the end of "rows": []
    QByteArray doc;
    doc.reserve(empty.size() + rowJson.size() + ReadPadding);
    doc.append(empty.constData(), rowsAt).append(rowJson);
    doc.append(empty.constData() + rowsAt, empty.size() - rowsAt);
    const QList<ProgramRow> rows =
        readPadded(doc.constData(), doc.size(), doc.capacity(), Origin{where, rowNumber, false, true});
    if (rows.size() != 1)
        throw AppError(QStringLiteral("第%1行不是一行指令").arg(rowNumber));
    return rows.first();
}

} // namespace ProjectFile
