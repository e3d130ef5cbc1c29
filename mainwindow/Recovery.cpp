/*
 * Keeps an unsaved table's rows in a copy on disk and offers copies left by earlier runs back at
 * start. A change starts timers; when one runs out, the rows are gathered in slices on the
 * window's thread, then formatted and written on the pool's thread, and the outcome returns
 * through a queued call. The flags m_copying, m_writing and m_again are touched on the window's
 * thread alone and decide whether a run starts, is dropped or is repeated.
 */
#include "mainwindow/Recovery.h"

#include "core/editing/ProgramDocument.h"
#include "core/editing/Prompts.h"
#include "core/files/RecoveryStore.h"
#include "core/format/ProjectFile.h"
#include "mainwindow/ProjectActions.h"
#include "widgets/MessageBoxes.h"

#include <QDir>
#include <QStatusBar>
#include <new>
#include <utility>

namespace {

// The longest the copying of rows holds the editor at one turn of its
// event loop, and the pause it leaves for the user's events after each.
constexpr qint64 SliceMs = 4;
constexpr std::chrono::milliseconds SlicePause{1};

QString shownPath(const QString &path) { return QDir::toNativeSeparators(path); }

QString belongsToText(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("（从未保存的新工程）") : shownPath(path);
}

// The order must match the button texts in askAboutLeftover, whose result is cast straight to this
// type: 0 for 恢复, 1 for 放弃, 2 for 以后再说.
enum Answer { Restore, Discard, Later };

Answer askAboutLeftover(QWidget *owner, const recovery::Leftover &copy, qsizetype rows)
{
    const QString text =
        QStringLiteral("编辑器上次没有正常退出，留下了未保存的修改：\n\n"
                       "工程文件：%1\n写入时间：%2\n行数：%3\n\n"
                       "恢复这些修改吗？选“放弃”将删除这份恢复副本，选“以后再说”则留到下次启动。")
            .arg(belongsToText(copy.belongsTo()),
                 copy.written().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .arg(rows);
    return Answer(askWithButtons(owner, QMessageBox::Question, questionCaption(), text,
                                 {QStringLiteral("恢复"), QStringLiteral("放弃"), QStringLiteral("以后再说")},
                                 Restore, Later, "RecoveryBox"));
}

void warnAboutDamaged(QWidget *owner, recovery::Leftover &copy, const QString &failure)
{
    // Taken before setAside renames the copy, because the message names both the old place and the
    // new one.
    const QString where = copy.copyPath();
    const std::optional<QString> aside = copy.setAside();
    // Both strings go in through one arg call, so a percent sign and digit inside the path cannot
    // be taken for the place of the failure text.
    QString text = QStringLiteral("恢复副本“%1”无法读取：\n%2。\n\n").arg(shownPath(where), failure);
    text += aside ? QStringLiteral("它没有被删除，已改名为“%1”保留。").arg(shownPath(*aside))
                  : QStringLiteral("它也无法改名，原样留在那里。");
    text += QStringLiteral("\n它属于：%1").arg(belongsToText(copy.belongsTo()));
    showMessageBox(owner, QMessageBox::Warning, questionCaption(), text, "RecoveryDamagedBox");
}

} // namespace

RecoveryCopies::RecoveryCopies(ProgramDocument &document, QStatusBar *bar, const QString &folder,
                               QObject *parent)
    : QObject(parent), m_document(document), m_bar(bar), m_folder(folder),
      m_session(std::make_unique<recovery::Session>(folder))
{
    m_writer.setMaxThreadCount(1);
    // Each timer fires once per start; copySlice starts m_nextSlice again itself while rows
    // remain.
    for (QTimer *t : {&m_quiet, &m_longest, &m_nextSlice})
        t->setSingleShot(true);
    setDelays(QuietDelay, LongestDelay);
    m_nextSlice.setInterval(SlicePause);
    connect(&m_quiet, &QTimer::timeout, this, &RecoveryCopies::startCopy);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryCopies::startCopy);
    connect(&m_nextSlice, &QTimer::timeout, this, &RecoveryCopies::copySlice);
    connect(&m_document.flow(), &EditFlow::historyChanged, this, &RecoveryCopies::tableChanged);
    // A menu entry's empty status tip clears the bar's message; a failure
    // stays said until a write works.
    connect(m_bar, &QStatusBar::messageChanged, this, [this](const QString &text) {
        // Showing the message raises messageChanged again, but with a text that is not empty, so
        // this does not loop.
        if (text.isEmpty() && m_failureShown)
            m_bar->showMessage(m_failure);
    });
}

// Tasks on the pool use this object and m_session, so both must outlive them. A writeDone call
// still queued is dropped by Qt along with its receiver.
RecoveryCopies::~RecoveryCopies() { m_writer.waitForDone(); }

void RecoveryCopies::setDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest)
{
    m_quiet.setInterval(quiet);
    m_longest.setInterval(longest);
}

QString RecoveryCopies::copyPath() const { return m_session->copyPath(); }

bool RecoveryCopies::isClean() const { return m_document.flow().isClean(); }

