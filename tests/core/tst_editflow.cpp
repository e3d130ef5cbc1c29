/*
 * Drives EditFlow against a real ProgramTable with fake dialogs and a fake asker, then checks the
 * rows, the current row and the undo history. A new or edited command goes from EditCmd to the
 * dialog looked up for its kind, which is shown, read back through GetCmd and written to the
 * table; deleting the current row and starting a new project ask a question first. A test
 * therefore sets the dialog's text and the asker's answer before it calls the flow. The last test
 * mixes actions at random and checks undo and redo against saved copies of the table.
 */
#include "core/editing/EditFlow.h"
#include "core/record/AppError.h"
#include "core/record/IntConv.h"
#include "core/record/Kinds.h"
#include "support/FakeAsker.h"
#include "support/TableFixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using testing::FakeAsker;

namespace {

// A dialog double with one edit: GetCmd converts `text` into CmdValue and
// CmdValue2; like kinds 19 and 20 it can leave CmdValue3 unwritten.
struct FakeDialog : CmdDialog
{
    int kind = 0;
    QString text = "0";
    bool answerOk = true;
    bool writesValue3 = true;
    int shown = 0;
    int setCalls = 0;
    TRunCmd lastSet;

    void SetCmd(const TRunCmd &c) override
    {
        ++setCalls;
        lastSet = c;
        // Loading a row overwrites the text with the row's own value, so a plain edit gives that
        // value back; tests that want another result override SetCmd to do nothing.
        text = IntToStr(c.CmdValue);
    }
    bool ShowModal() override
    {
        ++shown;
        return answerOk;
    }
    void GetCmd(TRunCmd &c) override
    {
        c.CmdID = quint16(kind);
        c.CmdObject = 3;
        // Text that is no integer raises AppError here, when CmdID and CmdObject are already
        // written: the record is then half filled, and the flow must keep it out of the table.
        c.CmdValue = StrToInt(text);
        c.CmdValue2 = c.CmdValue * 2;
        if (writesValue3)
            c.CmdValue3 = 9;
    }
    QString GetName() override { return "[v=" + text + "]"; }
};

struct Fixture
{
    ProgramTable table;
    FakeDialog dialogs[KindCount];
    FakeAsker asker;
    // Has to be declared last: it is built from the table and the asker, and its lookup points
    // into dialogs, while members are created in order of declaration and destroyed in reverse.
    // The lookup does not check k, so it counts on the flow to turn away kinds outside the table
    // first.
    EditFlow flow{table, [this](int k) -> CmdDialog * { return &dialogs[k]; }, asker};

    Fixture()
    {
        for (int k = 0; k < KindCount; ++k)
            dialogs[k].kind = k;
    }
    // Adds rows through the flow, one per value text.
    void add(const QStringList &values, bool insert = false)
    {
        for (const QString &v : values) {
            // The text has to be in place before EditCmd, which reads it through GetCmd. The flags
            // after the kind are edit and insert. With insert set, several values end up in
            // reverse, since each row goes before the one inserted just earlier.
            dialogs[Delay].text = v;
            flow.EditCmd(Delay, false, insert);
        }
    }
    QString captions() const
    {
        QStringList s;
        // Cuts the value out of the caption: [v=10] loses its first three characters and its last
        // one, leaving 10.
        for (const ProgramRow &r : table.rows())
            s << r.CmdCaption.mid(3).chopped(1);
        return s.join(',');
    }
    QString current() const { return table.currentRow().CmdCaption.mid(3).chopped(1); }
};

} // namespace

class TestEditFlow : public QObject
{
    Q_OBJECT

private slots:
    void kindTableIsConsistent()
    {
        // A set drops duplicates, so reaching KindCount at the end proves that no two kinds share
        // a form name.
        QSet<QString> forms;
        for (int k = 0; k < KindCount; ++k) {
            const KindInfo &info = kindInfo(k);
            QCOMPARE(info.code, k);
            QCOMPARE(info.formName(), QString::fromLatin1(info.name) + "Frm");
            QCOMPARE(QString::fromLatin1(info.dialogClass), "T" + info.formName());
            forms << info.formName();
        }
        QCOMPARE(forms.size(), KindCount);
    }

