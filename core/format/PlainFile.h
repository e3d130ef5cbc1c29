#pragma once

#include "core/format/ProjectFile.h"

#include <optional>
#include <string_view>
#include <vector>

// Nearly every file the editor opens is one it wrote: the four keys, each
// once, and rows of plain values. Such a file is read here in one pass over
// its bytes, without the parser's index of every value and comma, checked
// as strictly as the reader checks it. Anything else (another key, a key or
// "format" written with escapes, a number with a fraction, a bad row, any
// fault at all) ends that pass with nothing, and the reader reads the file
// as it always does: every message and every file accepted or refused stays
// the reader's.
namespace ProjectFile::plainfile {

// Where a string literal stands in the file: the file is at most 1 GiB.
struct TextSpan
{
    quint32 offset;
    quint32 length;
};
static_assert(MaxBytes <= 0xFFFFFFFFLL, "offsets into the file fit 32 bits");

// The rows read, their captions still the places of their string literals
// (checked, not yet decoded), in row order.
struct PlainRows
{
    QList<ProgramRow> rows;
    std::vector<TextSpan> captions;
};

// JSON (a whole file after its byte-order mark) read when it holds nothing
// but the plain layout. PROGRESS is told from FROM to TO as the pass goes;
// nothing once it asked to stop (CANCELLED set).
std::optional<PlainRows> read(std::string_view json, const Progress &progress, double from, double to,
                              bool &cancelled);

} // namespace ProjectFile::plainfile