// Each change restarts m_quiet but leaves a running m_longest alone. With the default delays and a
// change every second, the quiet timer never runs out, and the copy starts 60 s after the first
// change. A write already on the pool is not interrupted.
void RecoveryCopies::tableChanged()
{
    if (m_copying) { // what was copied is no longer the table
        m_copying = false;
        m_nextSlice.stop();
        // Freed on the writer's thread: a million rows take a while to free.
        m_writer.start([dropped = std::exchange(m_rows, {})] {});
    }
    if (isClean()) {
        m_quiet.stop();
        m_longest.stop();
        m_again = false;
        removeCopy();
        return;
    }
    m_quiet.start();
    if (!m_longest.isActive())
        m_longest.start();
}

void RecoveryCopies::startCopy()
{
    m_quiet.stop();
    m_longest.stop();
    if (isClean())
        return;
    // One run at a time: the request is remembered, and writeDone starts it when the write is
    // over.
    if (m_copying || m_writing) {
        m_again = true;
        return;
    }
    m_copying = true;
    m_rows.reserve(m_document.Mem_Main().RecordCount());
    copySlice();
}

void RecoveryCopies::copySlice()
{
    // The run may have been dropped since the timer was started.
    if (!m_copying)
        return;
    if (m_document.flow().isChanging()) { // an action is under way: after it
        m_nextSlice.start();
        return;
    }
    const ProgramTable &table = m_document.Mem_Main();
    const int count = table.RecordCount();
    QElapsedTimer clock;
    clock.start();
    // m_rows.size() is also the index of the next row, so a slice resumes where the last one
    // stopped. The clock is read after every 1024 rows, at i = 1023, 2047 and so on. The last test
    // avoids a pause with nothing left to copy: with 2048 rows, i = 2047 goes straight on to the
    // write.
    for (int i = int(m_rows.size()); i < count; ++i) {
        m_rows.append(table.row(i));
        if ((i & 1023) == 1023 && clock.elapsed() >= SliceMs && i + 1 < count) {
            m_nextSlice.start();
            return;
        }
    }
    m_copying = false;
    write(std::exchange(m_rows, {}));
}

void RecoveryCopies::write(QList<ProgramRow> rows)
{
    m_writing = true;
    const QString belongsTo = m_document.fileName();
    // The machine is small and changes only through the flow, which drops a
    // copy under way: the one standing now goes with these rows.
    m_writer.start([this, rows = std::move(rows), machine = m_document.Mem_Main().machine(), belongsTo]() mutable {
        // An exception must not leave the pool's thread, so running out of memory is turned into
        // an ordinary failure text.
        std::optional<QString> failure;
        try {
            ProgramTable table;
            table.replaceAll(std::move(rows));
            table.exchangeMachine(std::move(machine));
            failure = m_session->write(belongsTo, ProjectFile::writeTablePieces(table));
        } catch (const std::bad_alloc &) {
            failure = QStringLiteral("内存不足");
        }
        // Queued, so writeDone runs on this object's thread and the flags need no lock.
        QMetaObject::invokeMethod(this, [this, failure] { writeDone(failure); }, Qt::QueuedConnection);
    });
}

void RecoveryCopies::writeDone(const std::optional<QString> &failure)
{
    m_writing = false;
    if (failure && !m_failureShown) {
        m_failure = QStringLiteral("未能写入恢复副本（%1）：程序意外退出时，未保存的修改将无法找回。").arg(*failure);
        m_failureShown = true;
        m_bar->showMessage(m_failure);
    } else if (!failure && m_failureShown) {
        // Cleared before the message, or the messageChanged handler would put the failure text
        // back at once.
        m_failureShown = false;
        m_bar->clearMessage();
    }
    // Sent before a waiting run starts, so a directly connected listener sees isBusy() false even
    // when startCopy follows.
    emit written(!failure);
    if (std::exchange(m_again, false))
        startCopy();
}

void RecoveryCopies::removeCopy()
{
    // After any write under way, on the same thread.
    m_writer.start([this] { m_session->remove(); });
}

void RecoveryCopies::endCleanly()
{
    // Comes first, so that no later change in the flow starts a timer or a copy. The copy is
    // removed only after the pool is idle, since a write still running could create it again.
    disconnect(&m_document.flow(), nullptr, this, nullptr);
    for (QTimer *t : {&m_quiet, &m_longest, &m_nextSlice})
        t->stop();
    m_copying = false;
    m_again = false;
    m_rows.clear();
    m_writer.waitForDone();
    m_session->remove();
}

bool RecoveryCopies::offerLeftovers(QWidget *owner, std::chrono::milliseconds progressAfter)
{
    for (recovery::Leftover &copy : recovery::findLeftovers(m_folder)) {
        QString failure;
        std::optional<ProjectFile::Project> project = readProjectParts(owner, copy.copyPath(), &failure, progressAfter);
        if (!project) {
            if (!failure.isEmpty())
                warnAboutDamaged(owner, copy, failure);
            continue; // a cancelled read leaves the copy for a later start
        }
        switch (askAboutLeftover(owner, copy, project->rows.size())) {
        case Restore:
            copy.continueIn(*m_session);
            m_document.flow().OpenProject(std::move(project->rows), std::move(project->machine));
            // The name is set without marking the flow clean, so the restored rows still count as
            // unsaved.
            m_document.setFileName(copy.belongsTo());
            return true;
        // Both remaining answers go on to the next copy; only a restore ends the loop early.
        case Discard:
            copy.discard();
            break;
        case Later:
            break;
        }
    }
    return false;
}
