// The player at 1,000,000 rows, 100,000 of its motions drawn arcs: a frame
// of the playing (the clock read, the time moved on, slider, panel, the
// tasks' states and the grid's current row following, the window
// repainted) against the 16 ms of a frame at 60 Hz; a seek; a key in the
// grid while it plays; and what the player takes to catch up after a
// change, in the background (figures, no goal).
#include "BenchSupport.h"
#include "CatchUp.h"
#include "ShownEditor.h"
#include "tests/support/CommandRows.h"
#include "mainwindow/Grid.h"
#include "core/analysis/RowMarks.h"
#include "views/PathCanvas.h"
#include "views/PlayerFrm.h"
#include "views/PlayerPath.h"
#include "views/TableFollower.h"
#include "views/ViewWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QSlider>
#include <QTest>
#include <cmath>

namespace {

constexpr int Rows = 1000000;
constexpr int Frames = 121;
constexpr int ArcsPerRing = 100;
constexpr int Rings = 1000;

using testing::fileRow;

// Task 1: a ring of 100 arcs run 1000 times, each run shifted a little:
// 100,000 arcs on axes 0 and 1, the path the player draws.
QList<ProgramRow> program()
{
    constexpr double R = 10000;
    QList<ProgramRow> rows = {fileRow(Task, 0), fileRow(CircleID, 0, 0, 1),
                              fileRow(CircleParams, 0, 200000, 200000, 50000), fileRow(Loop, 0, Rings)};
    auto point = [&](int k) {
        const double a = 2 * Pi * k / ArcsPerRing;
        return PlanePoint{qint64(std::lround(R * std::cos(a))) + (k == ArcsPerRing ? 20 : 0),
                          qint64(std::lround(R * std::sin(a)))};
    };
    for (int k = 0; k < ArcsPerRing; ++k) {
        const PlanePoint a = point(k), b = point(k + 1);
        rows.append(fileRow(k % 2 ? CircleCWRel : CircleCCWRel, 0, qint32(b.x - a.x), qint32(b.y - a.y), 400));
        rows.append(fileRow(CircleStatus, 0));
    }
    rows.append(fileRow(EndLoop, 0));
    // Tasks of 16 rows on the other axes, all at once from 0: the panel
    // sums tens of thousands of motions per axis.
    const QList<ProgramRow> task = {
        fileRow(Task, 0), fileRow(Params, 4, 2000, 2000, 500), fileRow(P_Rel, 4, 100), fileRow(Axis_Status, 4, 0),
        fileRow(LineID, 1, 5, 6), fileRow(LineParams, 1, 2000, 2000, 500), fileRow(LineRel, 1, 100, 50),
        fileRow(LineStatus, 1), fileRow(OC_Out, 2, 1), fileRow(Delay, 0, 10), fileRow(Params, 7, 1000, 1000, 500),
        fileRow(V_Abs, 7, 100), fileRow(Delay, 0, 100), fileRow(V_Abs, 7, 0), fileRow(OC_Out, 2, 0),
        fileRow(P_Abs, 4, 0)};
    const qsizetype first = rows.size();
    while (rows.size() < Rows)
        rows.append(task.at((rows.size() - first) % task.size()));
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::OneEditorBench opened(argc, argv);
    TMainFrm &main = opened.main();
    ProgramTable &table = opened.table();
    table.replaceAll(program());
    bench::settle();
    bool allMet = true;

    const qint64 before = bench::procStatusKb("VmRSS");
    TPlayerFrm *w = main.views()->openPlayer();
    qint64 now = 0;
    w->setClock([&now] { return now; });
    while (w->follower()->isStale()) // worked out in the background
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    bench::settle();
    const Playback &p = w->playback();
    bench::line(QStringLiteral("The player at %1 rows: %2 rows run in one pass, %3 tasks, %4 s (median of %5, milliseconds)")
                    .arg(table.RecordCount())
                    .arg(p.stepCount())
                    .arg(p.taskCount())
                    .arg(p.duration(), 0, 'f', 3)
                    .arg(Frames));
    bench::require(!p.stopped(), "the whole pass is played");
    bench::line(QStringLiteral("  memory: the peak %1 MB above the editor's before the player opened, %2 MB kept")
                    .arg(double(bench::procStatusKb("VmHWM") - before) / 1024, 0, 'f', 0)
                    .arg(double(bench::procStatusKb("VmRSS") - before) / 1024, 0, 'f', 0));
    bench::line(QStringLiteral("  path of axes 0 and 1: %1 segments drawn").arg(w->pbx_Machine->canvas()->segments().size()));

    // Breakpoints on ten rows across the program (of the tasks after the
    // first, which run their rows once), looked for at every frame; a frame
    // that stops at one plays on.
    for (int k = 1; k <= 10; ++k)
        main.views()->breakpoints().setMarked(k * (Rows / 11), true);
    // Frames at ×100 that each move the time on by 1/Frames of the pass:
    // every frame a new row in the grid, a new state in the panel.
    w->cbb_Speed->setCurrentIndex(int(TPlayerFrm::speeds().size()) - 1);
    const qint64 step = qint64(p.duration() / Frames / 100 * 1e9);
    std::vector<double> frames;
    w->play();
    int stops = 0;
    for (int i = 0; i < Frames; ++i) {
        now += step;
        frames.push_back(bench::timeMs([&] {
            w->frame();
            w->repaint();
        }));
        if (!w->isPlaying() && w->time() < p.duration()) {
            ++stops;
            w->play();
        }
    }
    allMet &= bench::goal(QStringLiteral("a frame of the playing, against a frame at 60 Hz"), bench::median(frames),
                          16.0, 1.0, QStringLiteral("ms"));
    std::sort(frames.begin(), frames.end());
    bench::line(QStringLiteral("  the slowest frame: %1 ms; %2 stops at a breakpoint").arg(frames.back(), 0, 'f', 3).arg(stops));

    // The slider dragged: each position a seek.
    std::vector<double> seeks;
    for (int i = 0; i < Frames; ++i)
        seeks.push_back(bench::timeMs([&] {
            w->sld_Time->setValue(int(std::lround(double(i) * TPlayerFrm::SliderSteps / Frames)));
            w->repaint();
        }));
    allMet &= bench::goal(QStringLiteral("a seek with the slider, against a frame at 60 Hz"), bench::median(seeks),
                          16.0, 1.0, QStringLiteral("ms"));

    // The grid while it plays: a key moves the current row (and with it the
    // other windows), frames going on in between.
    main.views()->breakpoints().clear();
    w->seek(0);
    w->play();
    main.grd_Main->setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 41; ++i) {
        now += step;
        w->frame();
        keys.push_back(bench::timeMs([&] {
            QTest::keyClick(main.grd_Main, Qt::Key_Down);
            bench::settle();
        }));
    }
    w->pause();
    allMet &= bench::goal(QStringLiteral("a key in the grid while it plays, against a frame at 60 Hz"),
                          bench::median(keys), 16.0, 1.0, QStringLiteral("ms"));

