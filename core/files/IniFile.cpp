#include "core/files/IniFile.h"

#include "core/files/SafeSave.h"
#include "core/record/Gb18030Codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <optional>
#include <type_traits>

namespace ini {
namespace {

// ---- how the file is encoded ----
//
// The file is kept in the encoding it came in, so that an editor that wrote
// it reads it back: UTF-8 (with or without a byte-order mark), UTF-16 in
// either byte order with or without its mark, or, when the bytes are not
// UTF-8, the 8-bit encoding of a Chinese system, GB18030. The lines are
// handled in their own code units (bytes, or UTF-16 units taken over without
// decoding), so every line the calculator does not write comes back unit for
// unit. Bytes that are none of these (NULs that make no UTF-16 text) are no
// settings file this reader knows: it reads nothing from them and writes
// nothing into them.

enum class Encoding { Utf8, Gb18030, Utf16LE, Utf16BE, Unknown };

struct Form
{
    Encoding encoding;
    qsizetype markSize = 0; // bytes of the byte-order mark, kept as they were
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

// Text in an 8-bit encoding has no NUL byte; UTF-16 has one in the high
// byte of every ASCII character, and a settings file's names, '=' and line
// breaks are ASCII. Without a mark the byte order is the side where most
// NULs stand; bytes with fewer NULs there than one unit in four, with more
// than a quarter as many on the other side, or with a NUL unit, are no
// UTF-16 text.
std::optional<Encoding> unmarkedUtf16(const QByteArray &content)
{
    qsizetype nuls[2] = {0, 0}; // at even and at odd offsets
    for (qsizetype i = 0; i < content.size(); ++i)
        if (content.at(i) == '\0')
            ++nuls[i % 2];
    if (nuls[0] == 0 && nuls[1] == 0)
        return std::nullopt;
    const bool big = nuls[0] > nuls[1];
    const qsizetype high = nuls[big ? 0 : 1];
    const qsizetype low = nuls[big ? 1 : 0];
    if (4 * high < content.size() / 2 || 4 * low > high)
        return Encoding::Unknown;
    for (qsizetype i = 0; i + 1 < content.size(); i += 2)
        if (content.at(i) == '\0' && content.at(i + 1) == '\0')
            return Encoding::Unknown;
    return big ? Encoding::Utf16BE : Encoding::Utf16LE;
}

Form formOf(const QByteArray &content)
{
    if (content.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, 2};
    if (content.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, 2};
    if (content.startsWith(kUtf8Bom))
        return {Encoding::Utf8, kUtf8Bom.size()};
    if (const auto utf16 = unmarkedUtf16(content))
        return {*utf16, 0};
    return {isUtf8(content) ? Encoding::Utf8 : Encoding::Gb18030, 0};
}

// ---- lines, in bytes or in UTF-16 units ----

template <class Text> struct Line
{
    Text text; // without its line ending
    Text end;  // "\r\n", "\n" or empty for a last line without one
};

template <class Text> Text ascii(const char *s)
{
    if constexpr (std::is_same_v<Text, QString>)
        return QString::fromLatin1(s);
    else
        return QByteArray(s);
}

// One ASCII character as a unit of TEXT.
template <class Text> auto unit(char c)
{
    if constexpr (std::is_same_v<Text, QString>)
        return QChar(QLatin1Char(c));
    else
        return c;
}

template <class Text> QList<Line<Text>> splitLines(const Text &body)
{
    QList<Line<Text>> lines;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype nl = body.indexOf(unit<Text>('\n'), start);
        if (nl < 0) {
            lines.append({body.mid(start), Text()});
            break;
        }
        const bool crlf = nl > start && body[nl - 1] == unit<Text>('\r');
        const qsizetype textEnd = crlf ? nl - 1 : nl;
        lines.append({body.mid(start, textEnd - start), ascii<Text>(crlf ? "\r\n" : "\n")});
        start = nl + 1;
    }
    return lines;
}

// A name in the file, for comparing with ours. Names are ASCII in practice;
// in an 8-bit file any other byte only has to differ from ours.
QString nameText(const QByteArray &t) { return QString::fromLatin1(t); }
QString nameText(const QString &t) { return t; }

template <class Text> bool isComment(const Text &trimmed)
{
    return trimmed.startsWith(unit<Text>(';')) || trimmed.startsWith(unit<Text>('#'));
}

template <class Text> bool sectionHeader(const Text &text, QString *name)
{
    const Text t = text.trimmed();
    if (!t.startsWith(unit<Text>('[')))
        return false;
    const qsizetype close = t.indexOf(unit<Text>(']'));
    if (close < 0)
        return false;
    *name = nameText(t.mid(1, close - 1)).trimmed();
    return true;
}

template <class Text> bool keyLine(const Text &text, QString *key, Text *value)
{
    const Text t = text.trimmed();
    if (t.isEmpty() || isComment(t))
        return false;
    const qsizetype eq = text.indexOf(unit<Text>('='));
    if (eq <= 0)
        return false;
    *key = nameText(text.left(eq)).trimmed();
    if (key->isEmpty())
        return false;
    *value = text.mid(eq + 1);
    return true;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where the lines of one section stand: the header and the line after the
// section's last key (the header when it has no keys); -1 when absent.
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype afterLastKey = -1;
    qsizetype end = -1; // first line after the section
};

template <class Text> SectionSpan findSection(const QList<Line<Text>> &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionHeader(lines[i].text, &name)) {
            if (span.header >= 0) {
                span.end = i;
                return span;
            }
            if (sameName(name, section)) {
                span.header = i;
                span.afterLastKey = i + 1;
            }
            continue;
        }
        QString key;
        Text value;
        if (span.header >= 0 && keyLine(lines[i].text, &key, &value))
            span.afterLastKey = i + 1;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

// Only LF ends a line here, so a lone CR stays in the value; a CR before an
// LF, or at the value's end where the line break follows, would join it. A
// NUL would make the file no text.
QString singleLine(const QString &value)
{
    QString v = value;
    v.replace(QChar(0), QLatin1Char(' '));
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (v.endsWith(QLatin1Char('\r')))
        v.back() = QLatin1Char(' ');
    return v;
}

template <class Text> Text lineEndingOf(const QList<Line<Text>> &lines)
{
    for (const Line<Text> &l : lines)
        if (!l.end.isEmpty())
            return l.end;
#ifdef Q_OS_WIN
    return ascii<Text>("\r\n");
#else
    return ascii<Text>("\n");
#endif
}

// ---- the file as a whole: mark, body in its units, and back ----

struct Utf16Body
{
    QString units;
    QByteArray oddByte; // a last byte that makes no whole unit, kept as it was
};

Utf16Body utf16Units(const QByteArray &content, bool bigEndian, qsizetype markSize)
{
    Utf16Body body;
    const qsizetype count = (content.size() - markSize) / 2;
    body.units.resize(count);
    const uchar *src = reinterpret_cast<const uchar *>(content.constData()) + markSize;
    for (qsizetype i = 0; i < count; ++i)
        body.units[i] = QChar(bigEndian ? qFromBigEndian<quint16>(src + 2 * i)
                                        : qFromLittleEndian<quint16>(src + 2 * i));
    body.oddByte = content.mid(markSize + 2 * count);
    return body;
}

QByteArray utf16Bytes(const QByteArray &mark, const Utf16Body &body, bool bigEndian)
{
    QByteArray out(2 * body.units.size(), Qt::Uninitialized);
    uchar *dst = reinterpret_cast<uchar *>(out.data());
    for (qsizetype i = 0; i < body.units.size(); ++i) {
        const quint16 u = body.units.at(i).unicode();
        if (bigEndian)
            qToBigEndian(u, dst + 2 * i);
        else
            qToLittleEndian(u, dst + 2 * i);
    }
    return mark + out + body.oddByte;
}

// How values turn into the file's units and back.
struct Codec
{
    Encoding encoding;
    QString decode(const QByteArray &v) const
    {
        if (encoding == Encoding::Gb18030)
            return gb18030::decode(v); // our own: no character is lost to a code page
        return QString::fromUtf8(v);
    }
    QString decode(const QString &v) const { return v; }
    void encode(const QString &v, QByteArray *out) const
    {
        *out = encoding == Encoding::Gb18030 ? gb18030::encode(v) : v.toUtf8();
    }
    void encode(const QString &v, QString *out) const { *out = v; }
};

template <class Text>
QHash<QString, QString> readLines(const Text &body, const QString &section, const Codec &codec)
{
    const QList<Line<Text>> lines = splitLines(body);
    const SectionSpan span = findSection(lines, section);
    QHash<QString, QString> values;
    if (span.header < 0)
        return values;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        QString key;
        Text value;
        if (keyLine(lines[i].text, &key, &value) && !values.contains(key.toLower()))
            values.insert(key.toLower(), codec.decode(value));
    }
    return values;
}

template <class Text>
Text updateLines(const Text &body, const QString &section, const Entries &entries, const Codec &codec)
{
    QList<Line<Text>> lines = splitLines(body);
    const Text eol = lineEndingOf(lines);
    auto units = [&codec](const QString &s) {
        Text t;
        codec.encode(s, &t);
        return t;
    };
    SectionSpan span = findSection(lines, section);
    if (span.header < 0) {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        lines.append({units(QLatin1Char('[') + section + QLatin1Char(']')), eol});
        span.header = lines.size() - 1;
        span.afterLastKey = span.end = lines.size();
    }

    // A key's line keeps its name as written and the blanks around its '=';
    // when the value is the one it holds, the line stays as it is.
    QList<Line<Text>> appended;
    for (const auto &entry : entries) {
        bool found = false;
        for (qsizetype i = span.header + 1; i < span.end && !found; ++i) {
            QString key;
            Text value;
            if (keyLine(lines[i].text, &key, &value) && sameName(key, entry.first)) {
                if (codec.decode(value) != entry.second)
                    lines[i].text = lines[i].text.left(lines[i].text.size() - value.size())
                        + units(singleLine(entry.second));
                found = true;
            }
        }
        if (!found)
            appended.append({units(entry.first + QLatin1Char('=') + singleLine(entry.second)), eol});
    }
    if (!appended.isEmpty()) {
        const qsizetype at = span.afterLastKey;
        if (lines[at - 1].end.isEmpty())
            lines[at - 1].end = eol;
        for (qsizetype k = 0; k < appended.size(); ++k)
            lines.insert(at + k, appended[k]);
    }

    Text out;
    for (const Line<Text> &l : lines)
        out += l.text + l.end;
    return out;
}

} // namespace

