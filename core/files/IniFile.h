#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A small INI reader and updater that leaves a file as the user keeps it:
// it touches only the lines of the keys it writes, so other sections, keys,
// comments, blank lines, the line endings and a byte-order mark stay as they
// are, and a key's line keeps its name as written and the blanks around its
// '=' (and stays as it is while its value is unchanged). Only LF ends a
// line. Section and key names compare without regard to case; the first
// section of a name and the first line of a key count. Values stand exactly
// as written after the '='. The file's encoding is kept: UTF-8, GB18030 or
// UTF-16 with or without a byte-order mark; bytes that are none of these
// are neither read nor written.
namespace ini {

using Entries = QList<QPair<QString, QString>>; // key, value in writing order

// The keys of `section` in `content`, looked up by lower-case key name.
QHash<QString, QString> readSection(const QByteArray &content, const QString &section);

// `content` with each entry's key updated in place, or, when absent,
// appended after the section's last key in the order of `entries`. A missing
// section is added at the end. Line breaks and NULs in a value become spaces,
// and so does a CR at its end; a lone CR inside it stays. Content that is no
// known text comes back as it was.
QByteArray updateSection(const QByteArray &content, const QString &section, const Entries &entries);

// False for bytes in no encoding this reader knows (see above).
bool isKnownText(const QByteArray &content);

// No settings file is larger; a bigger one is not read.
constexpr qint64 MaxFileSize = 1024 * 1024;

// Why the file at `path` cannot be a settings file: it is a folder, not a
// regular file (a pipe, a device: reading one could wait for ever or never
// end) or larger than MaxFileSize. Empty when it can be, or is missing.
QString unusableReason(const QString &path);

// The section as stored in the file; empty when the file is missing,
// unreadable or unusable.
QHash<QString, QString> readFileSection(const QString &path, const QString &section);

// Updates the section in the file (created when missing) and replaces the
// file as a whole. On failure returns false and the reason in `reason`; an
// existing file that cannot be read, is unusable or is no known text is left
// alone.
bool writeFileSection(const QString &path, const QString &section, const Entries &entries,
                      QString *reason);

} // namespace ini