    // A change: the rows copied at once, the model worked out in the
    // background, the new picture put in place; what the editor is busy
    // with is the copy and the putting in place.
    std::vector<double> busy, whole;
    for (int i = 0; i < 5; ++i) {
        bench::changeMiddleRow(w, table, i);
        bool shown = false;
        const QMetaObject::Connection c = QObject::connect(w, &TPlayerFrm::timeChanged, [&shown] { shown = true; });
        QElapsedTimer all;
        all.start();
        double editorBusy = bench::timeMs([&] { w->follower()->refreshNow(); });
        while (!shown) {
            const double ms = bench::timeMs([] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5); });
            if (shown)
                editorBusy += ms; // the call that put the picture in place
        }
        whole.push_back(double(all.nsecsElapsed()) / 1e6);
        busy.push_back(editorBusy);
        QObject::disconnect(c);
        bench::settle();
    }
    bench::line(QStringLiteral("  the player catching up after a change: the new picture after %1 ms, the editor busy %2 ms of it")
                    .arg(bench::median(whole), 0, 'f', 1)
                    .arg(bench::median(busy), 0, 'f', 1));
    // Its parts: the model played (the rows unrolled, timed, indexed), and the path.
    Playback played;
    const double build = bench::medianMs(3, [&] { played = Playback::build(table); });
    std::vector<double> ends;
    const double path = bench::medianMs(3, [&] { (void)played.pathOf(0, 1, 100000, ends); });
    bench::line(QStringLiteral("    of it the model played %1 ms, the path of axes 0 and 1 %2 ms").arg(build, 0, 'f', 1).arg(path, 0, 'f', 1));
    w->close();
    table.replaceAll({});
    bench::settle();
    return allMet ? 0 : 1;
}
