#pragma once

#include "core/format/ProjectFile.h"

#include <QByteArray>
#include <optional>
#include <string_view>

// A later version's keys may hold anything, and the parser's index takes
// four bytes for every value and comma it meets: a valid file of 1 GiB whose
// unknown key holds [0,0,0,…] would need more than four times the file.
// Where the file's bytes promise so many values, the values of the keys this
// version does not know are checked here, value by value with a small stack,
// and left out of what the parser is given.
namespace ProjectFile::laterkeys {

// A sample of the file: could the parser's index outgrow the file itself?
bool denseEnoughToSkim(std::string_view json);

// The file's top-level object with the values of the keys this version does
// not know left out (their keys too), every one of them checked as strictly
// as the reader checks a value; the known keys in their order, as written.
// Nothing when that leaves out too little to be worth a copy, or when
// anything is unsure or at fault: the reader then reads the whole file as it
// is, and names any fault as it always does. PROGRESS is told from 0 to
// SHARE; nothing once it asked to stop (CANCELLED set).
std::optional<QByteArray> withoutLaterKeys(std::string_view json, const Progress &progress, double share,
                                           bool &cancelled);

} // namespace ProjectFile::laterkeys
