#include "core/files/SafeSave.h"

#include "core/files/SafeSaveOs.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace safesave {

namespace {

// A new file beside the target, with a name no other file has. NewOnly makes
// the open fail rather than reuse a file that appeared meanwhile.
bool openFresh(QFile &file, const QFileInfo &target)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(target.absolutePath() + QLatin1Char('/') + QLatin1Char('.')
                         + target.fileName() + QLatin1Char('.')
                         + QString::number(QRandomGenerator::global()->generate(), 36)
                         + QStringLiteral(".tmp"));
        // Unbuffered: every write reaches the system at once, so a full disk
        // is reported by the write that met it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (QFileInfo::exists(file.fileName()))
            continue;
        return false;
    }
    return false;
}

} // namespace

std::optional<Failure> replaceFile(const QString &path, const QByteArray &bytes)
{
    return replaceFile(path, QList<QByteArray>{bytes});
}

std::optional<Failure> replaceFile(const QString &path, const QList<QByteArray> &pieces)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isDir() && !target.isWritable())
        return Failure{Failure::Create, QStringLiteral("原有的文件是只读的")};

    QFile file;
    if (!openFresh(file, target))
        return Failure{Failure::Create, file.errorString()};
    auto fail = [&file](Failure::Step step, const QString &reason) {
        file.close();
        file.remove();
        return Failure{step, reason};
    };
    if (target.exists() && !target.isDir())
        file.setPermissions(target.permissions());

    for (const QByteArray &bytes : pieces) {
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                return fail(Failure::Write, file.errorString());
            done += n;
        }
    }
    if (const QString reason = os::syncToDisk(file.handle()); !reason.isEmpty())
        return fail(Failure::Write, reason);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(Failure::Write, file.errorString());
    if (const QString reason = os::renameOver(file.fileName(), path); !reason.isEmpty())
        return fail(Failure::Replace, reason);
    return std::nullopt;
}

} // namespace safesave
