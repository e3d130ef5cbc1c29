// Undo and redo at scale: each kind of edit made once through the editing
// flow (EditCmd with the real dialogs' conversions, answered OK at once),
// then undone and redone again and again, in the main window's table with
// its grid shown and repainted after each step, in a table of 1,000,000
// rows against one of 10 rows. Also a paste of 100 rows and a move of one
// row, each timed itself, and what the history holds after 1,000 edits.
#include "app/Startup.h"
#include "BenchSupport.h"
#include "core/editing/EditFlow.h"
#include "SampleRows.h"
#include "ShownEditor.h"

#include <QApplication>
#include <array>
#include <memory>

namespace {

using bench::require;
using bench::settle;

enum Op { AppendOp, InsertOp, EditOp, DeleteOp, CutOp, PasteOp, MoveOp, NewProjectOp, OpCount };
const std::array<const char *, OpCount> kOpNames = {
    "append", "insert before current", "edit current", "delete current", "cut of 5 rows",
    "paste of 100 rows", "move one row up", "new project"};
constexpr int Repeats = 201;
constexpr int PastedRows = 100;
constexpr int CutCount = 5; // half the small table

struct Figures
{
    std::array<double, OpCount> action{}; // paste and move only
    std::array<double, OpCount> undo{};
    std::array<double, OpCount> redo{};
};

// The real dialog's answer, its value changed by one, so that an edit of a
// row always changes it (an unchanged row is no step to undo).
class ChangingDialog : public bench::AnsweredDialog
{
public:
    using AnsweredDialog::AnsweredDialog;
    void GetCmd(TRunCmd &cmd) override
    {
        AnsweredDialog::GetCmd(cmd);
        cmd.CmdValue ^= 1;
    }
};

// The editor's table with `rows` rows, the current row in the middle, and a
// flow whose dialogs answer OK at once.
struct Bench
{
    TMainFrm &main;
    ProgramTable &table = main.document().Mem_Main();
    std::vector<int> kinds = bench::kindsReadyForOk(main);
    std::vector<std::unique_ptr<ChangingDialog>> answered =
        std::vector<std::unique_ptr<ChangingDialog>>(KindCount);
    bench::YesAsker yes;
    std::unique_ptr<EditFlow> flow;

    Bench(TMainFrm &m, int rows) : main(m)
    {
        for (int k : kinds)
            answered[std::size_t(k)] = std::make_unique<ChangingDialog>(main.dialogOf(k));
        table.replaceAll(bench::sampleRows(main, rows));
        settle();
        flow = std::make_unique<EditFlow>(
            table, [this](int k) -> CmdDialog * { return answered[std::size_t(k)].get(); }, yes);
    }

