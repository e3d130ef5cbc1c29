/*
 * Gets the picture by one of two routes, a direct call for a table under BackgroundRows or a run
 * of PlayerWork, and both end in showPicture().
 */
#include "views/TimedPath.h"

#include "core/table/ProgramTable.h"
#include "views/PlayerFrm.h"
#include "views/PlayerWork.h"

TTimedPath::TTimedPath(QWidget *parent) : TPlayerPathView(parent), m_work(new PlayerWork(this))
{
    setObjectName(QStringLiteral("TimedPath"));
    connect(m_work, &PlayerWork::ended, this, [this] {
        m_working = false;
        emit workingChanged(false);
    });
    // The picture is moved out of the shared object, so another receiver of done must not count on
    // its contents.
    connect(m_work, &PlayerWork::done, this,
            [this](const std::shared_ptr<PlayerPicture> &picture) { showPicture(std::move(*picture)); });
}

void TTimedPath::refresh(const ProgramTable &table, const TimingAssumptions &assumptions)
{
    if (table.RecordCount() < TPlayerFrm::BackgroundRows) {
        // A run started for an earlier, longer table must not replace this newer picture.
        m_work->cancel();
        showPicture(PlayerWork::workOut(table, assumptions, axisX(), axisY()));
        return;
    }
    m_working = true;
    emit workingChanged(true);
    m_work->start(passRows(table), assumptions, axisX(), axisY());
}

void TTimedPath::showPicture(PlayerPicture picture)
{
    m_playback = picture.playback; // held while the view draws it
    setPicture(m_playback.get(), picture.axisX, picture.axisY, std::move(picture.path), std::move(picture.pathEnds),
               picture.pathStopped);
}
