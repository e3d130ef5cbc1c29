#include "views/PlayerWork.h"

#include "core/table/ProgramTable.h"
#include "views/PathPreviewFrm.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

using Outcome = std::shared_ptr<PlayerPicture>;

PlayerPicture PlayerWork::workOut(const ProgramTable &table, const TimingAssumptions &assumptions, int axisX,
                                  int axisY)
{
    PlayerPicture picture;
    auto playback = std::make_shared<Playback>(Playback::build(table, assumptions));
    picture.axisX = axisX;
    picture.axisY = axisY;
    picture.path = playback->pathOf(axisX, axisY, TPathPreviewFrm::SegmentLimit, picture.pathEnds, &picture.pathStopped);
    picture.playback = std::move(playback);
    return picture;
}

void PlayerWork::cancel()
{
    if (m_running) {
        m_running->disconnect(this);
        m_running->deleteLater();
    }
    m_running = nullptr;
}

void PlayerWork::start(std::vector<PassRow> rows, const TimingAssumptions &assumptions, int axisX, int axisY)
{
    cancel();
    auto promise = std::make_shared<QPromise<Outcome>>();
    auto *watcher = new QFutureWatcher<Outcome>(this);
    m_running = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_running = nullptr;
        emit ended();
        const Outcome picture = watcher->result(); // throws what the work threw
        if (picture)
            emit done(picture);
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The work holds all it reads: its rows and values, none of this object.
    QThreadPool::globalInstance()->start([promise, rows = std::move(rows), assumptions, axisX, axisY]() mutable {
        try {
            const ProgramTable table = tableOf(std::move(rows));
            promise->addResult(std::make_shared<PlayerPicture>(workOut(table, assumptions, axisX, axisY)));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
}
