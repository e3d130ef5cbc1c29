// The program check at 1,000,000 rows against a plain pass over the same
// rows (reading each row's five numbers), for a sound program and for the
// editor's mixed sample rows (a finding on many rows); what the check and
// preview windows take to catch up after a change; and what an edit costs
// with both windows open against none, which their short wait after each
// change keeps equal.
#include "BenchSupport.h"
#include "CatchUp.h"
#include "core/analysis/CheckFindings.h"
#include "SampleRows.h"
#include "ShownEditor.h"
#include "SoundProgram.h"
#include "tests/support/CommandRows.h"
#include "views/PathPreviewFrm.h"
#include "views/ProgramCheckFrm.h"
#include "views/TableFollower.h"
#include "views/ViewWindows.h"

#include <QApplication>

namespace {

constexpr int Rows = 1000000;
constexpr int Runs = 11;

using bench::require;
using bench::settle;

// The floor: one read of every row's numbers, as any pass must do.
double plainPassMs(const ProgramTable &t)
{
    volatile qint64 sink = 0;
    return bench::medianMs(Runs, [&] {
        qint64 sum = 0;
        for (int i = 0, n = t.RecordCount(); i < n; ++i) {
            const ProgramRow &r = t.row(i);
            sum += r.CmdID + r.ObjectID + r.Value + r.Value2 + r.Value3;
        }
        sink = sink + sum;
    });
}

double checkMs(const ProgramTable &t, std::size_t *findings)
{
    return bench::medianMs(Runs, [&] { *findings = checkProgram(t).size(); });
}

// Microseconds of one append (and its removal, untimed), median of 301.
double appendUs(ProgramTable &t)
{
    std::vector<double> us;
    for (int i = 0; i < 302; ++i) {
        QElapsedTimer clock;
        clock.start();
        t.Append();
        t.setInt(Column::CmdID, LineRel);
        t.setInt(Column::Value, i);
        t.Post();
        settle();
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        if (i > 0)
            us.push_back(elapsed);
        t.takeRows(t.RecNo(), 1);
        settle();
    }
    return bench::median(us);
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    TCorvaneApplication app(argc, argv);
    const bench::ShownEditor editor;
    TMainFrm &main = editor.main();
    ProgramTable &table = main.document().Mem_Main();
    bool allMet = true;

    bench::line(QStringLiteral("Program check at %1 rows (median of %2 runs, milliseconds)").arg(Rows).arg(Runs));
    // The plain pass only streams the rows; the check keeps each task's
    // state and runs loop bodies twice. The mixed rows give a finding on
    // more than every third row, each one written out: a larger allowance.
    struct Case { const char *name; QList<ProgramRow> rows; double limit; };
    const Case cases[] = {{"sound program", bench::soundProgram(Rows), 15.0},
                          {"mixed sample rows", bench::sampleRows(main, Rows), 20.0}};
    for (const Case &c : cases) {
        table.replaceAll(c.rows);
        settle();
        const double floor = plainPassMs(table);
        std::size_t findings = 0;
        const double check = checkMs(table, &findings);
        allMet &= bench::goal(QStringLiteral("check, %1 (%2 findings), against a plain pass")
                                  .arg(QLatin1String(c.name))
                                  .arg(findings),
                              check, floor, c.limit, QStringLiteral("ms"));
    }

    // The windows open, on the mixed rows: what they take to catch up, and
    // what an edit costs with them open and with them closed.
    const double closedUs = appendUs(table);
    ViewWindows *views = main.views();
    TProgramCheckFrm *check = views->openCheck();
    TPathPreviewFrm *preview = views->openPreview();
    settle();
    require(check->findingModel()->rowCount() > 0, "the check lists findings");
    const double checkCatchUp = bench::catchUpMs(check, table);
    const double previewCatchUp = bench::catchUpMs(preview, table);
    // Once the changes pause, a window catches up in one go: within 50 ms
    // that is no pause a user notices.
    constexpr double BudgetMs = 50;
    allMet &= bench::goal(QStringLiteral("check window catching up, against a budget of"),
                          checkCatchUp, BudgetMs, 1.0, QStringLiteral("ms"));
    allMet &= bench::goal(QStringLiteral("preview catching up, against a budget of"),
                          previewCatchUp, BudgetMs, 1.0, QStringLiteral("ms"));
    const double openUs = appendUs(table);
    allMet &= bench::goal(QStringLiteral("append with both windows open, against none"), openUs,
                          closedUs, 1.5, QStringLiteral("us"));

    check->close();
    preview->close();
    table.replaceAll({});
    settle();
    return allMet ? 0 : 1;
}
