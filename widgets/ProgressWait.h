#pragma once

#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// How far a long piece of work has got, from 0 to 1, told now and then by
// the thread that does it; it returns false once the user cancelled.
using WorkProgress = std::function<bool(double done)>;

// Runs WORK on a thread of its own while the program waits for it, its
// windows still painting. Work that outlasts SHOWAFTER shows a modal window
// `ProgressFrm` over OWNER, captioned CAPTION, with TEXT, a bar of how far
// the work got (busy until the work first tells) and a "取消" button
// `btn_NO` (Esc and the close box cancel too); the window stays until the
// work has stopped. Returns false when the user cancelled:
// whatever the work made is then to be dropped, and so is any error it
// raised. Otherwise an exception of WORK reaches the caller.
bool runWithProgress(QWidget *owner, const QString &caption, const QString &text,
                     const std::function<void(const WorkProgress &)> &work,
                     std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));
