/* Failing system calls on purpose, for the fault tests: loaded with
 * LD_PRELOAD, it passes every call through until a test arms one fault for
 * the paths that contain a given text. Linux only. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* An armed fault decides which of the wrapped calls fail and with which errno. Calls that take a
   path compare its text with the armed one, while read, write, fsync, fdatasync and close see only
   a descriptor, so the open wrappers mark each descriptor for them. A test arms first and then
   lets the tested code open its files. */
enum { NoFault, FullDisk, ShortWrite, FailSync, FailClose, FailRename, ReadOnlyFolder, ReadOnlyFile, Unreadable,
       FailRead };

static int g_fault = NoFault;
/* Text to look for in paths. Empty matches nothing, which under() has to check itself. */
static char g_path[4096];
static long g_left;           /* bytes a short write still lets through */
static unsigned char g_watched[65536]; /* file descriptors opened under the path */

/* Arms FAULT for paths containing PATH (for ReadOnlyFile and Unreadable:
 * exactly PATH);
 * AFTER is the byte count of a short write. NoFault disarms. */
void corvane_fault_arm(int fault, const char *path, long after)
{
    g_fault = fault;
    snprintf(g_path, sizeof g_path, "%s", path ? path : "");
    g_left = after;
    /* Marks from an earlier fault must not carry over, so a file already open when a fault is
       armed is left out of it. */
    memset(g_watched, 0, sizeof g_watched);
}

/* dlsym gives an object pointer; ISO C has no cast from it to a function
 * pointer, so its bytes are copied, as POSIX allows. */
#define REAL(name)                                                                                 \
    static __typeof__(&name) real_##name;                                                          \
    if (!real_##name) {                                                                            \
        void *symbol = dlsym(RTLD_NEXT, #name);                                                    \
        memcpy(&real_##name, &symbol, sizeof symbol);                                              \
    }

/* strstr finds an empty text in every string, hence the g_path[0] test. A folder's path also
   matches the files in it, temporary ones included. */
static int under(const char *path) { return g_fault != NoFault && path && g_path[0] && strstr(path, g_path); }
static int watched(int fd) { return fd >= 0 && fd < 65536 && g_watched[fd]; }

static int refuseOpen(const char *path, int flags)
{
    if (!under(path))
        return 0;
    /* O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared; merely opening a
       directory is not refused. */
    if (g_fault == ReadOnlyFolder && ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE))
        return 1;
    if (g_fault == ReadOnlyFile && strcmp(path, g_path) == 0 && (flags & (O_WRONLY | O_RDWR)))
        return 1;
    /* O_RDONLY is zero and cannot be tested as a bit. Opens for reading and writing still pass. */
    if (g_fault == Unreadable && strcmp(path, g_path) == 0 && (flags & O_ACCMODE) == O_RDONLY)
        return 1;
    return 0;
}

static int opened(int fd, const char *path)
{
    /* Stores 0 as well as 1, so a reused descriptor number loses an old mark. */
    if (fd >= 0 && fd < 65536)
        g_watched[fd] = (unsigned char)under(path);
    return fd;
}

/* The call argument is expanded after the refusal check, so a refused open never reaches the real
   function and creates nothing. */
#define OPEN_BODY(name, call)                                                                      \
    mode_t mode = 0;                                                                               \
    if (flags & (O_CREAT | O_TMPFILE)) {                                                           \
        va_list ap;                                                                                \
        va_start(ap, flags);                                                                       \
        mode = (mode_t)va_arg(ap, int);                                                            \
        va_end(ap);                                                                                \
    }                                                                                              \
    if (refuseOpen(path, flags)) {                                                                 \
        errno = EACCES;                                                                            \
        return -1;                                                                                 \
    }                                                                                              \
    return opened(call, path);


int open(const char *path, int flags, ...) { REAL(open); OPEN_BODY(open, real_open(path, flags, mode)) }
/* Code built for 64-bit file offsets calls this name instead of open. */
int open64(const char *path, int flags, ...) { REAL(open64); OPEN_BODY(open64, real_open64(path, flags, mode)) }
int openat(int dir, const char *path, int flags, ...) { REAL(openat); OPEN_BODY(openat, real_openat(dir, path, flags, mode)) }
int openat64(int dir, const char *path, int flags, ...) { REAL(openat64); OPEN_BODY(openat64, real_openat64(dir, path, flags, mode)) }

ssize_t read(int fd, void *buf, size_t count)
{
    REAL(read);
    /* The open itself succeeded; unlike Unreadable, this fault shows only once data is asked for. */
    if (watched(fd) && g_fault == FailRead) {
        errno = EIO;
        return -1;
    }
    return real_read(fd, buf, count);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    REAL(write);
    if (watched(fd) && (g_fault == FullDisk || g_fault == ShortWrite)) {
        if (g_fault == FullDisk || g_left <= 0) {
            errno = ENOSPC;
            return -1;
        }
        /* With 40 bytes left, a write of 100 passes on 40 and returns 40; the caller's next write
           then gets ENOSPC. */
        if ((long)count > g_left)
            count = (size_t)g_left;
        ssize_t n = real_write(fd, buf, count);
        /* Only bytes really written use up the allowance; a failed write leaves it alone. */
        if (n > 0)
            g_left -= n;
        return n;
    }
    return real_write(fd, buf, count);
}

/* Both ways of syncing fail alike. */
static int syncFails(int fd)
{
    if (!watched(fd) || g_fault != FailSync)
        return 0;
    errno = EIO;
    return 1;
}

int fsync(int fd)
{
    REAL(fsync);
    return syncFails(fd) ? -1 : real_fsync(fd);
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    return syncFails(fd) ? -1 : real_fdatasync(fd);
}

int close(int fd)
{
    REAL(close);
    /* Read before the mark is cleared below, or the fault would never fire. */
    const int fail = watched(fd) && g_fault == FailClose;
    if (fd >= 0 && fd < 65536)
        g_watched[fd] = 0;
    /* Closes even when failure is reported, so no descriptor leaks. The mark goes first, since the
       number can be reused as soon as this returns. */
    const int r = real_close(fd);
    if (fail) {
        errno = EDQUOT; /* a quota or network file system reports late */
        return -1;
    }
    return r;
}

int rename(const char *from, const char *to)
{
    REAL(rename);
    /* The destination decides, and the real rename is not called, so both names stay as they were. */
    if (g_fault == FailRename && under(to)) {
        errno = EXDEV;
        return -1;
    }
    return real_rename(from, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    REAL(renameat2);
    /* Same rule as rename, so a save that goes through this call meets the same fault. */
    if (g_fault == FailRename && under(to)) {
        errno = EXDEV;
        return -1;
    }
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int mkdir(const char *path, mode_t mode)
{
    REAL(mkdir);
    /* Making a folder also writes to its parent, so it fails along with creating files. */
    if (g_fault == ReadOnlyFolder && under(path)) {
        errno = EACCES;
        return -1;
    }
    return real_mkdir(path, mode);
}

int access(const char *path, int how)
{
    REAL(access);
    /* Keeps the answer in line with what open would do. Only the exact path asked about for
       writing is refused; F_OK and R_OK queries go through. */
    if (((g_fault == ReadOnlyFile && under(path) && strcmp(path, g_path) == 0)
         || (g_fault == ReadOnlyFolder && strcmp(path, g_path) == 0))
        && (how & W_OK)) {
        errno = EACCES;
        return -1;
    }
    return real_access(path, how);
}
