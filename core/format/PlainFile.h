#pragma once

#include "core/format/ProjectFile.h"

#include <optional>
#include <string_view>

// Nearly every file the editor opens is one it wrote: the four keys, each
// once, and rows of plain values. Such a file is read here in one pass over
// its bytes, without the parser's index of every value and comma, checked
// as strictly as the reader checks it. Anything else (another key, a key or
// "format" written with escapes, a number with a fraction, a bad row, any
// fault at all) ends that pass with nothing, and the reader reads the file
// as it always does: every message and every file accepted or refused stays
// the reader's.
namespace ProjectFile::plainfile {

// The rows of JSON (a whole file after its byte-order mark), captions
// decoded, when it holds nothing but the plain layout. A large rows array is
// read in parts side by side. PROGRESS is told from FROM to TO as the pass
// goes; nothing once it asked to stop (CANCELLED set).
std::optional<QList<ProgramRow>> read(std::string_view json, const Progress &progress, double from, double to,
                                      bool &cancelled);

} // namespace ProjectFile::plainfile
