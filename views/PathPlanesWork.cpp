/*
 * Runs workOutPlanes() in the pool, with at most one run still wanted: start() cancels the run
 * before, gives the new one a flag of its own and passes its result on through ended() and done().
 */
#include "views/PathPlanesWork.h"

#include "views/PoolWork.h"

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
        // deleteLater() leaves the watcher alive until the event loop runs again, so it is cut off
        // from this object first.
        m_running->disconnect(this);
        m_running->deleteLater();
    }
    m_running = nullptr;
}

void PathPlanesWork::start(std::vector<PassRow> rows, const PassOptions &options, std::optional<quint64> shownKey,
                           int currentRow)
{
    cancel();
    // A new flag for each start: clearing the old one would let the superseded work carry on.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    // The work holds all it reads: its rows, options and flag, none of this object.
    m_running = startInPool<PathPlanes>(
        this,
        [rows = std::move(rows), options, shownKey, currentRow, cancelled]() mutable {
            std::optional<PathPlanes> planes =
                workOutPlanes(std::move(rows), options, shownKey, currentRow, *cancelled);
            return planes ? std::make_shared<PathPlanes>(std::move(*planes)) : std::shared_ptr<PathPlanes>();
        },
        [this] {
            m_running = nullptr;
            emit ended();
        },
        [this](const std::shared_ptr<PathPlanes> &planes) { emit done(planes); });
}