QHash<QString, QString> readSection(const QByteArray &content, const QString &section)
{
    const Form form = formOf(content);
    const Codec codec{form.encoding};
    switch (form.encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return readLines(utf16Units(content, form.encoding == Encoding::Utf16BE, form.markSize).units,
                         section, codec);
    case Encoding::Unknown:
        return {};
    case Encoding::Utf8:
    case Encoding::Gb18030:
        break;
    }
    return readLines(content.mid(form.markSize), section, codec);
}

QByteArray updateSection(const QByteArray &content, const QString &section, const Entries &entries)
{
    const Form form = formOf(content);
    const Codec codec{form.encoding};
    const QByteArray mark = content.left(form.markSize);
    switch (form.encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool big = form.encoding == Encoding::Utf16BE;
        Utf16Body body = utf16Units(content, big, form.markSize);
        body.units = updateLines(body.units, section, entries, codec);
        return utf16Bytes(mark, body, big);
    }
    case Encoding::Unknown:
        return content;
    case Encoding::Utf8:
        break;
    case Encoding::Gb18030: {
        // When the bytes that were not UTF-8 stood in the lines written now,
        // the file reads as UTF-8 next time: then it is written as UTF-8.
        const QByteArray out = updateLines(content, section, entries, codec);
        if (isUtf8(out))
            return updateLines(content, section, entries, Codec{Encoding::Utf8});
        return out;
    }
    }
    return mark + updateLines(content.mid(form.markSize), section, entries, codec);
}

