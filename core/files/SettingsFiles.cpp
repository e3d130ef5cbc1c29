#include "core/files/SettingsFiles.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// True when a file can be created in FOLDER, tried rather than judged from
// permission bits (which on Windows do not show the folder's access rules).
bool folderIsWritable(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open(); // removed again when PROBE goes
}

} // namespace

SettingsFiles chooseSettingsFiles(const QString &besideProgram, const QString &inUserConfig)
{
    if (folderIsWritable(QFileInfo(besideProgram).absolutePath()))
        return {besideProgram, besideProgram};
    return {QFileInfo::exists(inUserConfig) ? inUserConfig : besideProgram, inUserConfig, true};
}

QString userSettingsFile(const QString &besideProgram)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
        + QFileInfo(besideProgram).fileName();
}
