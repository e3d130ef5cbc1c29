#pragma once

#include "editor/ProgramTable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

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

// One row given as the texts of its cells, as a spreadsheet or a text editor
// holds it, checked by the rules of a file's row: seven cells, integers
// within signed 32 bits written as plain digits, an empty CmdColor for no
// colour. Raises AppError as read() does, "第N行…" with `rowNumber`, the
// cell as written and `where` naming what held it ("剪贴板").
ProgramRow readRowCells(const QStringList &cells, int rowNumber, const QString &where);

} // namespace ProjectFile
