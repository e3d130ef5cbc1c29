/*
 * Builds the playback of a program and the path of two of its axes, either directly in workOut or
 * on a pool thread through start. At most one background job is being listened to, held by
 * m_running.
 */
#include "views/PlayerWork.h"

#include "core/table/ProgramTable.h"
#include "views/PathPreviewFrm.h"

#include "views/PoolWork.h"

PlayerPicture PlayerWork::workOut(const ProgramTable &table, const TimingAssumptions &assumptions, int axisX,
                                  int axisY)
{
    PlayerPicture picture;
    auto playback = std::make_shared<Playback>(Playback::build(table, assumptions));
    picture.axisX = axisX;
    picture.axisY = axisY;
    // Taken while the local pointer still holds the playback, which is moved into the picture
    // next.
    picture.path = playback->pathOf(axisX, axisY, TPathPreviewFrm::SegmentLimit, picture.pathEnds, &picture.pathStopped);
    picture.playback = std::move(playback);
    return picture;
}

void PlayerWork::cancel()
{
    if (m_running) {
        // Disconnected first, so that a finish arriving before the deletion no longer reaches this
        // object.
        m_running->disconnect(this);
        m_running->deleteLater();
    }
    m_running = nullptr;
}

void PlayerWork::start(std::vector<PassRow> rows, const TimingAssumptions &assumptions, int axisX, int axisY)
{
    cancel();
    // The work holds all it reads: its rows and values, none of this object.
    m_running = startInPool<PlayerPicture>(
        this,
        [rows = std::move(rows), assumptions, axisX, axisY]() mutable {
            const ProgramTable table = tableOf(std::move(rows));
            return std::make_shared<PlayerPicture>(workOut(table, assumptions, axisX, axisY));
        },
        [this] {
            // The watcher is already due for deletion, so the pointer is dropped before a slot can
            // call start or cancel.
            m_running = nullptr;
            emit ended();
        },
        [this](const std::shared_ptr<PlayerPicture> &picture) { emit done(picture); });
}
