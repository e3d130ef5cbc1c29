#pragma once

#include "views/PathPlanes.h"

#include <QObject>
#include <memory>

// Works a program's planes out on a thread of Qt's pool, from a copy of its
// rows taken when asked, so that the editor answers meanwhile. A newer
// start supersedes one still running: that one stops at its next step and
// is never reported. Destroyed, it reports nothing more; work still running
// then finishes on its own copy and is thrown away.
class PathPlanesWork : public QObject
{
    Q_OBJECT

public:
    explicit PathPlanesWork(QObject *parent);
    ~PathPlanesWork() override;

    void start(std::vector<PassRow> rows, const PassOptions &options, std::optional<quint64> shownKey,
               int currentRow);
    // What is running is thrown away.
    void cancel();

signals:
    // The latest start's work is over; then, unless it failed, its planes.
    void ended();
    void done(const std::shared_ptr<PathPlanes> &planes);

private:
    QObject *m_running = nullptr; // the watcher of the latest start, a child
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
