#pragma once

// Runs part of a test with the process's address space limited to what it
// maps now plus a margin, so that an action that allocates in proportion to
// its input runs out of memory on purpose. Linux only; an address-sanitizer
// build keeps its own memory outside such a limit.

#include <QString>
#include <QtGlobal>
#include <functional>

#ifdef Q_OS_LINUX
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#endif

// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CORVANE_ADDRESS_SANITIZER
#define CORVANE_ADDRESS_SANITIZER 0
#endif

namespace testing {

struct MemoryLimit
{
    // Why no limit can be set here; empty when one can.
    QString unavailable;
    // True when RUN ran under the limit and let no exception through.
    bool ranWithin = false;
};

// RUN with at most MARGIN bytes more than the process maps now; the old
// limit is back when this returns, whatever RUN did.
inline MemoryLimit runWithMemoryLimit(qint64 margin, const std::function<void()> &run)
{
#if defined(Q_OS_LINUX) && !CORVANE_ADDRESS_SANITIZER
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit old{};
    if (pages <= 0 || getrlimit(RLIMIT_AS, &old) != 0)
        return {QStringLiteral("the process's memory cannot be read"), false};
    rlimit tight = old;
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(margin);
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < tight.rlim_cur)
        return {QStringLiteral("the address space is limited already"), false};
    if (setrlimit(RLIMIT_AS, &tight) != 0)
        return {QStringLiteral("no limit can be set"), false};
    bool sound = true;
    try {
        run();
    } catch (...) {
        sound = false;
    }
    setrlimit(RLIMIT_AS, &old);
    return {QString(), sound};
#else
    Q_UNUSED(margin);
    Q_UNUSED(run);
    return {CORVANE_ADDRESS_SANITIZER ? QStringLiteral("an address-sanitizer build keeps its own memory outside a limit")
                                      : QStringLiteral("no way here to make the memory run out on purpose"),
            false};
#endif
}

} // namespace testing
