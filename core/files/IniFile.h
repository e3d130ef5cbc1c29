#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A small INI reader and updater that leaves a file as the user keeps it:
// it touches only the lines of the keys it writes, so other sections, keys,
// comments, blank lines, the line endings and a byte-order mark stay as they
// are. Section and key names compare without regard to case; the first
// section of a name and the first line of a key count. Values are UTF-8 and
// stand exactly as written after the '='.
namespace ini {

using Entries = QList<QPair<QString, QString>>; // key, value in writing order

// The keys of `section` in `content`, looked up by lower-case key name.
QHash<QString, QString> readSection(const QByteArray &content, const QString &section);

// `content` with each entry's key updated in place, or, when absent,
// appended after the section's last key in the order of `entries`. A missing
// section is added at the end. Line breaks in a value become spaces.
QByteArray updateSection(const QByteArray &content, const QString &section, const Entries &entries);

// The section as stored in the file; empty when the file is missing or unreadable.
QHash<QString, QString> readFileSection(const QString &path, const QString &section);

// Updates the section in the file (created when missing) and replaces the
// file as a whole. On failure returns false and the reason in `reason`; an
// existing file that cannot be read is left alone.
bool writeFileSection(const QString &path, const QString &section, const Entries &entries,
                      QString *reason);

} // namespace ini
