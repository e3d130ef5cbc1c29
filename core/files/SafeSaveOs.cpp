#include "core/files/SafeSaveOs.h"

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

// The handle's own flush rather than _commit: _commit reports every failure
// as EBADF, while GetLastError keeps the reason (a full disk among them), and
// qt_error_string reads Windows' error codes on Windows.
QString syncToDisk(int fd)
{
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))))
        return QString();
    return qt_error_string(int(GetLastError()));
}

QString renameOver(const QString &from, const QString &to)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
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
