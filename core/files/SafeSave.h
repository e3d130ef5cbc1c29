#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Replacing a file so that a failure at any step leaves the old one byte for
// byte: the new bytes go to a fresh file beside the target, are written,
// synced to the disk and closed, each step checked, and only then is the new
// file renamed over the old one. Qt's QSaveFile does not check the flush, the
// sync or the close before its rename (Qt 6.4), so a full disk could replace
// a file with an empty one and report success.
namespace safesave {

constexpr int MaxLinkHops = 40;          // as many links as Linux follows in a path
constexpr int MinStrayAgeSeconds = 60;   // a running save marks its file long before

struct Failure
{
    enum Step { Create, Write, Replace };
    Step step;
    QString reason; // the system's words, or ours where it has none
};

// Nothing on success. A symbolic link is kept: the file it names (through
// any chain of links) is replaced, or created when missing. An existing file
// that is not writable, or not a regular file (a pipe, a device), is refused
// rather than replaced; its mode, owner and
// group (where the process may; on Windows its attributes and the case of
// its name) carry over to the new file. Before it writes, a save removes the
// temporary files that earlier saves of the same file left behind when they
// were stopped: those at least MinStrayAgeSeconds old that no running save
// marks as its own.
std::optional<Failure> replaceFile(const QString &path, const QByteArray &bytes);
// The same with the new content in pieces, written one after the other.
std::optional<Failure> replaceFile(const QString &path, const QList<QByteArray> &pieces);

// The file PATH names once its symbolic links are followed (it may not
// exist); nothing when the links go round or deeper than MaxLinkHops.
std::optional<QString> fileBehind(const QString &path);

} // namespace safesave
