/*
 * Decides where settings are read and written, by trying to create a temporary file in the
 * program's folder.
 */
#include "calc/SettingsPlace.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

bool folderIsWritable(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open(); // removed again when PROBE goes
}

SettingsPlace settingsPlace(const QString &besideProgram, const QString &inUserConfig)
{
    if (folderIsWritable(QFileInfo(besideProgram).absolutePath()))
        return {besideProgram, besideProgram};
    // Until the user's own file exists, reading falls back to the one beside the program, while
    // writing already goes to the user's folder.
    return {QFileInfo::exists(inUserConfig) ? inUserConfig : besideProgram, inUserConfig, true};
}

QString userSettingsFile(const QString &besideProgram)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
        + QFileInfo(besideProgram).fileName();
}
