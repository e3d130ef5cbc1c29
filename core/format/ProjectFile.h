#pragma once

#include "core/table/ProgramTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The project file (.bvx): the rows of the program table as UTF-8 JSON, one
// row per line so that two versions of a program compare well in a diff.
// docs/project-format.md describes the layout.
namespace ProjectFile {

constexpr int Version = 1;
constexpr char Format[] = "bvx"; // the value of the file's "format" key

// The seven column names in column order, as the file's "columns" lists them.
QStringList columnNames();

// The whole file for these rows, first to last.
QByteArray write(const QList<ProgramRow> &rows);
// The whole file for the table's rows, read in place.
QByteArray writeTable(const ProgramTable &table);
// The same in pieces to be written one after the other, as a save does.
QList<QByteArray> writeTablePieces(const ProgramTable &table);

// The rows a file holds, checked from the first byte to the last. Raises
// AppError with the reason in Chinese (naming the row, counted from 1, when
// one row is bad); nothing is returned unless the whole file is sound.
// Reading takes time in proportion to the file and memory close to the
// file's size plus the rows it makes. BYTES with ReadPadding bytes of
// capacity to spare past its end are read in place; others are copied once.
// Running out of memory raises std::bad_alloc.
QList<ProgramRow> read(const QByteArray &bytes);
// How far a long read has got, from 0 to 1, told now and then by the thread
// that reads; it returns false when the read is to stop.
using Progress = std::function<bool(double done)>;
// The same telling PROGRESS how far it got; nothing once PROGRESS asked to
// stop. Rows are only made here: the caller puts them in the table.
std::optional<QList<ProgramRow>> read(const QByteArray &bytes, const Progress &progress);
constexpr qsizetype ReadPadding = 64;

// The largest file the editor opens, and so saves: 1 GiB, above a million
// rows of the longest captions (about 700 bytes a row when every character
// needs an escape); a program of ordinary rows takes about 60 bytes a row.
constexpr qint64 MaxBytes = 1LL << 30;

// One row written as a row of the file is, "[7, 0, "[延时=1ms]", null, 1,
// 0, 0]", for rows typed in cells elsewhere (the clipboard's text): checked
// by the rules of a file's row, with its messages ("第N行…"), `rowNumber`
// naming the row and `where` what held it ("剪贴板"); a text is named as
// typed (“abc”, 空单元格) and an empty CmdColor as empty, as the cells show
// them. Raises AppError when the row is not sound.
ProgramRow readRowText(QByteArrayView rowJson, int rowNumber, const QString &where);

} // namespace ProjectFile