    void act(Op op, int i, const QList<ProgramRow> &clip)
    {
        const int middle = table.RecordCount() / 2;
        switch (op) {
        case AppendOp: flow->EditCmd(kinds[std::size_t(i) % kinds.size()], false, false); break;
        case InsertOp: flow->EditCmd(kinds[std::size_t(i) % kinds.size()], false, true); break;
        case EditOp: flow->EditCurrentRow(); break;
        case DeleteOp: flow->DeleteCurrentRow(); break;
        case CutOp: flow->CutRows({RowSpan{middle - CutCount / 2, CutCount}}); break;
        case PasteOp: flow->PasteRows(clip, true); break;
        case MoveOp: flow->MoveRows(spanOfRow(middle), -1); break;
        case NewProjectOp: flow->NewProject(); break;
        case OpCount: break;
        }
    }
};

struct Samples
{
    std::vector<double> action, undo, redo;
};

// One round of `op` in b's table: the action, an undo and a redo untimed in
// between, then the timed redo and the timed undo, leaving the table as it was.
void round(Bench &b, Op op, int i, const QList<ProgramRow> &clip, Samples *keep)
{
    const int rows = b.table.RecordCount();
    b.table.setCurrent(rows / 2);
    settle();
    const std::size_t stepsBefore = b.flow->history().doneCount();
    const double action = bench::timeMs([&] { b.act(op, i, clip); settle(); });
    require(b.flow->history().doneCount() == stepsBefore + 1, kOpNames[std::size_t(op)]);
    b.flow->Undo();
    settle();
    const double redo = bench::timeMs([&] { b.flow->Redo(); settle(); });
    const double undo = bench::timeMs([&] { b.flow->Undo(); settle(); });
    require(b.table.RecordCount() == rows, "undo gives the table back");
    if (!keep)
        return;
    keep->action.push_back(action * 1000);
    keep->undo.push_back(undo * 1000);
    keep->redo.push_back(redo * 1000);
}

Figures figuresOf(const std::array<Samples, OpCount> &samples)
{
    Figures f;
    for (std::size_t o = 0; o < OpCount; ++o) {
        f.action[o] = bench::median(samples[o].action);
        f.undo[o] = bench::median(samples[o].undo);
        f.redo[o] = bench::median(samples[o].redo);
    }
    return f;
}

// The small and the large table in two editors, their rounds taken in
// turn, so that both sides of each ratio see the machine in the same state.
std::pair<Figures, Figures> measure(TMainFrm &smallMain, int smallRows, TMainFrm &largeMain, int largeRows)
{
    Bench small(smallMain, smallRows), large(largeMain, largeRows);
    const QList<ProgramRow> clip = bench::sampleRows(smallMain, PastedRows);
    std::array<Samples, OpCount> smallSamples, largeSamples;
    for (int op = 0; op < OpCount; ++op) {
        for (int i = 0; i <= Repeats; ++i) { // the first round warms up
            round(small, Op(op), i, clip, i > 0 ? &smallSamples[std::size_t(op)] : nullptr);
            round(large, Op(op), i, clip, i > 0 ? &largeSamples[std::size_t(op)] : nullptr);
        }
    }
    small.table.replaceAll({});
    large.table.replaceAll({});
    settle();
    return {figuresOf(smallSamples), figuresOf(largeSamples)};
}

// What the history holds after 1,000 edits of rows of a table of `rows`.
void historyMemory(TMainFrm &main, int rows)
{
    Bench b(main, rows);
    constexpr int Edits = 1000;
    const qint64 rssBefore = bench::procStatusKb("VmRSS");
    for (int i = 0; i < Edits; ++i) {
        b.table.setCurrent(int((qint64(i) * 7919) % rows));
        b.act(i % 2 ? EditOp : InsertOp, i, {});
    }
    settle();
    const qint64 rssAfter = bench::procStatusKb("VmRSS");
    const std::size_t steps = b.flow->history().stepCount();
    const double held = double(b.flow->history().memoryBytes()) / double(steps);
    bench::line(QStringLiteral("  history after %1 edits (inserts and edits of rows) in %2 rows: %3 steps, "
                               "%4 bytes held per step; resident set grew %5 kB (%6 bytes per step, "
                               "with the inserted rows themselves)")
                    .arg(Edits).arg(rows).arg(steps).arg(held, 0, 'f', 0)
                    .arg(rssAfter - rssBefore)
                    .arg(rssBefore > 0 ? double(rssAfter - rssBefore) * 1024.0 / double(steps) : 0.0, 0, 'f', 0));
    b.table.replaceAll({});
    settle();
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    TCorvaneApplication app(argc, argv);
    const bench::ShownEditor smallEditor, largeEditor;

    // The large table's size, 1,000,000 unless given: bench_history ROWS.
    constexpr int Small = 10;
    const int Large = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 1000000;
    require(Large > Small, "a row count above 10");
    bench::line(QStringLiteral("Undo and redo at scale (median of %1 each, microseconds, grid shown)").arg(Repeats));
    const auto [small, large] = measure(smallEditor.main(), Small, largeEditor.main(), Large);
    bool allMet = true;
    for (int op = 0; op < OpCount; ++op) {
        const std::size_t o = std::size_t(op);
        const QString name = QLatin1String(kOpNames[o]);
        if (op == PasteOp || op == MoveOp)
            allMet &= bench::goal(QStringLiteral("%1, %2 rows against %3 rows").arg(name).arg(Large).arg(Small),
                                  large.action[o], small.action[o], 1.5, QStringLiteral("us"));
        allMet &= bench::goal(QStringLiteral("undo of %1, %2 rows against %3 rows").arg(name).arg(Large).arg(Small),
                              large.undo[o], small.undo[o], 1.5, QStringLiteral("us"));
        allMet &= bench::goal(QStringLiteral("redo of %1, %2 rows against %3 rows").arg(name).arg(Large).arg(Small),
                              large.redo[o], small.redo[o], 1.5, QStringLiteral("us"));
    }
    historyMemory(smallEditor.main(), 100000);
    return allMet ? 0 : 1;
}
