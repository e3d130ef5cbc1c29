#include "core/files/SafeSave.h"

#include "core/files/SafeSaveOs.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace safesave {

namespace {

// The temporary file beside TARGET is ".NAME.RANDOM.tmp", RANDOM in base 36.
QString temporaryPrefix(const QFileInfo &target)
{
    return target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName() + QLatin1Char('.');
}

bool isTemporaryName(const QString &name, const QString &fileName)
{
    const QString prefix = QLatin1Char('.') + fileName + QLatin1Char('.');
    const QLatin1String suffix(".tmp");
    if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
        return false;
    for (qsizetype i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    }
    return true;
}

// The temporary files of earlier saves of TARGET that were stopped before
// they could remove their own (a kill, a crash, a power cut). A running save
// marks its file (os::SaveMark) until its rename is done; the mark comes a
// moment after the file is made, so a file younger than a minute is left
// too. A save that stalls longer between two writes still holds its mark.
void removeStrayTemporaries(const QFileInfo &target)
{
    const QDateTime youngest = QDateTime::currentDateTimeUtc().addSecs(-MinStrayAgeSeconds);
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo found = it.fileInfo();
        if (isTemporaryName(found.fileName(), target.fileName()) && found.lastModified().toUTC() < youngest)
            os::removeUnheld(found.filePath());
    }
}

// A new file beside the target, with a name no other file has. NewOnly makes
// the open fail rather than reuse a file that appeared meanwhile.
bool openFresh(QFile &file, const QFileInfo &target)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(temporaryPrefix(target) + QString::number(QRandomGenerator::global()->generate(), 36)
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

std::optional<QString> fileBehind(const QString &path)
{
    QString at = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        const QFileInfo info(at);
        if (!info.isSymbolicLink())
            return at;
        at = info.symLinkTarget();
    }
    return std::nullopt;
}

std::optional<Failure> replaceFile(const QString &path, const QByteArray &bytes)
{
    return replaceFile(path, QList<QByteArray>{bytes});
}

std::optional<Failure> replaceFile(const QString &path, const QList<QByteArray> &pieces)
{
    // A link stays a link: the file it names is the one replaced, from a
    // temporary file in that file's own folder, so on its file system.
    const std::optional<QString> behind = fileBehind(path);
    if (!behind)
        return Failure{Failure::Create, QStringLiteral("符号链接一层指向一层，找不到最终的文件")};
    const QFileInfo target(os::storedName(*behind));
    const bool replacing = target.exists() && !target.isDir();
    if (replacing && !target.isFile())
        return Failure{Failure::Create, QStringLiteral("原有的不是普通文件（可能是管道或设备），不能替换")};
    if (replacing && !target.isWritable())
        return Failure{Failure::Create, QStringLiteral("原有的文件是只读的")};
    removeStrayTemporaries(target);

    QFile file;
    if (!openFresh(file, target))
        return Failure{Failure::Create, file.errorString()};
    const os::SaveMark mark(file.fileName());
    auto fail = [&file](Failure::Step step, const QString &reason) {
        file.close();
        file.remove();
        return Failure{step, reason};
    };
    if (replacing)
        os::takeOverMetadata(target.filePath(), file.fileName(), file.handle());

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
    if (const QString reason = os::renameOver(file.fileName(), target.filePath()); !reason.isEmpty())
        return fail(Failure::Replace, reason);
    return std::nullopt;
}

} // namespace safesave
