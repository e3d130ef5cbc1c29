// The path preview at 100,000 drawn segments against the same picture with
// 100: what a current-row change, a hover, a pan, a zoom and a program
// change each take until the picture on screen is the new one, and the
// longest the editor did not answer meanwhile.
#include "BenchSupport.h"
#include "BusyProbe.h"
#include "ShownEditor.h"
#include "tests/support/CommandRows.h"
#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/TableFollower.h"
#include "views/ViewWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <tuple>

namespace {

constexpr int Runs = 21;
constexpr int ArcsPerRing = 100;
constexpr int RingRow = 3; // the loop's first arc

using bench::BusyProbe;
using bench::require;
using bench::settle;
using testing::fileRow;

// A ring of 100 arcs, alternately bulging in and out, run `repeats` times,
// each run shifted a little: a dense spirograph of 100 x repeats arcs.
QList<ProgramRow> rings(int repeats)
{
    constexpr double R = 10000;
    constexpr int Shift = 20;
    QList<ProgramRow> rows = {fileRow(Task, 0), fileRow(CircleID, 0, 0, 1), fileRow(Loop, 0, repeats)};
    auto point = [&](int k) {
        const double a = 2 * Pi * k / ArcsPerRing;
        return PlanePoint{qint64(std::lround(R * std::cos(a))) + (k == ArcsPerRing ? Shift : 0),
                          qint64(std::lround(R * std::sin(a)))};
    };
    for (int k = 0; k < ArcsPerRing; ++k) {
        const PlanePoint a = point(k), b = point(k + 1);
        rows.append(fileRow(k % 2 ? CircleCWRel : CircleCCWRel, 0, qint32(b.x - a.x), qint32(b.y - a.y), 400));
    }
    rows.append(fileRow(EndLoop, 0));
    rows.append(fileRow(Delay, 0, 10));
    return rows;
}

// Whether the window shows the whole picture of the program as it is: no
// work on it left in the background, and every tile on screen drawn.
bool caughtUp(const TPathPreviewFrm *preview)
{
    return !preview->follower()->isStale() && preview->canvas()->isDrawn();
}

// One user action until the screen shows its whole picture: how long that
// took, and the longest the editor did not answer meanwhile.
struct Outcome
{
    double drawnMs = 0;
    double busyMs = 0;
};

template <class F> Outcome untilDrawn(BusyProbe &probe, const TPathPreviewFrm *preview, F &&action)
{
    QTimer wake; // no wait for the next tile lasts longer than this
    wake.start(5);
    QElapsedTimer clock;
    clock.start();
    probe.start();
    action();
    settle();
    while (!caughtUp(preview)) {
        require(clock.elapsed() < 60000, "the picture drawn within a minute");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Outcome o;
    o.drawnMs = double(clock.nsecsElapsed()) / 1e6;
    o.busyMs = probe.finish();
    return o;
}

template <class F> Outcome medianOf(BusyProbe &probe, const TPathPreviewFrm *preview, F &&action)
{
    untilDrawn(probe, preview, action);
    std::vector<double> drawn, busy;
    for (int i = 0; i < Runs; ++i) {
        const Outcome o = untilDrawn(probe, preview, action);
        drawn.push_back(o.drawnMs);
        busy.push_back(o.busyMs);
    }
    return {bench::median(drawn), bench::median(busy)};
}

struct Figures
{
    Outcome currentRow, hover, pan, zoom, change;
};

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

Figures measure(ProgramTable &table, TPathPreviewFrm *preview, int repeats)
{
    BusyProbe probe;
    table.replaceAll(rings(repeats));
    table.setCurrent(RingRow);
    TPathCanvas *canvas = preview->canvas();
    untilDrawn(probe, preview, [&] { preview->follower()->refreshNow(); });
    require(canvas->segments().size() == std::size_t(ArcsPerRing * repeats), "every arc drawn");
    untilDrawn(probe, preview, [&] { canvas->fitToWindow(); });
    Figures f;

    // Between two arcs of the ring, each drawn once per run of the loop.
    int i = 0;
    f.currentRow = medianOf(probe, preview, [&] { table.setCurrent(RingRow + (i++ % 2) * 50); });

    // Over the ring's first arc and beside it, in turn.
    const PathSegment &s = canvas->segments().front();
    const QPoint onArc = canvas->toScreen(double(s.start.x), double(s.start.y)).toPoint();
    f.hover = medianOf(probe, preview, [&] {
        mouse(canvas, QEvent::MouseMove, onArc + QPoint(0, (i++ % 2) * 3), Qt::NoButton);
    });

    // A drag to and fro, a few pixels at a time.
    const QPoint middle(canvas->width() / 2, canvas->height() / 2);
    mouse(canvas, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    untilDrawn(probe, preview, [&] { mouse(canvas, QEvent::MouseMove, middle + QPoint(8, 0), Qt::LeftButton); });
    int step = 0;
    f.pan = medianOf(probe, preview, [&] {
        ++step;
        const int x = step % 40 < 20 ? step % 20 : 20 - step % 20;
        mouse(canvas, QEvent::MouseMove, middle + QPoint(8 + x * 6, x * 2), Qt::LeftButton);
    });
    mouse(canvas, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    settle();

    // One step of the wheel in, then out: each a zoom level of its own.
    f.zoom = medianOf(probe, preview, [&] {
        const int delta = (i++ % 2) ? -120 : 120;
        QWheelEvent wheel(QPointF(middle), QPointF(canvas->mapToGlobal(middle)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    });

    // An arc's radius edited, and the window catching up at once: the
    // program's pass and the new picture's scene (in the background once a
    // picture stands in), then its drawing.
    f.change = medianOf(probe, preview, [&] {
        table.setCurrent(RingRow + 10);
        table.Edit();
        table.setInt(Column::Value3, 400 + (i++ % 2) * 50);
        table.Post();
        preview->follower()->refreshNow();
    });
    return f;
}

// "figure ms (100 segments: floor ms) (goal <= budget ms): MET"
bool budget(const QString &what, double figure, double floor, double budgetMs)
{
    const bool met = figure <= budgetMs;
    bench::line(QStringLiteral("  %1: %2 ms against %3 ms with 100 segments (goal <= %4 ms): %5")
                    .arg(what)
                    .arg(figure, 0, 'f', 2)
                    .arg(floor, 0, 'f', 2)
                    .arg(budgetMs, 0, 'f', 0)
                    .arg(met ? QStringLiteral("MET") : QStringLiteral("MISSED")));
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::OneEditorBench opened(argc, argv);
    TMainFrm &main = opened.main();
    ProgramTable &table = opened.table();
    TPathPreviewFrm *preview = main.views()->openPreview();
    settle();

    const Figures small = measure(table, preview, 1);
    const Figures large = measure(table, preview, 1000);
    bench::line(QStringLiteral("Path preview at 100,000 drawn segments (%1 x %2 pixels, median of %3 runs, "
                               "until the whole picture is on screen)")
                    .arg(preview->canvas()->width())
                    .arg(preview->canvas()->height())
                    .arg(Runs));
    // Within a frame: what stays the same picture, shown again.
    constexpr double FrameMs = 16, NewPictureMs = 100;
    bool allMet = true;
    allMet &= budget(QStringLiteral("current-row change"), large.currentRow.drawnMs, small.currentRow.drawnMs, FrameMs);
    allMet &= budget(QStringLiteral("hover"), large.hover.drawnMs, small.hover.drawnMs, FrameMs);
    allMet &= budget(QStringLiteral("pan"), large.pan.drawnMs, small.pan.drawnMs, FrameMs);
    // A new picture: drawn within 100 ms, or in the background while the
    // editor keeps answering within a frame.
    for (const auto &[name, big, few] : {std::tuple{QStringLiteral("zoom"), large.zoom, small.zoom},
                                         std::tuple{QStringLiteral("program change"), large.change, small.change}}) {
        const bool drawn = budget(name + QStringLiteral(", whole picture"), big.drawnMs, few.drawnMs, NewPictureMs);
        const bool answered = budget(name + QStringLiteral(", longest the editor did not answer"), big.busyMs,
                                     few.busyMs, FrameMs);
        if (!drawn && answered)
            bench::line(QStringLiteral("    drawn in the background without blocking input: MET"));
        allMet &= drawn || answered;
    }
    preview->close();
    table.replaceAll({});
    settle();
    return allMet ? 0 : 1;
}
