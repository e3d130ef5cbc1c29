#include "core/files/SafeSaveOs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace safesave::os {

#ifdef Q_OS_WIN

namespace {
std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Another program holds the file open without letting it be deleted: an
// open for deleting, sharing everything, fails for that reason alone.
bool heldOpenElsewhere(const QString &path)
{
    const HANDLE probe = CreateFileW(native(path).c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(probe);
    return false;
}
} // namespace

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
    if (MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return QString();
    const DWORD error = GetLastError();
    // Windows says only "access denied" when it will not replace a file in
    // use; the user learns more from what is in the way.
    if (error == ERROR_ACCESS_DENIED && heldOpenElsewhere(to))
        return qt_error_string(ERROR_SHARING_VIOLATION);
    return qt_error_string(int(error));
}

// Ownership and access rules come from the folder, as for any new file.
void takeOverMetadata(const QString &oldPath, const QString &newPath, int)
{
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
        | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD old = GetFileAttributesW(native(oldPath).c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & kept))
        SetFileAttributesW(native(newPath).c_str(), old & kept);
}

QString storedName(const QString &path)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(native(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return path;
    FindClose(search);
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + QString::fromWCharArray(found.cFileName);
}

// A handle open for reading marks the file: the clean-up opens it sharing
// nothing, which fails while one is open (one for attributes only would not
// count). This one lets its save write, rename and read the file.
SaveMark::SaveMark(const QString &path)
    : m_handle(qintptr(CreateFileW(native(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr)))
{
}

SaveMark::~SaveMark()
{
    if (HANDLE(m_handle) != INVALID_HANDLE_VALUE)
        CloseHandle(HANDLE(m_handle));
}

bool removeUnheld(const QString &path)
{
    const HANDLE h = CreateFileW(native(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    return CloseHandle(h) != 0;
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

// The owner first: a change of owner may clear the set-user-ID bits, which
// the mode then restores where the process may. Only root gives a file to
// another user; a member of the file's group keeps at least the group.
void takeOverMetadata(const QString &oldPath, const QString &, int fd)
{
    struct stat old;
    if (::stat(QFile::encodeName(oldPath).constData(), &old) != 0)
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

QString storedName(const QString &path) { return path; }

// flock() locks the open file itself, not the process, so the mark holds
// through the save's own closing of its descriptor and through the rename.
SaveMark::SaveMark(const QString &path)
    : m_handle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
    if (m_handle >= 0)
        (void)::flock(int(m_handle), LOCK_SH);
}

SaveMark::~SaveMark()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

// Open for writing where it may be: on NFS, flock() is a byte-range lock,
// and an exclusive one needs a descriptor that may write.
bool removeUnheld(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    int fd = ::open(name.constData(), O_RDWR | flags);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0)
        return false;
    const bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = unheld && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

#endif

} // namespace safesave::os
