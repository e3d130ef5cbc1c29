#pragma once

#include "core/analysis/Playback.h"
#include "views/ViewWindowFrm.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QTableView;
class QTableWidget;
class PlayerRowModel;
class RowMarks;
class TaskStateModel;
class TPlayerPathView;
class TPlayerPlot;
class PlayerWork;
struct PlayerPicture;

// "模拟运行": plays the program on the model of the controller. A time
// slider over one pass, play and pause at a chosen speed (real time at ×1),
// steps from row start to row start of the chosen task, breakpoints that
// stop the playing when their row starts, and a panel with every axis's
// position and speed, the outputs' levels and the tasks' states at the
// slider's time. While it plays, the grid's current row follows the chosen
// task (and with it the other windows). It follows the table and never
// writes it.
class TPlayerFrm : public TViewWindowFrm
{
    Q_OBJECT

public:
    TPlayerFrm(ProgramTable &table, RowMarks &marks, QWidget *parent);

    static QString title() { return QStringLiteral("模拟运行"); }
    // The speeds offered, ×0.1 to ×100; ×1 is real time.
    static const std::vector<double> &speeds();

    // Nanoseconds of a steady clock; tests drive the time with their own.
    void setClock(std::function<qint64()> clock);
    void setAssumptions(const TimingAssumptions &assumptions);

    const Playback &playback() const { return *m_playback; }
    // Programs of this many rows or more are worked out in the background.
    static constexpr int BackgroundRows = 50000;
    double time() const { return m_time; }
    bool isPlaying() const { return m_playing; }
    int chosenTask() const;
    double speed() const;

    void play();
    void pause();
    // Moves the time (clamped to the pass) and shows it.
    void seek(double t);
    void stepNext();
    void stepPrevious();
    // One frame of the playing: the time goes on by what the clock says
    // has passed times the speed, up to a breakpoint or the end.
    void frame();

    QPushButton *btn_Start = nullptr;
    QPushButton *btn_Previous = nullptr;
    QPushButton *btn_Play = nullptr;
    QPushButton *btn_Next = nullptr;
    QPushButton *btn_End = nullptr;
    QComboBox *cbb_Speed = nullptr;
    QComboBox *cbb_Task = nullptr;
    QCheckBox *chk_Follow = nullptr;
    QSlider *sld_Time = nullptr;
    QLabel *lbl_Time = nullptr;
    QTableWidget *grd_Axes = nullptr;
    QTableWidget *grd_Outputs = nullptr;
    QTableView *grd_Tasks = nullptr;
    QTableView *grd_Rows = nullptr;
    QPushButton *btn_ClearMarks = nullptr;
    TPlayerPathView *pbx_Machine = nullptr;
    TPlayerPlot *pbx_Plot = nullptr;
    std::vector<QCheckBox *> chk_Plot; // per axis: drawn in the plot
    QPushButton *btn_ExportPng = nullptr;
    QPushButton *btn_ExportSvg = nullptr;
    QPushButton *btn_ExportCsv = nullptr;

    // The plots as shown, PNG or SVG by the suffix; the samples drawn, as CSV.
    bool exportPlot(const QString &path, QString *error) const;
    bool exportSamples(const QString &path, QString *error) const;
    QLabel *lbl_Notice = nullptr;

    // Slider steps over one pass.
    static constexpr int SliderSteps = 100000;

signals:
    // The time shown changed (a frame, a seek, a step, a refresh).
    void timeChanged(double t);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh() override;
    void showPicture(PlayerPicture picture);
    // `moved`: the user or the playing moved the time, and the grid follows.
    void showTime(double t, bool moved = true);
    void showAxisTitles();
    void showPanel();
    void chooseTask(int task);
    void showCurrentRow(int row);
    void follow();
    void fillOutputs();

    RowMarks &m_marks;
    TimingAssumptions m_assumptions;
    std::shared_ptr<const Playback> m_playback = std::make_shared<Playback>();
    PlayerWork *m_work = nullptr;
    TaskStateModel *m_tasks = nullptr;
    PlayerRowModel *m_rows = nullptr;
    QTimer m_frames;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    qint64 m_lastTick = 0;
    double m_time = 0;
    bool m_playing = false;
    bool m_moving = false; // the player itself moves the grid's current row
    struct Output
    {
        OutputKind kind;
        int channel;
    };
    std::vector<Output> m_outputs;
    QSplitter *m_pictures = nullptr; // the path, and the plots beside it
    bool m_plotAxesChosen = false;   // by the user, or at the first pass
    void plotAxesChanged();
};
