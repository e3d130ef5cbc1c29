// Editing at scale: append, insert before the current row, edit the current
// row and delete it, each through the editing flow (EditCmd with the real
// dialogs' conversions, answered OK at once) into the main window's table
// with its grid and model attached and the grid repainted after each edit,
// in tables of 100,000 and 1,000,000 rows against one of 10 rows. The small
// and the large table's edits are taken in turn, so that both sides of each
// ratio see the machine in the same state. Last, a paste of 1,000,000 rows
// as a spreadsheet's text against the same rows in the editor's own type.
#include "app/Startup.h"
#include "BenchSupport.h"
#include "core/editing/ClipboardRows.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/GridModel.h"
#include "SampleRows.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <array>
#include <memory>

namespace {

enum Op { AppendOp, InsertOp, EditOp, DeleteOp, OpCount };
const std::array<const char *, OpCount> kOpNames = {"append", "insert before current", "edit current",
                                                   "delete current"};
constexpr int Repeats = 301;

using bench::require;
using bench::settle;
using Figures = std::array<double, OpCount>;

// A table of `rows` rows and a flow over it whose dialogs answer OK at once.
// Each timed edit starts from the same table: the row count is restored
// (and the current row put back in the middle) after each edit, untimed.
class EditBench
{
public:
    EditBench(TMainFrm &main, ProgramTable &table, int rows, bool pump)
        : m_table(table), m_rows(rows), m_pump(pump), m_kinds(bench::kindsReadyForOk(main)),
          m_answered(KindCount)
    {
        m_table.replaceAll(bench::sampleRows(main, rows));
        settle();
        for (int k : m_kinds)
            m_answered[std::size_t(k)] = std::make_unique<bench::AnsweredDialog>(main.dialogOf(k));
        m_flow = std::make_unique<EditFlow>(
            m_table, [this](int k) -> CmdDialog * { return m_answered[std::size_t(k)].get(); }, m_yes);
    }
    ~EditBench()
    {
        m_table.replaceAll({});
        settle();
    }

    // Microseconds of the I-th edit OP.
    double timedEdit(Op op, int i)
    {
        const int middle = m_rows / 2;
        m_table.setCurrent(middle);
        if (m_pump)
            settle();
        require(m_table.RecNo() == middle && m_table.RecordCount() == m_rows, "start");
        const int kind = m_kinds[std::size_t(i) % m_kinds.size()];
        QElapsedTimer t;
        t.start();
        switch (op) {
        case AppendOp: m_flow->EditCmd(kind, false, false); break;
        case InsertOp: m_flow->EditCmd(kind, false, true); break;
        case EditOp: m_flow->EditCurrentRow(); break;
        case DeleteOp: m_flow->DeleteCurrentRow(); break;
        case OpCount: break;
        }
        if (m_pump)
            settle();
        const double elapsed = double(t.nsecsElapsed()) / 1e3;
        restore(op);
        return elapsed;
    }

private:
    void restore(Op op)
    {
        const int middle = m_rows / 2;
        switch (op) {
        case AppendOp:
            require(m_table.RecordCount() == m_rows + 1 && m_table.RecNo() == m_rows, "append");
            m_table.takeRows(m_table.RecNo(), 1);
            break;
        case InsertOp:
            require(m_table.RecordCount() == m_rows + 1 && m_table.RecNo() == middle, "insert");
            m_table.takeRows(m_table.RecNo(), 1);
            break;
        case EditOp: require(m_table.RecordCount() == m_rows, "edit"); break;
        case DeleteOp:
            require(m_table.RecordCount() == m_rows - 1, "delete");
            m_table.setCurrent(middle);
            m_table.Insert();
            m_table.setInt(Column::CmdID, Delay);
            m_table.Post();
            break;
        case OpCount: break;
        }
        if (m_pump)
            settle();
    }

