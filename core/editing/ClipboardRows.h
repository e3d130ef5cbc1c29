#pragma once

#include "core/table/ProgramRow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Program rows on the clipboard, carried twice: as plain text, one line per
// row with the seven columns in table order separated by tabs (what a
// spreadsheet or a text editor shows and gives back), and under a type of
// our own that holds them exactly as the project file does.
namespace ClipboardRows {

// The clipboard type of our own rows.
QString mimeType(); // "application/x-corvane3-rows"

// The rows as text: a cell holding a tab, a line break or a leading quote
// is quoted as spreadsheets do ("…", a quote inside doubled), so that every
// caption comes back whole.
QString toText(const QList<ProgramRow> &rows);
// The rows as the project file holds them.
QByteArray toData(const QList<ProgramRow> &rows);

// How far a long read has got, from 0 to 1, told now and then by the
// thread that reads; it returns false when the read is to stop.
using Progress = std::function<bool(double done)>;

// The rows a text holds, each line checked as a row of a project file is.
// Empty lines are passed over. Raises AppError naming the line (counted from
// 1) and why, when anything is not a row; nothing is returned then. With
// PROGRESS, nothing is returned either once it asked to stop.
std::optional<QList<ProgramRow>> fromText(const QString &text, const Progress &progress);
QList<ProgramRow> fromText(const QString &text);
// The rows of our own type, checked as a project file is.
QList<ProgramRow> fromData(const QByteArray &data);

} // namespace ClipboardRows
