#pragma once

#include <QtGlobal>
#include <limits>

// Axis positions are whole pulses in 64 bits. No machine comes near either
// end, but a program can ask for more (three nested loops run a large move
// 10^9 times): a position that would pass an end stays at it, so the pass
// never overflows.
namespace positions {

constexpr qint64 Most = std::numeric_limits<qint64>::max();
constexpr qint64 Least = std::numeric_limits<qint64>::min();

// `position` moved by `amount`.
constexpr qint64 movedBy(qint64 position, qint64 amount)
{
    if (amount > 0 && position > Most - amount)
        return Most;
    if (amount < 0 && position < Least - amount)
        return Least;
    return position + amount;
}

// How far `to` lies from `from`.
constexpr qint64 offset(qint64 from, qint64 to)
{
    if (from < 0 && to > Most + from)
        return Most;
    if (from > 0 && to < Least + from)
        return Least;
    return to - from;
}

// `times` moves of `amount` each (times >= 0).
constexpr qint64 repeated(qint64 amount, qint64 times)
{
    if (times == 0 || amount == 0)
        return 0;
    if (amount > Most / times)
        return Most;
    if (amount < Least / times)
        return Least;
    return amount * times;
}

} // namespace positions
