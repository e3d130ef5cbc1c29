#pragma once

#include "core/analysis/Timing.h"
#include "views/PlayerPath.h"

#include <memory>

class PlayerWork;
class ProgramTable;
struct PlayerPicture;

// The path preview's mode by time: the way two freely chosen axes go over
// one pass of the model (what the player draws), with the machine at the
// player's time. It works the model out itself: at once for a short
// program, in the background for a long one.
class TTimedPath : public TPlayerPathView
{
    Q_OBJECT

public:
    explicit TTimedPath(QWidget *parent);

    void refresh(const ProgramTable &table, const TimingAssumptions &assumptions);
    bool isWorking() const { return m_working; }

signals:
    void workingChanged(bool working);

private:
    void showPicture(PlayerPicture picture);

    std::shared_ptr<const Playback> m_playback;
    PlayerWork *m_work = nullptr;
    bool m_working = false;
};
