#include "core/files/IniFile.h"

#include "core/files/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <type_traits>

namespace ini {
namespace {

// ---- how the file is encoded ----
//
// The file is kept in the encoding it came in, so that an editor that wrote
// it reads it back: UTF-8 (with or without a byte-order mark), UTF-16 in
// either byte order with its mark, or, when the bytes are not UTF-8, the
// 8-bit encoding of a Chinese system, GB18030. The lines are handled in
// their own code units (bytes, or UTF-16 units taken over without decoding),
// so every line the calculator does not write comes back unit for unit.

enum class Encoding { Utf8, Gb18030, Utf16LE, Utf16BE };

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

Encoding encodingOf(const QByteArray &content)
{
    if (content.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (content.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    if (content.startsWith(kUtf8Bom) || isUtf8(content))
        return Encoding::Utf8;
    return Encoding::Gb18030;
}

// GB18030 comes from the system's converters (ICU); where there is none, the
// system's own 8-bit code page, which on a Chinese Windows is its subset GBK.
QStringDecoder gbDecoder()
{
    QStringDecoder d("GB18030");
    return d.isValid() ? std::move(d) : QStringDecoder(QStringDecoder::System);
}
QStringEncoder gbEncoder()
{
    QStringEncoder e("GB18030");
    return e.isValid() ? std::move(e) : QStringEncoder(QStringEncoder::System);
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

QString singleLine(const QString &value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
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

Utf16Body utf16Units(const QByteArray &content, bool bigEndian)
{
    Utf16Body body;
    const qsizetype count = (content.size() - 2) / 2;
    body.units.resize(count);
    const uchar *src = reinterpret_cast<const uchar *>(content.constData()) + 2;
    for (qsizetype i = 0; i < count; ++i)
        body.units[i] = QChar(bigEndian ? qFromBigEndian<quint16>(src + 2 * i)
                                        : qFromLittleEndian<quint16>(src + 2 * i));
    body.oddByte = content.mid(2 + 2 * count);
    return body;
}

QByteArray utf16Bytes(const Utf16Body &body, bool bigEndian)
{
    QByteArray out(2 + 2 * body.units.size(), Qt::Uninitialized);
    uchar *dst = reinterpret_cast<uchar *>(out.data());
    dst[0] = bigEndian ? 0xFE : 0xFF;
    dst[1] = bigEndian ? 0xFF : 0xFE;
    for (qsizetype i = 0; i < body.units.size(); ++i) {
        const quint16 u = body.units.at(i).unicode();
        if (bigEndian)
            qToBigEndian(u, dst + 2 + 2 * i);
        else
            qToLittleEndian(u, dst + 2 + 2 * i);
    }
    return out + body.oddByte;
}

// How values turn into the file's units and back.
struct Codec
{
    Encoding encoding;
    QString decode(const QByteArray &v) const
    {
        if (encoding == Encoding::Gb18030)
            return gbDecoder()(v);
        return QString::fromUtf8(v);
    }
    QString decode(const QString &v) const { return v; }
    void encode(const QString &v, QByteArray *out) const
    {
        *out = encoding == Encoding::Gb18030 ? QByteArray(gbEncoder()(v)) : v.toUtf8();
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

    QList<Line<Text>> appended;
    for (const auto &entry : entries) {
        const Line<Text> written{units(entry.first + QLatin1Char('=') + singleLine(entry.second)), eol};
        bool found = false;
        for (qsizetype i = span.header + 1; i < span.end && !found; ++i) {
            QString key;
            Text value;
            if (keyLine(lines[i].text, &key, &value) && sameName(key, entry.first)) {
                lines[i].text = written.text;
                found = true;
            }
        }
        if (!found)
            appended.append(written);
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
    const Encoding encoding = encodingOf(content);
    const Codec codec{encoding};
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return readLines(utf16Units(content, encoding == Encoding::Utf16BE).units, section, codec);
    case Encoding::Utf8:
        return readLines(content.startsWith(kUtf8Bom) ? content.mid(kUtf8Bom.size()) : content,
                         section, codec);
    case Encoding::Gb18030:
        break;
    }
    return readLines(content, section, codec);
}

QByteArray updateSection(const QByteArray &content, const QString &section, const Entries &entries)
{
    const Encoding encoding = encodingOf(content);
    const Codec codec{encoding};
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool big = encoding == Encoding::Utf16BE;
        Utf16Body body = utf16Units(content, big);
        body.units = updateLines(body.units, section, entries, codec);
        return utf16Bytes(body, big);
    }
    case Encoding::Utf8:
        if (content.startsWith(kUtf8Bom))
            return kUtf8Bom + updateLines(content.mid(kUtf8Bom.size()), section, entries, codec);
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
    return updateLines(content, section, entries, codec);
}

QHash<QString, QString> readFileSection(const QString &path, const QString &section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readSection(file.readAll(), section);
}

bool writeFileSection(const QString &path, const QString &section, const Entries &entries,
                      QString *reason)
{
    QByteArray content;
    if (QFileInfo(path).isDir()) {
        *reason = QStringLiteral("这是一个文件夹，不是设置文件");
        return false;
    }
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        if (!existing.open(QIODevice::ReadOnly)) {
            *reason = existing.errorString();
            return false;
        }
        content = existing.readAll();
        if (existing.error() != QFileDevice::NoError) {
            *reason = existing.errorString();
            return false;
        }
    }
    // Never rewritten in place: a failure at any step leaves the old file.
    if (const auto failure = safesave::replaceFile(path, updateSection(content, section, entries))) {
        *reason = failure->reason;
        return false;
    }
    return true;
}

} // namespace ini
