// The program check at 1,000,000 rows against a plain pass over the same
// rows (reading each row's five numbers), for a sound program and for the
// editor's mixed sample rows (a finding on many rows); F7 on programs made
// to make a check slow (loops that never close, cross or reopen their
// level; nested loops whose bodies move their groups) against a budget;
// what the check and preview windows take to catch up after a change; and
// what an edit costs with both windows open against none, which their
// short wait after each change keeps equal.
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

#include <QAction>
#include <QApplication>

namespace {

constexpr int Rows = 1000000;
constexpr int Runs = 11;

using bench::require;
using bench::settle;
using testing::fileRow;

// n rows: `head`, then `block` over and over (cut short at the end), then `tail`.
QList<ProgramRow> repeated(int n, const QList<ProgramRow> &head, const QList<ProgramRow> &block,
                           const QList<ProgramRow> &tail = {})
{
    QList<ProgramRow> rows = head;
    rows.reserve(n);
    const int body = n - int(tail.size());
    for (int i = 0; rows.size() < body; ++i)
        rows.append(block.at(i % block.size()));
    rows.append(tail);
    return rows;
}

// Programs that once made the check slow or its list huge: every head of a
// run of one level used to add a finding per earlier head still open, and
// each tail looked through every open head.
struct Adversary
{
    const char *name;
    QList<ProgramRow> rows;
};

std::vector<Adversary> adversaries(int n)
{
    const ProgramRow task = fileRow(Task, 0);
    const ProgramRow arc = fileRow(CircleCCWRel, 0, 100, 0, 50);
    const ProgramRow absArc = fileRow(CircleCCWAbs, 0, 100, 0, 50);
    const QList<ProgramRow> circles = {task, fileRow(CircleID, 0, 0, 1)};
    std::vector<Adversary> out;
    out.push_back({"loop heads of one level never closed", repeated(n, {task}, {fileRow(Loop, 0, 5)})});
    out.push_back({"loop tails without heads", repeated(n, {task}, {fileRow(EndLoop, 1)})});
    QList<ProgramRow> open = {task};
    while (open.size() < n / 2)
        open.append(fileRow(Loop, 1, 5));
    out.push_back({"heads of one level, then tails of another", repeated(n, open, {fileRow(EndLoop, 2)})});
    out.push_back({"three levels crossing, over and over",
                   repeated(n, circles,
                            {fileRow(Loop, 0, 2), fileRow(Loop, 1, 3), fileRow(Loop, 2, 2), arc,
                             fileRow(EndLoop, 0), fileRow(EndLoop, 2), fileRow(EndLoop, 1)})});
    // Every row run 8 times, and every absolute arc judged again for the
    // later runs of all three loops.
    out.push_back({"three nested loops of 1000 around bodies that move their groups",
                   repeated(n, circles + QList<ProgramRow>{fileRow(Loop, 0, 1000), fileRow(Loop, 1, 1000),
                                                           fileRow(Loop, 2, 1000)},
                            {absArc, fileRow(CircleID, 0, 2, 3), absArc, arc, fileRow(CircleID, 0, 0, 1)},
                            {fileRow(EndLoop, 2), fileRow(EndLoop, 1), fileRow(EndLoop, 0)})});
    return out;
}

// F7 with the check window closed and the table changed since it last
// looked: the window shown, the check run and its list painted.
double pressF7Ms(TMainFrm &main, ProgramTable &table, const QList<ProgramRow> &rows, std::size_t *findings)
{
    QAction *f7 = main.findChild<QAction *>(QStringLiteral("act_ProgramCheck"));
    require(f7 && f7->shortcut() == QKeySequence(Qt::Key_F7), "the F7 action");
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        table.replaceAll(rows);
        settle();
        ms.push_back(bench::timeMs([&] {
            f7->trigger();
            settle();
        }));
        TProgramCheckFrm *check = main.views()->checkWindow();
        require(check && check->isVisible() && !check->follower()->isStale(), "the check shown");
        *findings = check->findingModel()->findings().size();
        check->close();
        settle();
    }
    return bench::median(ms);
}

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
    const bench::OneEditorBench opened(argc, argv);
    TMainFrm &main = opened.main();
    ProgramTable &table = opened.table();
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

    // F7 on each adversary: within a tenth of a second a user waits for no
    // window.
    bench::line(QStringLiteral("F7 at %1 rows, programs made to be slow to check (median of 5, milliseconds)").arg(Rows));
    constexpr double F7BudgetMs = 100;
    for (const Adversary &a : adversaries(Rows)) {
        std::size_t findings = 0;
        const double ms = pressF7Ms(main, table, a.rows, &findings);
        allMet &= bench::goal(QStringLiteral("F7, %1 (%2 findings), against a budget of")
                                  .arg(QLatin1String(a.name))
                                  .arg(findings),
                              ms, F7BudgetMs, 1.0, QStringLiteral("ms"));
    }

    table.replaceAll({});
    settle();
    return allMet ? 0 : 1;
}