    ProgramTable &m_table;
    const int m_rows;
    const bool m_pump;
    const std::vector<int> m_kinds;
    std::vector<std::unique_ptr<bench::AnsweredDialog>> m_answered;
    bench::YesAsker m_yes;
    std::unique_ptr<EditFlow> m_flow;
};

// Median microseconds of each edit in the small and the large bench, a
// round of the small one and a round of the large one in turn; the first
// round of each warms up.
std::pair<Figures, Figures> perOperationUs(EditBench &small, EditBench &large)
{
    Figures smallUs{}, largeUs{};
    for (int op = 0; op < OpCount; ++op) {
        std::vector<double> s, l;
        for (int i = 0; i <= Repeats; ++i) {
            const double smallEdit = small.timedEdit(Op(op), i);
            const double largeEdit = large.timedEdit(Op(op), i);
            if (i == 0)
                continue;
            s.push_back(smallEdit);
            l.push_back(largeEdit);
        }
        smallUs[std::size_t(op)] = bench::median(s);
        largeUs[std::size_t(op)] = bench::median(l);
    }
    return {smallUs, largeUs};
}

// A paste of ROWS through the grid's paste, the clipboard holding them as
// text only or also in the editor's own type (as a copy in the editor puts
// them), each into a table of 10 rows, timed until the grid has been
// repainted; undone after each, untimed. Rounds of both in turn.
bool pasteAgainstOwnType(TMainFrm &main, const QList<ProgramRow> &rows)
{
    constexpr int Rounds = 5;
    const QString text = ClipboardRows::toText(rows);
    const QByteArray own = ClipboardRows::toData(rows);
    ProgramTable &table = main.document().Mem_Main();
    table.replaceAll(bench::sampleRows(main, 10));
    settle();
    GridEditing &editing = *main.gridEditing();
    auto timedPaste = [&](bool ownType) {
        auto *data = new QMimeData;
        data->setText(text);
        if (ownType)
            data->setData(ClipboardRows::mimeType(), own);
        QGuiApplication::clipboard()->setMimeData(data);
        const double ms = bench::timeMs([&] {
            editing.paste();
            settle();
        });
        require(table.RecordCount() == 10 + rows.size(), "paste");
        main.flow().Undo();
        settle();
        require(table.RecordCount() == 10, "undo of the paste");
        return ms;
    };
    std::vector<double> textMs, ownMs;
    for (int round = 0; round <= Rounds; ++round) {
        const double t = timedPaste(false);
        const double o = timedPaste(true);
        if (round == 0)
            continue;
        textMs.push_back(t);
        ownMs.push_back(o);
    }
    QGuiApplication::clipboard()->clear();
    table.replaceAll({});
    settle();
    bench::line(QStringLiteral("  paste of %1 rows (%2 MB as text, %3 MB in our own type; median of %4)")
                    .arg(rows.size()).arg(double(text.toUtf8().size()) / 1e6, 0, 'f', 1)
                    .arg(double(own.size()) / 1e6, 0, 'f', 1).arg(Rounds));
    return bench::goal(QStringLiteral("paste of %1 rows as text against our own type").arg(rows.size()),
                       bench::median(textMs), bench::median(ownMs), 2.0, QStringLiteral("ms"));
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    TCorvaneApplication app(argc, argv);
    const bench::ShownEditor smallEditor, largeEditor;

    constexpr int Small = 10, Large = 100000, Huge = 1000000;
    bench::line(QStringLiteral("Editing at scale (median of %1 edits each, microseconds per edit)").arg(Repeats));

    // The real windows: the tables the grids show, each grid repainted after each edit.
    auto windowBench = [](const bench::ShownEditor &editor, int rows) {
        return std::make_unique<EditBench>(editor.main(), editor.main().document().Mem_Main(), rows, true);
    };
    bool allMet = true;
    Figures small{}, large{};
    {
        const auto smallBench = windowBench(smallEditor, Small);
        const auto largeBench = windowBench(largeEditor, Large);
        std::tie(small, large) = perOperationUs(*smallBench, *largeBench);
    }
    for (int op = 0; op < OpCount; ++op)
        allMet &= bench::goal(QStringLiteral("%1, %2 rows against %3 rows").arg(QLatin1String(kOpNames[std::size_t(op)])).arg(Large).arg(Small),
                              large[std::size_t(op)], small[std::size_t(op)], 2.0, QStringLiteral("us"));
    {
        const auto smallBench = windowBench(smallEditor, Small);
        const auto hugeBench = windowBench(largeEditor, Huge);
        const auto [smallAgain, huge] = perOperationUs(*smallBench, *hugeBench);
        for (int op = 0; op < OpCount; ++op)
            allMet &= bench::goal(QStringLiteral("%1, %2 rows against %3 rows").arg(QLatin1String(kOpNames[std::size_t(op)])).arg(Huge).arg(Small),
                                  huge[std::size_t(op)], smallAgain[std::size_t(op)], 1.5, QStringLiteral("us"));
    }

    // Where the time goes: the same edits on tables with only the grid's
    // model attached, and on bare tables.
    ProgramTable modelSmallTable, modelLargeTable;
    GridModel modelSmall(modelSmallTable), modelLarge(modelLargeTable);
    ProgramTable bareSmallTable, bareLargeTable;
    TMainFrm &main = smallEditor.main();
    Figures modelSmallUs{}, modelLargeUs{}, bareSmallUs{}, bareLargeUs{};
    {
        EditBench s(main, modelSmallTable, Small, false), l(main, modelLargeTable, Large, false);
        std::tie(modelSmallUs, modelLargeUs) = perOperationUs(s, l);
    }
    {
        EditBench s(main, bareSmallTable, Small, false), l(main, bareLargeTable, Large, false);
        std::tie(bareSmallUs, bareLargeUs) = perOperationUs(s, l);
    }
    bench::line(QStringLiteral("  breakdown, us per edit at %1 / %2 rows:").arg(Small).arg(Large));
    for (int op = 0; op < OpCount; ++op) {
        const std::size_t o = std::size_t(op);
        bench::line(QStringLiteral("    %1: window %2 / %3, model without view %4 / %5, table alone %6 / %7")
                        .arg(QLatin1String(kOpNames[o]))
                        .arg(small[o], 0, 'f', 1).arg(large[o], 0, 'f', 1)
                        .arg(modelSmallUs[o], 0, 'f', 1).arg(modelLargeUs[o], 0, 'f', 1)
                        .arg(bareSmallUs[o], 0, 'f', 1).arg(bareLargeUs[o], 0, 'f', 1));
    }

    allMet &= pasteAgainstOwnType(largeEditor.main(), bench::sampleRows(largeEditor.main(), Huge));
    return allMet ? 0 : 1;
}