    void appendGoesAfterLastWhateverIsCurrent()
    {
        Fixture f;
        f.add({"1", "2", "3"});
        f.table.setCurrent(0);
        f.add({"4"});
        QCOMPARE(f.captions(), QString("1,2,3,4"));
        QCOMPARE(f.current(), QString("4"));
    }

    void insertChainGoesBeforeThePreviousInsert()
    {
        Fixture f;
        f.add({"1", "2", "3"});
        f.table.setCurrent(1);
        // The 10 goes before row 1, which holds 2, and becomes the current row itself; the next
        // insert therefore lands before 10, not before 2.
        f.add({"10"}, true);
        QCOMPARE(f.captions(), QString("1,10,2,3"));
        QCOMPARE(f.current(), QString("10"));
        f.add({"20"}, true);
        QCOMPARE(f.captions(), QString("1,20,10,2,3"));
        QCOMPARE(f.current(), QString("20"));
    }

    void insertIntoEmptyTable()
    {
        Fixture f;
        f.add({"5"}, true);
        QCOMPARE(f.captions(), QString("5"));
        QCOMPARE(f.table.RecNo(), 0);
    }

    void newCommandWritesEveryColumnFromAFreshRecord()
    {
        Fixture f;
        f.dialogs[P_Rel].text = "500";
        f.flow.EditCmd(P_Rel, false, false);
        QCOMPARE(f.dialogs[P_Rel].setCalls, 0); // no SetCmd for a new command
        const ProgramRow &r = f.table.row(0);
        QCOMPARE(r.CmdID, int(P_Rel));
        QCOMPARE(r.ObjectID, 3);
        QCOMPARE(r.Value, 500);
        QCOMPARE(r.Value2, 1000);
        QCOMPARE(r.Value3, 9);
        QCOMPARE(r.CmdCaption, QString("[v=500]"));
        QVERIFY(!r.CmdColor.has_value());
    }

    void editRewritesInPlaceFromTheRow()
    {
        Fixture f;
        f.add({"1", "2", "3"});
        f.table.setCurrent(1);
        f.dialogs[Delay].text = "junk"; // SetCmd replaces it with the row's value
        f.flow.EditCurrentRow();
        QCOMPARE(f.dialogs[Delay].setCalls, 1);
        QCOMPARE(f.dialogs[Delay].lastSet.CmdValue, 2);
        QCOMPARE(f.dialogs[Delay].lastSet.CmdValue2, 4);
        QVERIFY(f.dialogs[Delay].lastSet.CmdCaption.isEmpty()); // the caption is rebuilt, not read
        QCOMPARE(f.captions(), QString("1,2,3"));
        QCOMPARE(f.table.RecNo(), 1);
    }

    void editKeepsValue3WhenTheDialogLeavesItUnwritten()
    {
        Fixture f;
        ProgramRow stored;
        stored.CmdID = LineRel;
        stored.Value3 = -77;
        f.table.replaceAll({stored});
        // GetCmd now leaves CmdValue3 alone, so what reaches the row is what the record held
        // before: the -77 loaded from the row.
        f.dialogs[LineRel].writesValue3 = false;
        f.flow.EditCurrentRow();
        QCOMPARE(f.table.row(0).Value3, -77);
        // A new command of that kind starts from a fresh record: 0.
        f.flow.EditCmd(LineRel, false, false);
        QCOMPARE(f.table.row(1).Value3, 0);
    }

    void editReadsLow16BitsOfTheRow()
    {
        Fixture f;
        ProgramRow stored;
        stored.CmdID = Delay;
        // 65540 is 0x10004 in hex; the record's field takes the low 16 bits, which are 4.
        stored.ObjectID = 65536 + 4;
        f.table.replaceAll({stored});
        f.flow.EditCurrentRow();
        QCOMPARE(int(f.dialogs[Delay].lastSet.CmdObject), 4);
    }

