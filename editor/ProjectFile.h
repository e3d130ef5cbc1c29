#pragma once

#include "editor/ProgramTable.h"

#include <QByteArray>
#include <QList>

// The project file (.bvx): the rows of the program table as UTF-8 JSON, one
// row per line so that two versions of a program compare well in a diff.
// docs/project-format.md describes the layout.
namespace ProjectFile {

constexpr int Version = 1;

// The whole file for these rows, first to last.
QByteArray write(const QList<ProgramRow> &rows);
// The whole file for the table's rows, read in place.
QByteArray writeTable(const ProgramTable &table);

// The rows a file holds, checked from the first byte to the last. Raises
// AppError with the reason in Chinese (naming the row, counted from 1, when
// one row is bad); nothing is returned unless the whole file is sound.
QList<ProgramRow> read(const QByteArray &bytes);

} // namespace ProjectFile
