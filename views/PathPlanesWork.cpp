#include "views/PathPlanesWork.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

using Outcome = std::shared_ptr<PathPlanes>; // null when cancelled

PathPlanesWork::PathPlanesWork(QObject *parent) : QObject(parent) {}

PathPlanesWork::~PathPlanesWork()
{
    cancel();
}

void PathPlanesWork::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    if (m_running) {
        m_running->disconnect(this);
        m_running->deleteLater();
    }
    m_running = nullptr;
}

void PathPlanesWork::start(std::vector<PassRow> rows, const PassOptions &options, std::optional<quint64> shownKey,
                           int currentRow)
{
    cancel();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    auto promise = std::make_shared<QPromise<Outcome>>();
    auto *watcher = new QFutureWatcher<Outcome>(this);
    m_running = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_running = nullptr;
        emit ended();
        const Outcome planes = watcher->result(); // throws what the work threw
        if (planes)
            emit done(planes);
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The work holds all it reads: its rows, options and flag, none of this object.
    QThreadPool::globalInstance()->start([promise, rows = std::move(rows), options, shownKey, currentRow,
                                          cancelled]() mutable {
        try {
            std::optional<PathPlanes> planes =
                workOutPlanes(std::move(rows), options, shownKey, currentRow, *cancelled);
            promise->addResult(planes ? std::make_shared<PathPlanes>(std::move(*planes)) : Outcome());
        } catch (...) {
            // Thrown again in the editor's thread when the result is read,
            // as if the work had been done there.
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
}
