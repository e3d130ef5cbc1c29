#pragma once

#include "core/format/MachineFormat.h"
#include "core/table/ProgramRow.h"

#include <QList>
#include <chrono>
#include <optional>

class QWidget;
class EditFlow;
class ProgramTable;
class QString;

// How long an open runs before it shows its progress.
constexpr std::chrono::milliseconds OpenProgressAfter{500};

// "打开工程" (TMainFrm::btn_OpenClick): pick a .bvx file and replace the
// table's rows with its rows. True when the table was replaced; on cancel or
// a refused file the table is left exactly as it was. OPENED, when given,
// receives the file's path on success.
bool openProjectWithDialog(QWidget *owner, EditFlow &flow, QString *opened = nullptr,
                           std::chrono::milliseconds progressAfter = OpenProgressAfter);

// "保存工程" (TMainFrm::btn_SaveClick): pick a file name and write every row
// to it. True when written; a failed save leaves any existing file as it was.
// SAVED, when given, receives the file's path on success.
bool saveProjectWithDialog(QWidget *owner, const ProgramTable &table, QString *saved = nullptr);

// The same without the file dialog: open or save the project at PATH.
// Failures are shown to the user in a warning box (caption "提示") naming the
// file and the reason; the table, and any existing file, stay as they were.
// An opened file's rows go to the table through the editing flow. An open
// that outlasts PROGRESSAFTER shows its progress (runWithProgress); once
// cancelled, it changes nothing and returns false.
bool openProjectFile(QWidget *owner, EditFlow &flow, const QString &path,
                     std::chrono::milliseconds progressAfter = OpenProgressAfter);
bool saveProjectFile(QWidget *owner, const ProgramTable &table, const QString &path);

// The rows and machine of the project at PATH, read as an open reads them (on a thread
// of its own, with its progress), without touching any table. Nothing when
// the read was cancelled (FAILURE then empty) or failed (FAILURE the reason,
// in Chinese, without a full stop).
std::optional<ProjectFile::Project> readProjectParts(QWidget *owner, const QString &path, QString *failure,
                                                    std::chrono::milliseconds progressAfter = OpenProgressAfter);

// The warning box (caption "提示") in which open and save say what failed.
void warnAboutProjectFile(QWidget *owner, const QString &text);
