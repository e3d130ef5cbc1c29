#pragma once

#include "core/table/ProgramRow.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class ProgramDocument;
class QStatusBar;
class QWidget;
namespace recovery {
class Session;
}

// The recovery copy of the program while it has unsaved changes: written
// in the project format, through the safe save, to a folder of the user's
// own data, a few seconds after the last change and at least once a minute
// while changes go on; gone once the table is saved, another file opened,
// or the editor ends cleanly. The editor never waits for it: the rows are
// copied a slice at a time between the user's events, and written on a
// thread of its own. A write that fails says so once in the status bar,
// until one works again.
class RecoveryCopies : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds QuietDelay{3000};   // after the last change
    static constexpr std::chrono::milliseconds LongestDelay{60000}; // while changes go on

    RecoveryCopies(ProgramDocument &document, QStatusBar *bar, const QString &folder, QObject *parent);
    ~RecoveryCopies() override; // waits for a write under way; the copy stays

    // At start: each copy left by an editor that did not end cleanly is
    // offered over OWNER, newest first, until one is restored; the ones
    // not offered then stay for a later start. A copy that cannot be read
    // is set aside under a new name and named in a warning. True when one
    // was restored: the table then holds it as an unsaved change of the
    // file it belongs to (that file's name is the document's).
    bool offerLeftovers(QWidget *owner, std::chrono::milliseconds progressAfter);
    // The table was saved, or became what a file or a new project holds:
    // the copy goes.
    void tableSaved() { tableChanged(); }
    // The clean end: the copy goes.
    void endCleanly();

    // For tests and benchmarks.
    void setDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest);
    void writeSoon() { startCopy(); } // as if the delay had passed
    bool isBusy() const { return m_copying || m_writing; }
    QString copyPath() const;

signals:
    // After each write, on the window's thread.
    void written(bool ok);

private:
    void tableChanged();
    void startCopy();
    void copySlice();
    void write(QList<ProgramRow> rows);
    void writeDone(const std::optional<QString> &failure);
    void removeCopy();
    bool isClean() const;

    ProgramDocument &m_document;
    QStatusBar *m_bar;
    QString m_folder;
    std::unique_ptr<recovery::Session> m_session;
    QThreadPool m_writer; // one thread: writes and removals keep their order
    QTimer m_quiet;
    QTimer m_longest;
    QTimer m_nextSlice;

    bool m_copying = false;    // slices of the table are being copied (a change drops them)
    bool m_writing = false;    // a write is under way on the writer's thread
    bool m_again = false;      // a change waits for the write under way
    bool m_failureShown = false;
    QString m_failure;         // what the status bar says while writes fail
    QList<ProgramRow> m_rows;  // copied so far
};
