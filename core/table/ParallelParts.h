#pragma once

#include <QtGlobal>
#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

// The most parts inParts cuts a count into.
constexpr qsizetype MaxParts = 8;

// The processors this machine runs, asked once: on Linux every ask reads
// a file of the system, which a read of many small pieces would repeat.
inline qsizetype processorCount()
{
    static const qsizetype count = std::clamp(qsizetype(std::thread::hardware_concurrency()), qsizetype(1), MaxParts);
    return count;
}

// Runs WORK(part, from, to) over the items 0 … COUNT-1 cut into parts of
// at least PER_PART items, one part per processor (at most MaxParts) side
// by side, and returns when every part is done. A part whose thread cannot
// start runs on the calling thread instead; an exception of WORK reaches
// the caller. Returns the number of parts.
template <class Work> qsizetype inParts(qsizetype count, qsizetype perPart, Work work)
{
    const qsizetype parts = std::clamp(count / std::max(perPart, qsizetype(1)), qsizetype(1), processorCount());
    auto from = [count, parts](qsizetype p) { return count * p / parts; };
    std::vector<std::future<void>> others;
    others.reserve(size_t(parts));
    for (qsizetype p = 1; p < parts; ++p) {
        try {
            others.push_back(std::async(std::launch::async, work, p, from(p), from(p + 1)));
        } catch (const std::system_error &) {
            others.push_back(std::async(std::launch::deferred, work, p, from(p), from(p + 1)));
        }
    }
    work(qsizetype(0), from(0), from(1));
    for (std::future<void> &part : others)
        part.get();
    return parts;
}
