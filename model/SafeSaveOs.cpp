/*
 * Wraps two system operations, flushing a file descriptor to disk and renaming a file over an
 * existing one, for Windows and for POSIX. Both functions return an empty string on success and
 * the system's error text on failure.
 */
#include "model/SafeSaveOs.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#endif

namespace safesave::os {

#ifdef Q_OS_WIN

QString syncToDisk(int fd)
{
    return _commit(fd) == 0 ? QString() : qt_error_string(errno);
}

QString renameOver(const QString &from, const QString &to)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail;
    // MOVEFILE_WRITE_THROUGH holds the return back until the move has reached the disk.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return QString();
    return qt_error_string(int(GetLastError()));
}

#else

QString syncToDisk(int fd)
{
    return ::fsync(fd) == 0 ? QString() : qt_error_string(errno);
}

QString renameOver(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    return std::rename(source.constData(), target.constData()) == 0 ? QString()
                                                                    : qt_error_string(errno);
}

#endif

} // namespace safesave::os
