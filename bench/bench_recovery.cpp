// The recovery copy of a program of 1,000,000 rows (the rows as an open
// makes them, each caption its own string): how long the editor went at most
// without answering its events while a copy was made and written (the
// event-loop probe), against the 16 ms of one frame, and how long the copy
// took to be on disk, against a save of the same table, which holds the
// editor for all of its time.
#include "BenchSupport.h"
#include "BusyProbe.h"
#include "SampleRows.h"
#include "ShownEditor.h"
#include "core/format/ProjectFile.h"
#include "mainwindow/ProjectActions.h"
#include "mainwindow/Recovery.h"
#include "tests/support/CommandRows.h"

#include <QApplication>
#include <QDir>

namespace {

using bench::require;
using bench::settle;

constexpr int Runs = 5;
constexpr double FrameMs = 16;

struct Figures
{
    double busyMs = 0;    // the longest the editor did not answer
    double writtenMs = 0; // until the copy was on disk
};

// EDITDURING: a row pasted after the first slice of rows was copied, as a
// user goes on typing; that copy is dropped and a new one made.
Figures oneCopy(TMainFrm &main, bench::BusyProbe &probe, bool editDuring = false)
{
    RecoveryCopies *copies = main.recovery();
    bool done = false;
    const QMetaObject::Connection c = QObject::connect(copies, &RecoveryCopies::written, [&](bool ok) {
        require(ok, "the recovery copy written");
        done = true;
    });
    // A change, as the user makes one, then the copy without its delay.
    main.flow().PasteRows({testing::row(Delay, 0, QStringLiteral("[延时=1ms]"), 1)}, false);
    settle();
    QElapsedTimer clock;
    clock.start();
    probe.start();
    copies->writeSoon();
    if (editDuring) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        require(copies->isBusy(), "the copy under way");
        main.flow().PasteRows({testing::row(Delay, 0, QStringLiteral("[延时=2ms]"), 2)}, false);
        copies->writeSoon();
    }
    while (!done) {
        require(clock.elapsed() < 120000, "the copy written within two minutes");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Figures f;
    f.writtenMs = double(clock.nsecsElapsed()) / 1e6;
    f.busyMs = probe.finish();
    QObject::disconnect(c);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const int rows = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 1000000;
    bench::ShownEditor editor;
    TMainFrm &main = editor.main();
    const QString folder = editor.scratch.filePath(QStringLiteral("recovery"));
    main.startRecovery(folder);
    main.recovery()->setDelays(std::chrono::hours(1), std::chrono::hours(1)); // only when told here
    main.flow().OpenProject(ProjectFile::read(ProjectFile::write(bench::sampleRows(main, rows))));
    settle();

    bench::BusyProbe probe;
    oneCopy(main, probe); // warm
    std::vector<double> busy, written;
    for (int i = 0; i < Runs; ++i) {
        const Figures f = oneCopy(main, probe);
        busy.push_back(f.busyMs);
        written.push_back(f.writtenMs);
    }
    std::vector<double> busyEdited;
    for (int i = 0; i < Runs; ++i)
        busyEdited.push_back(oneCopy(main, probe, true).busyMs);
    const QString saved = editor.scratch.filePath(QStringLiteral("saved.bvx"));
    const double saveMs = bench::medianMs(Runs, [&] {
        require(saveProjectFile(&main, main.document().Mem_Main(), saved), "the save");
    });

    bench::line(QStringLiteral("Recovery copy of %1 rows (median of %2 runs):").arg(rows).arg(Runs));
    bool met = bench::goal(QStringLiteral("longest the editor did not answer while a copy was made"),
                           bench::median(busy), FrameMs, 1.0, QStringLiteral("ms"));
    met = bench::goal(QStringLiteral("the same with a row pasted while the rows were copied"),
                      bench::median(busyEdited), FrameMs, 1.0, QStringLiteral("ms")) && met;
    bench::line(QStringLiteral("  the copy on disk after %1 ms; a save of the same table holds the editor %2 ms")
                    .arg(bench::median(written), 0, 'f', 1)
                    .arg(saveMs, 0, 'f', 1));
    bench::line(QStringLiteral("  longest of all %1 runs without an answer: %2 ms")
                    .arg(Runs)
                    .arg(*std::max_element(busy.begin(), busy.end()), 0, 'f', 3));
    main.recovery()->endCleanly();
    return met ? 0 : 1;
}
