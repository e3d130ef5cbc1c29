// Editing at scale: append, insert before the current row, edit the current
// row and delete it, each through the editing flow (EditCmd with the real
// dialogs' conversions, answered OK at once) into the main window's table
// with its grid and model attached and the grid repainted after each edit,
// in tables of 100,000 and 1,000,000 rows against one of 10 rows.
#include "app/Startup.h"
#include "BenchSupport.h"
#include "mainwindow/GridModel.h"
#include "SampleRows.h"
#include "ShownEditor.h"

#include <QApplication>
#include <array>
#include <memory>

namespace {

enum Op { AppendOp, InsertOp, EditOp, DeleteOp, OpCount };
const std::array<const char *, OpCount> kOpNames = {"append", "insert before current", "edit current",
                                                   "delete current"};
constexpr int Repeats = 301;

using bench::require;
using bench::settle;

// Median microseconds of each operation on a table of `rows` rows. Each
// timed edit starts from the same table: the row count is restored (and the
// current row put back in the middle) between edits, untimed.
std::array<double, OpCount> perOperationUs(TMainFrm &main, ProgramTable &table, int rows,
                                           bool pump)
{
    table.replaceAll(bench::sampleRows(main, rows));
    settle();
    const std::vector<int> kinds = bench::kindsReadyForOk(main);
    std::vector<std::unique_ptr<bench::AnsweredDialog>> answered(KindCount);
    for (int k : kinds)
        answered[std::size_t(k)] = std::make_unique<bench::AnsweredDialog>(main.dialogOf(k));
    bench::YesAsker yes;
    EditFlow flow(table, [&](int k) -> CmdDialog * { return answered[std::size_t(k)].get(); }, yes);
    const int middle = rows / 2;

    std::array<double, OpCount> result{};
    for (int op = 0; op < OpCount; ++op) {
        std::vector<double> us;
        for (int i = 0; i < Repeats + 1; ++i) {
            table.setCurrent(middle);
            if (pump)
                settle();
            require(table.RecNo() == middle && table.RecordCount() == rows, "start");
            const int kind = kinds[std::size_t(i) % kinds.size()];
            QElapsedTimer t;
            t.start();
            switch (Op(op)) {
            case AppendOp: flow.EditCmd(kind, false, false); break;
            case InsertOp: flow.EditCmd(kind, false, true); break;
            case EditOp: flow.EditCurrentRow(); break;
            case DeleteOp: flow.DeleteCurrentRow(); break;
            case OpCount: break;
            }
            if (pump)
                settle();
            const double elapsed = double(t.nsecsElapsed()) / 1e3;
            if (i > 0) // the first is a warm-up
                us.push_back(elapsed);

            switch (Op(op)) {
            case AppendOp:
                require(table.RecordCount() == rows + 1 && table.RecNo() == rows, "append");
                table.takeRows(table.RecNo(), 1);
                break;
            case InsertOp:
                require(table.RecordCount() == rows + 1 && table.RecNo() == middle, "insert");
                table.takeRows(table.RecNo(), 1);
                break;
            case EditOp: require(table.RecordCount() == rows, "edit"); break;
            case DeleteOp:
                require(table.RecordCount() == rows - 1, "delete");
                table.setCurrent(middle);
                table.Insert();
                table.setInt(Column::CmdID, Delay);
                table.Post();
                break;
            case OpCount: break;
            }
            if (pump)
                settle();
        }
        result[std::size_t(op)] = bench::median(us);
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    TCorvaneApplication app(argc, argv);
    const bench::ShownEditor editor;
    TMainFrm &main = editor.main();

    constexpr int Small = 10, Large = 100000, Huge = 1000000;
    bench::line(QStringLiteral("Editing at scale (median of %1 edits each, microseconds per edit)").arg(Repeats));

    // The real window: the table the grid shows, the grid repainted after each edit.
    const auto small = perOperationUs(main, main.document().Mem_Main(), Small, true);
    const auto large = perOperationUs(main, main.document().Mem_Main(), Large, true);
    bool allMet = true;
    for (int op = 0; op < OpCount; ++op)
        allMet &= bench::goal(QStringLiteral("%1, %2 rows against %3 rows").arg(QLatin1String(kOpNames[std::size_t(op)])).arg(Large).arg(Small),
                              large[std::size_t(op)], small[std::size_t(op)], 2.0, QStringLiteral("us"));
    const auto huge = perOperationUs(main, main.document().Mem_Main(), Huge, true);
    for (int op = 0; op < OpCount; ++op)
        allMet &= bench::goal(QStringLiteral("%1, %2 rows against %3 rows").arg(QLatin1String(kOpNames[std::size_t(op)])).arg(Huge).arg(Small),
                              huge[std::size_t(op)], small[std::size_t(op)], 1.5, QStringLiteral("us"));

    // Where the time goes: the same edits on a table with only the grid's
    // model attached, and on a bare table.
    ProgramTable modelOnly;
    GridModel model(modelOnly);
    ProgramTable bare;
    const auto modelSmall = perOperationUs(main, modelOnly, Small, false);
    const auto modelLarge = perOperationUs(main, modelOnly, Large, false);
    const auto bareSmall = perOperationUs(main, bare, Small, false);
    const auto bareLarge = perOperationUs(main, bare, Large, false);
    bench::line(QStringLiteral("  breakdown, us per edit at %1 / %2 rows:").arg(Small).arg(Large));
    for (int op = 0; op < OpCount; ++op) {
        const std::size_t o = std::size_t(op);
        bench::line(QStringLiteral("    %1: window %2 / %3, model without view %4 / %5, table alone %6 / %7")
                        .arg(QLatin1String(kOpNames[o]))
                        .arg(small[o], 0, 'f', 1).arg(large[o], 0, 'f', 1)
                        .arg(modelSmall[o], 0, 'f', 1).arg(modelLarge[o], 0, 'f', 1)
                        .arg(bareSmall[o], 0, 'f', 1).arg(bareLarge[o], 0, 'f', 1));
    }
    main.document().Mem_Main().replaceAll({});
    return allMet ? 0 : 1;
}
