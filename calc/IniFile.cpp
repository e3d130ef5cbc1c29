/*
 * Reads one section of an INI text into a hash, or changes keys in it while keeping the comments,
 * order and line endings of the other lines. Both directions strip the byte order mark, split the
 * text into lines and locate the section, then work inside that span. The file functions wrap this
 * with loading and saving. Section and key names match without regard to case, and only the first
 * section of a given name counts.
 */
#include "calc/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace ini {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");

struct Line
{
    QByteArray text; // without its line ending
    QByteArray end;  // "\r\n", "\n" or empty for a last line without one
};

// Joining text and end of the lines gives the body back byte for byte, which lets an update leave
// untouched lines alone. An empty body gives no lines.
QList<Line> splitLines(const QByteArray &body)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype nl = body.indexOf('\n', start);
        if (nl < 0) {
            lines.append({body.mid(start), QByteArray()});
            break;
        }
        const bool crlf = nl > start && body[nl - 1] == '\r';
        const qsizetype textEnd = crlf ? nl - 1 : nl;
        lines.append({body.mid(start, textEnd - start), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

bool isComment(const QByteArray &trimmed) { return trimmed.startsWith(';') || trimmed.startsWith('#'); }

// The section's name when the line is a section header.
bool sectionHeader(const QByteArray &text, QString *name)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return false;
    *name = QString::fromUtf8(t.mid(1, close - 1)).trimmed();
    return true;
}

// The key and value when the line is a key line.
bool keyLine(const QByteArray &text, QString *key, QByteArray *value)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || isComment(t))
        return false;
    const qsizetype eq = text.indexOf('=');
    // Rejects both a missing '=' and one in the first column. The value keeps its spaces: "Key =
    // 5" gives the key "Key" and the value " 5".
    if (eq <= 0)
        return false;
    *key = QString::fromUtf8(text.left(eq)).trimmed();
    if (key->isEmpty())
        return false;
    *value = text.mid(eq + 1);
    return true;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The mark is handed back so that a rewrite can restore it. Left in place, it would hide a header
// on the first line, which must begin with '['.
QByteArray stripBom(const QByteArray &content, QByteArray *bom)
{
    if (content.startsWith(kBom)) {
        *bom = kBom;
        return content.mid(kBom.size());
    }
    bom->clear();
    return content;
}

// Where the lines of one section stand: the header and the line after the
// section's last key (the header when it has no keys); -1 when absent.
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype afterLastKey = -1;
    qsizetype end = -1; // first line after the section
};

SectionSpan findSection(const QList<Line> &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionHeader(lines[i].text, &name)) {
            // Any next header ends the section, even one repeating its name.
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
        QByteArray value;
        // Blank lines and comments do not move this, so new keys land before the gap that precedes
        // the next section. For "[A]", "x=1", a blank line and "[B]", the header is 0,
        // afterLastKey 2 and end 3.
        if (span.header >= 0 && keyLine(lines[i].text, &key, &value))
            span.afterLastKey = i + 1;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

// A line break inside a value would be read back as a separate line, so each becomes a space. The
// pair is replaced first, or it would leave two spaces.
QByteArray singleLine(const QString &value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.toUtf8();
}

// The first ending found is used for new lines; a text without one gets the platform's.
QByteArray lineEndingOf(const QList<Line> &lines)
{
    for (const Line &l : lines)
        if (!l.end.isEmpty())
            return l.end;
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

} // namespace

QHash<QString, QString> readSection(const QByteArray &content, const QString &section)
{
    QByteArray bom;
    const QList<Line> lines = splitLines(stripBom(content, &bom));
    const SectionSpan span = findSection(lines, section);
    QHash<QString, QString> values;
    if (span.header < 0)
        return values;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        QString key;
        QByteArray value;
        // The first of duplicate keys wins. Keys are stored in lower case, so callers must look
        // them up that way.
        if (keyLine(lines[i].text, &key, &value) && !values.contains(key.toLower()))
            values.insert(key.toLower(), QString::fromUtf8(value));
    }
    return values;
}

QByteArray updateSection(const QByteArray &content, const QString &section, const Entries &entries)
{
    QByteArray bom;
    QList<Line> lines = splitLines(stripBom(content, &bom));
    const QByteArray eol = lineEndingOf(lines);
    SectionSpan span = findSection(lines, section);
    if (span.header < 0) {
        // Without an ending here, the new header would be glued to the last line.
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        lines.append({'[' + section.toUtf8() + ']', eol});
        span.header = lines.size() - 1;
        span.afterLastKey = span.end = lines.size();
    }

    QList<Line> appended;
    for (const auto &entry : entries) {
        const Line written{entry.first.toUtf8() + '=' + singleLine(entry.second), eol};
        bool found = false;
        // Stops at the first match, the same line readSection takes its value from. Missing keys
        // are collected rather than inserted here, which keeps the span's indices valid.
        for (qsizetype i = span.header + 1; i < span.end && !found; ++i) {
            QString key;
            QByteArray value;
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

    QByteArray out = bom;
    for (const Line &l : lines)
        out += l.text + l.end;
    return out;
}

QHash<QString, QString> readFileSection(const QString &path, const QString &section)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an absent section.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readSection(file.readAll(), section);
}

bool writeFileSection(const QString &path, const QString &section, const Entries &entries,
                      QString *reason)
{
    QByteArray content;
    QFile existing(path);
    if (existing.exists()) {
        // A missing file counts as empty, but an unreadable one must stop the save, or the rewrite
        // would drop its other sections.
        if (!existing.open(QIODevice::ReadOnly)) {
            *reason = existing.errorString();
            return false;
        }
        content = existing.readAll();
        existing.close();
    }

    QSaveFile file(path);
    // A folder the user may not create files in can still hold a writable
    // settings file: then it is rewritten in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    const QByteArray out = updateSection(content, section, entries);
    // Outside the direct-write fallback, the old file is replaced only by commit, so a short write
    // leaves it intact.
    if (file.write(out) != out.size() || !file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace ini
