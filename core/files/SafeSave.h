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

struct Failure
{
    enum Step { Create, Write, Replace };
    Step step;
    QString reason; // the system's words, or ours where it has none
};

// Nothing on success. An existing file that is not writable is refused
// rather than replaced; its permissions carry over to the new file.
std::optional<Failure> replaceFile(const QString &path, const QByteArray &bytes);
// The same with the new content in pieces, written one after the other.
std::optional<Failure> replaceFile(const QString &path, const QList<QByteArray> &pieces);

} // namespace safesave
