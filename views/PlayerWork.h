#pragma once

#include "core/analysis/Playback.h"
#include "views/PathPlanes.h"

#include <QObject>
#include <memory>

// What the player shows of a program: the model played, and the path of
// the two axes it draws.
struct PlayerPicture
{
    std::shared_ptr<const Playback> playback;
    int axisX = 0;
    int axisY = 1;
    std::vector<PathSegment> path;
    std::vector<double> pathEnds;
    bool pathStopped = false;
};

// Works it out: at once, or on a thread of Qt's pool from a copy of the
// rows taken when asked, so that the editor answers meanwhile. A newer
// start supersedes one still running, which is never reported; destroyed,
// it reports nothing more.
class PlayerWork : public QObject
{
    Q_OBJECT

public:
    explicit PlayerWork(QObject *parent) : QObject(parent) {}
    ~PlayerWork() override { cancel(); }

    static PlayerPicture workOut(const ProgramTable &table, const TimingAssumptions &assumptions, int axisX,
                                 int axisY);
    void start(std::vector<PassRow> rows, const TimingAssumptions &assumptions, int axisX, int axisY);
    void cancel();

signals:
    // The latest start's work is over; then, unless it failed, its picture.
    void ended();
    void done(const std::shared_ptr<PlayerPicture> &picture);

private:
    QObject *m_running = nullptr; // the watcher of the latest start, a child
};
