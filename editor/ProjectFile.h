#pragma once

#include "editor/ProgramTable.h"

#include <QByteArray>
#include <QByteArrayView>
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

// One row written as a row of the file is, "[7, 0, "[延时=1ms]", null, 1,
// 0, 0]", for rows that come from elsewhere (the clipboard): checked by the
// rules of a file's row, with its messages ("第N行…"), `rowNumber` naming
// the row and `where` what held it ("剪贴板"). Raises AppError when the
// row is not sound.
ProgramRow readRowText(QByteArrayView rowJson, int rowNumber, const QString &where);

} // namespace ProjectFile