    void cancelWritesNothing()
    {
        Fixture f;
        f.add({"1", "2"});
        f.table.setCurrent(0);
        f.dialogs[Delay].answerOk = false;
        f.dialogs[Delay].text = "3";
        f.flow.EditCmd(Delay, false, false);
        f.flow.EditCmd(Delay, false, true);
        f.flow.EditCurrentRow();
        QCOMPARE(f.captions(), QString("1,2"));
        QCOMPARE(f.table.RecNo(), 0);
        // The cancelled edit still loaded the row into the dialog.
        QCOMPARE(f.dialogs[Delay].text, QString("1"));
    }

    void failedConversionLeavesTableUntouched_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("insert");
        QTest::newRow("append") << false << false;
        QTest::newRow("insert") << false << true;
        QTest::newRow("edit") << true << false;
    }
    void failedConversionLeavesTableUntouched()
    {
        QFETCH(bool, edit);
        QFETCH(bool, insert);
        Fixture f;
        f.add({"1", "2"});
        f.table.setCurrent(0);
        const QList<ProgramRow> before = f.table.rows();
        struct BadText : FakeDialog {
            // Without this the edit case would load the row's valid value over 1.5, and no error
            // would be raised.
            void SetCmd(const TRunCmd &) override {}
        } bad;
        bad.kind = Delay;
        bad.text = "1.5";
        EditFlow flow(f.table, [&](int) -> CmdDialog * { return &bad; }, f.asker);
        try {
            flow.EditCmd(Delay, edit, insert);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QString("''1.5'' is not a valid integer value"));
        }
        QCOMPARE(f.table.rows(), before);
        QCOMPARE(f.table.RecNo(), 0);
        // Equal rows alone would not show a change begun and never finished, so the table must not
        // be open either.
        QVERIFY(!f.table.isOpen());
    }

    void kindsOutsideTheTableDoNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("negative") << -1;
        QTest::newRow("29") << 29;
        // 65539 is 65536 + 3, so a kind cut to 16 bits would pass for 3; the whole number has to
        // be checked.
        QTest::newRow("65539") << 65539;
    }
    void kindsOutsideTheTableDoNothing()
    {
        QFETCH(int, kind);
        Fixture f;
        int looked = 0;
        EditFlow flow(f.table, [&](int k) -> CmdDialog * { ++looked; return &f.dialogs[k % KindCount]; }, f.asker);
        flow.EditCmd(kind, false, false);
        QVERIFY(f.table.IsEmpty());
        QCOMPARE(looked, 0);
    }

    void doubleClickOnARowOfNoKindIsIgnored()
    {
        Fixture f;
        ProgramRow stored;
        stored.CmdID = 65539; // low 16 bits are 3, but the row's kind is not 3
        f.table.replaceAll({stored});
        f.flow.EditCurrentRow();
        for (const FakeDialog &d : f.dialogs)
            QCOMPARE(d.shown, 0);
        QCOMPARE(f.table.row(0), stored);
    }

    void emptyTableIgnoresEditAndDelete()
    {
        Fixture f;
        f.flow.EditCurrentRow();
        f.flow.EditCmd(Delay, true, false);
        f.flow.DeleteCurrentRow();
        QCOMPARE(f.dialogs[Delay].shown, 0);
        QVERIFY(f.asker.asked.isEmpty());
    }

    void deleteAsksAndObeys_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("after");
        QTest::newRow("ok") << true << "1,3";
        QTest::newRow("cancel") << false << "1,2,3";
    }
    void deleteAsksAndObeys()
    {
        QFETCH(bool, answer);
        QFETCH(QString, after);
        Fixture f;
        f.add({"1", "2", "3"});
        f.table.setCurrent(1);
        f.asker.answer = answer;
        f.flow.DeleteCurrentRow();
        QCOMPARE(f.asker.asked, QList<Question>{Question::DeleteCmd});
        QCOMPARE(f.captions(), after);
        // After the delete, the row that moves up into the gap becomes current: here 3 takes the
        // place of 2.
        QCOMPARE(f.current(), answer ? QString("3") : QString("2"));
    }

    void newProject_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("five rows, ok") << 5 << true << 0;
        QTest::newRow("five rows, cancel") << 5 << false << 5;
        QTest::newRow("empty table still asks") << 0 << true << 0;
    }
    void newProject()
    {
        QFETCH(int, rows);
        QFETCH(bool, answer);
        QFETCH(int, left);
        Fixture f;
        for (int i = 0; i < rows; ++i)
            f.add({QString::number(i)});
        f.asker.answer = answer;
        f.flow.NewProject();
        QCOMPARE(f.asker.asked, QList<Question>{Question::NewProject});
        QCOMPARE(f.table.RecordCount(), left);
    }

    // Only a change is a step: what changes nothing leaves nothing to undo.
    void onlyChangesAreSteps_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("step");
        QTest::newRow("new command") << "append" << true;
        QTest::newRow("cancelled dialog") << "cancel" << false;
        QTest::newRow("rejected number") << "bad" << false;
        QTest::newRow("edit that changes the row") << "edit 7" << true;
        // The row already holds 2, and the dialog writes the same object, Value2, Value3 and
        // caption again, so the old and the new row are equal.
        QTest::newRow("edit that leaves the row as it was") << "edit 2" << false;
        QTest::newRow("cancelled delete") << "delete no" << false;
        QTest::newRow("new project of an empty table") << "new empty" << false;
        QTest::newRow("paste of nothing") << "paste none" << false;
        QTest::newRow("move past the top") << "move up 0" << false;
    }
    void onlyChangesAreSteps()
    {
        QFETCH(QString, action);
        QFETCH(bool, step);
        Fixture f;
        f.add({"1", "2"});
        f.table.setCurrent(1);
        // The two rows added above are steps of their own, so the action's share is taken as a
        // difference.
        const auto doneBefore = f.flow.history().doneCount();
        int notified = 0;
        QObject::connect(&f.flow, &EditFlow::historyChanged, [&] { ++notified; });
        if (action == "append") {
            f.add({"3"});
        } else if (action == "cancel") {
            f.dialogs[Delay].answerOk = false;
            f.add({"3"});
        } else if (action == "bad") {
            QVERIFY_THROWS_EXCEPTION(AppError, f.add({"x"}));
        } else if (action.startsWith("edit")) {
            struct Keep : FakeDialog {
                void SetCmd(const TRunCmd &) override {}
            } keep;
            keep.kind = Delay;
            keep.text = action.mid(5);
            // This flow has its own, still empty history over the same table, so its count is
            // compared directly, and the checks at the end, which watch f.flow, are skipped.
            EditFlow flow(f.table, [&](int) -> CmdDialog * { return &keep; }, f.asker);
            flow.EditCurrentRow();
            QCOMPARE(flow.history().doneCount(), std::size_t(step ? 1 : 0));
            return;
        } else if (action == "delete no") {
            f.asker.answer = false;
            f.flow.DeleteCurrentRow();
        } else if (action == "new empty") {
            Fixture empty;
            empty.flow.NewProject();
            QVERIFY(!empty.flow.canUndo());
            return;
        } else if (action == "paste none") {
            f.flow.PasteRows({}, false);
        } else {
            f.flow.MoveRows(spanOfRow(0), -1);
        }
        QCOMPARE(f.flow.history().doneCount() - doneBefore, std::size_t(step ? 1 : 0));
        QCOMPARE(notified, step ? 1 : 0);
    }

    // Each action tells the views where the current row ended up once, when
    // its changes are all made, and the history's listeners once after that.
    void eachActionTellsItsEndOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("current");
        QTest::newRow("delete of two runs") << "delete" << "2";
        QTest::newRow("its undo") << "undo" << "1";
        QTest::newRow("its redo") << "redo" << "2";
        QTest::newRow("move of two runs") << "move" << "2";
        QTest::newRow("paste") << "paste" << "x";
        QTest::newRow("new command") << "add" << "9";
    }
    void eachActionTellsItsEndOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, current);
        Fixture f;
        f.add({"1", "2", "3", "4", "5"});
        // A span is a first row and a count: these are row 0 and rows 2 to 3, so the delete takes
        // the values 1, 3 and 4 and leaves 2 and 5.
        const RowSpans twoRuns{RowSpan{0, 1}, RowSpan{2, 2}};
        f.asker.answer = true;
        // The steps that undo and redo need are made before anyone listens, so their reports do
        // not end up in seen.
        if (action == "undo" || action == "redo")
            f.flow.DeleteRows(twoRuns, Question::DeleteRecord);
        if (action == "redo")
            f.flow.Undo();

        struct Told : TableListener {
            QStringList seen;
            void currentChanged(int row) override { seen << QString("@%1").arg(row); }
            void rowsSelected(const RowSpans &) override { seen << "selected"; }
        } told;
        f.table.addListener(&told);
        QObject::connect(&f.flow, &EditFlow::historyChanged, [&] { told.seen << "history"; });
        if (action == "delete") {
            f.flow.DeleteRows(twoRuns, Question::DeleteRecord);
        } else if (action == "undo") {
            f.flow.Undo();
        } else if (action == "redo") {
            f.flow.Redo();
        } else if (action == "move") {
            f.flow.MoveRows({RowSpan{1, 1}, RowSpan{3, 1}}, +1);
        } else if (action == "paste") {
            ProgramRow r = f.table.row(0);
            // This caption has three characters before the x and one after it, so current() cuts
            // out the x just as it cuts the value from [v=...].
            r.CmdCaption = "[延时x]";
            f.flow.PasteRows({r, r}, false);
        } else {
            f.add({"9"});
        }
        // told is destroyed before f, whose table was given its address, so it has to be taken out
        // first.
        f.table.removeListener(&told);
        QCOMPARE(f.current(), current);
        // Undo, redo, move and paste also report a selection, between the current row and the
        // history; delete and add do not.
        const bool selects = action != "delete" && action != "add";
        const QString at = QString("@%1").arg(f.table.RecNo());
        QCOMPARE(told.seen, selects ? QStringList({at, "selected", "history"}) : QStringList({at, "history"}));
    }

    // Undo of an open gives the old table back, with the row the user stood on.
    void undoOfOpenRestoresTheTableAndItsCurrentRow()
    {
        Fixture f;
        f.add({"1", "2", "3"});
        f.table.setCurrent(2);
        QList<ProgramRow> file = f.table.rows().mid(0, 1);
        f.flow.OpenProject(file);
        QCOMPARE(f.captions(), QString("1"));
        f.flow.Undo();
        QCOMPARE(f.captions(), QString("1,2,3"));
        QCOMPARE(f.table.RecNo(), 2);
        f.flow.Redo();
        QCOMPARE(f.captions(), QString("1"));
        QCOMPARE(f.table.RecNo(), 0);
        // A new step after an undo drops what could have been redone.
        f.flow.Undo();
        // The undone open could still be redone; this append is a new step and drops it, so the
        // next Undo takes back the 4 and not the open.
        f.add({"4"});
        QVERIFY(!f.flow.canRedo());
        f.flow.Undo();
        QCOMPARE(f.captions(), QString("1,2,3"));
    }

    // Any mix of actions, on runs of rows near and far apart, is taken back
    // step by step to each table it came from, and done again to each table
    // it made.
    void everyStepUndoesAndRedoesToTheTablesItJoined()
    {
        struct Keep : FakeDialog { // an edit takes the text given, not the row's
            void SetCmd(const TRunCmd &) override {}
        } dialog;
        dialog.kind = Delay;
        ProgramTable table;
        FakeAsker asker;
        EditFlow flow(table, [&](int) -> CmdDialog * { return &dialog; }, asker);
        // A fixed seed gives the same actions in each run, so a failure can be repeated; a draw
        // added or removed changes everything after it.
        QRandomGenerator random(20261231);
        // Up to three runs of up to three rows, the current row among them
        // as the grid always has it.
        const auto someRows = [&] {
            const int n = table.RecordCount();
            RowSpans spans = spanOfRow(table.RecNo());
            for (int runs = random.bounded(3); runs > 0; --runs) {
                const int first = random.bounded(n);
                // The length is kept inside the table: with 10 rows and first at 9, qMin gives 1,
                // bounded(1) gives 0 and the run is one row long.
                spans.push_back({first, 1 + random.bounded(qMin(3, n - first))});
            }
            return normalisedSpans(std::move(spans));
        };

        // Entry k is the table after k steps; entry 0 is the empty table from before the first.
        QList<QList<ProgramRow>> tables = {table.rows()};
        for (int step = 0; step < 400; ++step) {
            const int n = table.RecordCount();
            if (n > 0)
                table.setCurrent(random.bounded(n));
            dialog.text = QString::number(step);
            // An empty table gets ops 0 to 2, which need no row, so someRows is called only when
            // there are rows to draw from. Past 40 rows op 9 joins in; it falls through to the
            // final delete and so holds back the table's growth.
            const int op = random.bounded(n > 40 ? 10 : n == 0 ? 3 : 9);
            const bool insert = random.bounded(2) == 0;
            // Opening and clearing replace the whole table, so they are limited to steps divisible
            // by 50 and 60; on other steps op 2 inserts a command and op 7 deletes rows.
            if (op == 0)
                flow.EditCmd(Delay, false, insert);
            else if (op == 1)
                flow.PasteRows(testing::delayRows(1000 * step, 1 + random.bounded(4)), insert);
            else if (op == 2 && step % 50 == 0)
                flow.OpenProject(testing::delayRows(1000 * step, random.bounded(6)));
            else if (op == 2)
                flow.EditCmd(Delay, false, true);
            else if (op == 3)
                flow.EditCurrentRow();
            else if (op == 4 || op == 5)
                flow.MoveRows(someRows(), op == 4 ? -1 : +1);
            else if (op == 6)
                flow.CutRows(someRows());
            else if (op == 7 && step % 60 == 0)
                flow.NewProject();
            else
                flow.DeleteRows(someRows(), Question::DeleteCmd);
            // Before the action the history held tables.size() - 1 steps. One more means that
            // something changed, and the result is kept; an action without effect adds no entry.
            // The check below fails if one action made two steps or if old steps were dropped.
            if (flow.history().doneCount() == std::size_t(tables.size()))
                tables << table.rows();
            QCOMPARE(flow.history().doneCount(), std::size_t(tables.size() - 1));
        }
        // Guards against a run in which too many actions had no effect: at least 300 of the 400
        // must have been steps.
        QVERIFY(tables.size() > 300);

        // Undoing step k leads from entry k back to entry k - 1, so the loop ends on the empty
        // table.
        for (qsizetype k = tables.size() - 1; k > 0; --k) {
            flow.Undo();
            QCOMPARE(table.rows(), tables.at(k - 1));
        }
        QVERIFY(!flow.canUndo());
        for (qsizetype k = 1; k < tables.size(); ++k) {
            flow.Redo();
            QCOMPARE(table.rows(), tables.at(k));
        }
        QVERIFY(!flow.canRedo());
    }
};

// No application object is created here; the historyChanged connections work all the same, being
// direct calls within one thread.
QTEST_APPLESS_MAIN(TestEditFlow)
#include "tst_editflow.moc"