namespace {
QString tooLarge() { return QStringLiteral("文件大于 1 MiB，不是设置文件"); }
} // namespace

bool isKnownText(const QByteArray &content) { return formOf(content).encoding != Encoding::Unknown; }

QString unusableReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是设置文件");
    if (!info.isFile())
        return QStringLiteral("这不是普通文件（可能是管道或设备），不是设置文件");
    if (info.size() > MaxFileSize)
        return tooLarge();
    return QString();
}

namespace {

// The whole file, or nothing with the reason. A file that grew past the
// limit since it was looked at is read no further than the limit.
std::optional<QByteArray> readWhole(const QString &path, QString *reason)
{
    if (QString why = unusableReason(path); !why.isEmpty()) {
        *reason = why;
        return std::nullopt;
    }
    if (!QFileInfo::exists(path))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray content = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    if (content.size() > MaxFileSize) {
        *reason = tooLarge();
        return std::nullopt;
    }
    return content;
}

} // namespace

QHash<QString, QString> readFileSection(const QString &path, const QString &section)
{
    QString reason;
    const std::optional<QByteArray> content = readWhole(path, &reason);
    return content ? readSection(*content, section) : QHash<QString, QString>();
}

bool writeFileSection(const QString &path, const QString &section, const Entries &entries,
                      QString *reason)
{
    const std::optional<QByteArray> content = readWhole(path, reason);
    if (!content)
        return false;
    if (!isKnownText(*content)) {
        *reason = QStringLiteral("文件中有空字节，不是能识别的文本，未改动");
        return false;
    }
    // Never rewritten in place: a failure at any step leaves the old file.
    if (const auto failure = safesave::replaceFile(path, updateSection(*content, section, entries))) {
        *reason = failure->reason;
        return false;
    }
    return true;
}

} // namespace ini
