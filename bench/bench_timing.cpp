// The program in time at 1,000,000 rows against the plain pass of the
// program check's walk over the same rows (each loop body run twice, no
// model riding along), for a sound program and for the editor's mixed
// sample rows; the 运行时间 window catching up after a change; and the
// memory the result holds per row.
#include "BenchSupport.h"
#include "CatchUp.h"
#include "SampleRows.h"
#include "ShownEditor.h"
#include "SoundProgram.h"
#include "core/analysis/Timing.h"
#include "views/RunTimeFrm.h"
#include "views/ViewWindows.h"

#include <QApplication>

namespace {

constexpr int Rows = 1000000;
constexpr int Runs = 11;

double walkMs(const ProgramTable &t)
{
    PassOptions options;
    options.repeatCap = CheckedRuns;
    volatile std::size_t sink = 0;
    return bench::medianMs(Runs, [&] { sink = sink + followProgram(t, options).findings.size(); });
}

// As the 运行时间 window times the program after each change: into the
// result it keeps, whose memory is used again.
double timingMs(const ProgramTable &t, TimingResult *kept)
{
    return bench::medianMs(Runs, [&] { timeProgram(t, {}, *kept); });
}

} // namespace

int main(int argc, char **argv)
{
    const bench::OneEditorBench opened(argc, argv);
    TMainFrm &main = opened.main();
    ProgramTable &table = opened.table();
    bool allMet = true;

    bench::line(QStringLiteral("The program in time at %1 rows (median of %2 runs, milliseconds)").arg(Rows).arg(Runs));
    struct Case { const char *name; QList<ProgramRow> rows; };
    const Case cases[] = {{"sound program", bench::soundProgram(Rows)},
                          {"mixed sample rows", bench::sampleRows(main, Rows)}};
    for (const Case &c : cases) {
        table.replaceAll(c.rows);
        bench::settle();
        const double walk = walkMs(table);
        TimingResult result;
        const double timing = timingMs(table, &result);
        allMet &= bench::goal(QStringLiteral("timing, %1 (%2 tasks, %3 findings), against the walk")
                                  .arg(QLatin1String(c.name))
                                  .arg(result.tasks.size())
                                  .arg(result.findings.size()),
                              timing, walk, 3.0, QStringLiteral("ms"));
    }
    // The window open, on the mixed rows: what it takes to catch up.
    TRunTimeFrm *window = main.views()->openRunTime();
    bench::settle();
    const double catchUp = bench::catchUpMs(window, table);
    allMet &= bench::goal(QStringLiteral("运行时间 window catching up, against a budget of"), catchUp, 50.0, 1.0,
                          QStringLiteral("ms"));
    window->close();
    bench::line(QStringLiteral("  result per row: %1 bytes (RowTiming), per task %2 bytes, per finding %3 bytes")
                    .arg(sizeof(RowTiming))
                    .arg(sizeof(TaskTiming))
                    .arg(sizeof(Finding)));
    table.replaceAll({});
    bench::settle();
    return allMet ? 0 : 1;
}
