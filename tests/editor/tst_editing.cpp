// Undo and redo, several rows at once, the clipboard, moving rows and the
// grid's context menu, worked through the real main window as a user works
// it: clicks, keys, toolbar buttons and the command dialogs.
#include "app/Startup.h"
#include "core/editing/ClipboardRows.h"
#include "core/format/ProjectFile.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/main.h"
#include "support/DropDriver.h"
#include "support/MemoryLimit.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"
#include "widgets/CmdFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;
using testing::delayRow;
using testing::delayRows;

namespace {

// Runs as "1-2,4": rows counted from 0.
QString spansText(const RowSpans &spans)
{
    // The end of a span is one past its last row, hence the minus one: first 1 with count 2 gives
    // "1-2", while count 1 gives just "1". No spans at all give the empty string, which the data
    // tables use for "nothing selected".
    QStringList parts;
    for (const RowSpan &s : spans)
        parts << (s.count == 1 ? QString::number(s.first)
                               : QStringLiteral("%1-%2").arg(s.first).arg(s.end() - 1));
    return parts.join(QLatin1Char(','));
}

// The editor as started, with delays 1..n in the table (not through the
// editing flow: nothing to undo yet), the grid holding the focus.
struct Editor
{
    // The order of these members matters. Each is initialised from the ones above it, and the
    // references point into what forms holds. Destruction runs the other way, so the forms are
    // gone before the temporary folder with their settings file is removed.
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();
    TProgramGrid &grid = *main.grd_Main;
    GridEditing &editing = *main.gridEditing();

    explicit Editor(int rows = 0)
    {
        // With rows at 0 this leaves the table empty. Filling it directly rather than through the
        // flow is what lets tests check that act_Undo is still disabled after something that must
        // not count as a step.
        table.replaceAll(delayRows(1, rows));
        main.show();
        main.activateWindow();
        grid.setFocus();
        // QApplication::focusWidget() reports a widget only while its window is active, so keys
        // and focus checks would mean nothing before this wait has succeeded.
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    // Values of the rows, first to last: "1,2,3".
    QString values() const { return testing::values(table).join(QLatin1Char(',')); }
    // The selection in the same notation that select() takes, so a test can compare what it asked
    // for with what it finds.
    QString selected() const { return spansText(grid.selectedRows()); }

    QPoint rowCentre(int row) const
    {
        // visualRect answers in the viewport's coordinates, which is why the mouse events built on
        // this point are sent to grid.viewport() and not to the grid itself.
        return grid.visualRect(grid.model()->index(row, 2)).center();
    }
    void click(int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, rowCentre(row));
    }
    // "2" one row; "1-3" a run (click, Shift+click); "0,2-3" more (Ctrl+click,
    // Ctrl+Shift+click), as a user selects them.
    void select(const QString &rowList)
    {
        // For "0,2-3" this is a plain click on 0, Ctrl+click on 2, then Ctrl+Shift+click on 3. The
        // first click carries no Ctrl and so replaces any earlier selection. The row clicked last
        // ends up current: row 3 here, not row 0. Don't pass an empty string: split() still
        // returns one empty part, toInt() makes it 0, and row 0 would be clicked.
        const QStringList runs = rowList.split(QLatin1Char(','));
        for (int i = 0; i < runs.size(); ++i) {
            const QStringList ends = runs[i].split(QLatin1Char('-'));
            const Qt::KeyboardModifiers more = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
            click(ends[0].toInt(), more);
            if (ends.size() == 2)
                click(ends[1].toInt(), more | Qt::ShiftModifier);
        }
    }
    // A key in the grid. (A desktop gives the window back when a dialog
    // closes; the offscreen platform leaves none active.)
    void key(const QKeySequence &keys)
    {
        // The focus is restored only if it was lost, so a run of keys with no dialog in between
        // goes to the grid undisturbed. Activation comes before setFocus because the check below
        // reads the focus of the active window.
        if (QApplication::focusWidget() != &grid || QApplication::activeWindow() != &main) {
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            grid.setFocus();
        }
        QCOMPARE(QApplication::focusWidget(), &grid);
        // Only the first combination of the sequence is pressed. That suffices for single-step
        // shortcuts such as Ctrl+Z; a sequence of several strokes would be cut short here.
        const QKeyCombination k = keys[0];
        QTest::keyClick(&grid, k.key(), k.keyboardModifiers());
    }
    // The delay dialog, when it shows, gets `text` and OK.
    void answerDelay(const QString &text)
    {
        // Call this before the click or key that opens the dialog, since that call does not return
        // until the dialog has closed. The handler runs after this function has returned, so it
        // holds its own copies of the pointer and the text.
        TCmdFrm *dialog = main.dialogOf(Delay);
        onNextModal([dialog, text](QWidget *) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edt_Value"))->setText(text);
            dialog->Btn_OK->click();
        });
    }
    // The view shows the table's current row, highlighted among the selection.
    void checkCurrentShown() const
    {
        // An empty table needs no case of its own: RecNo() is then -1, and an invalid model index
        // also reports row -1. Only the highlight check has to be left out.
        const int row = table.RecNo();
        QCOMPARE(grid.currentIndex().row(), row);
        if (row >= 0)
            QVERIFY(grid.selectionModel()->isRowSelected(row, QModelIndex()));
    }
    // After an action, an undo or a redo: the first selected row is current.
    void checkFirstIsCurrent() const
    {
        // This is stricter than checkCurrentShown(). Selecting "1,3-4" by clicks leaves row 4
        // current, yet once a delete of those rows has been undone, row 1 must be current.
        checkCurrentShown();
        const RowSpans rows = grid.selectedRows();
        QCOMPARE(table.RecNo(), rows.empty() ? -1 : rows.front().first);
    }
};

} // namespace

// Each test builds its own Editor, so the table, selection and history start afresh for every data
// row. What the tests share is the application and its clipboard; a test that depends on the
// clipboard's content sets, fills or clears it first.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the application is set up before any
    // Editor creates its forms.
    void initTestCase() { initialiseApplication(); }

    // Each action as the user does it, the rows and selection it leaves, and
    // the same after Ctrl+Z and after Ctrl+Y (Ctrl+Shift+Z in one row).
    void actionUndoRedo_data()
    {
        // The columns follow one round trip: start, action, undo, redo. The values after undo need
        // no column, because the test records them before it acts; the selection after undo is
        // spelled out, as it can differ from the one after the action.
        QTest::addColumn<int>("rows");         // delays 1..rows
        QTest::addColumn<QString>("select");   // before the action
        QTest::addColumn<bool>("insert");      // 插入命令
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");    // values after the action (and after redo)
        QTest::addColumn<QString>("selAfter"); // selection after the action and after redo
        QTest::addColumn<QString>("selUndone");// selection after undo

        // With 插入命令 off, the new row goes after the last one whatever is selected: row 0 is
        // selected and the new row becomes row 3. The next case has it on, and the row goes before
        // the current one, taking its number 1.
        QTest::newRow("append by the toolbar") << 3 << "0" << false << "new 9" << "1,2,3,9" << "3" << "0";
        QTest::newRow("insert by the toolbar") << 3 << "1" << true << "new 9" << "1,9,2,3" << "1" << "1";
        QTest::newRow("insert into empty") << 0 << "" << true << "new 9" << "9" << "0" << "";
        QTest::newRow("edit by Enter") << 3 << "1" << false << "edit 9" << "1,9,3" << "1" << "1";
        QTest::newRow("edit by double-click") << 3 << "2" << false << "dblclick 9" << "1,2,9" << "2" << "2";
        QTest::newRow("delete button") << 3 << "1" << false << "button delete" << "1,3" << "1" << "1";
        // No row follows to take the deleted one's place, so the selection falls back to the new
        // last row, 1. In the case above, row 1 is deleted from the middle and the row after it
        // moves up into the selection.
        QTest::newRow("delete the last row") << 3 << "2" << false << "ctrl+delete" << "1,2" << "1" << "2";
        // Rows 1, 3 and 4 hold the values 2, 4 and 5, so 1 and 3 remain. The selection goes to the
        // place of the first deleted row, 1, which now holds 3. Undo must bring back both separate
        // runs, not one block.
        QTest::newRow("delete several, one question") << 5 << "1,3-4" << false << "ctrl+delete" << "1,3" << "1" << "1,3-4";
        QTest::newRow("delete every row") << 3 << "0-2" << false << "button delete" << "" << "" << "0-2";
        QTest::newRow("cut") << 4 << "1-2" << false << "ctrl+x" << "1,4" << "1" << "1-2";
        QTest::newRow("paste after the last") << 3 << "1" << false << "paste" << "1,2,3,7,8" << "3-4" << "1";
        QTest::newRow("paste before current") << 3 << "1" << true << "paste" << "1,7,8,2,3" << "1-2" << "1";
        QTest::newRow("move one up") << 4 << "2" << false << "alt+up" << "1,3,2,4" << "1" << "2";
        QTest::newRow("move a run down") << 4 << "0-1" << false << "alt+down" << "3,1,2,4" << "1-2" << "0-1";
        // Each run moves by one row on its own and the gap between runs is kept. Value 2 passes 1,
        // and the pair 4, 5 passes 3, giving 2,1,4,5,3 with rows 0 and 2-3 selected.
        QTest::newRow("move rows apart up") << 5 << "1,3-4" << false << "alt+up" << "2,1,4,5,3" << "0,2-3" << "1,3-4";
        QTest::newRow("move rows apart down") << 5 << "0,2" << false << "alt+down" << "2,1,4,3,5" << "1,3" << "0,2";
        QTest::newRow("new project") << 3 << "2" << false << "button new" << "" << "" << "2";
        QTest::newRow("open by the toolbar") << 3 << "1" << false << "button open" << "11,22" << "0" << "1";
        QTest::newRow("project dropped on the grid") << 3 << "2" << false << "drop" << "11,22" << "0" << "2";
        // The part after the comma is no action: it only tells the test to redo with Ctrl+Shift+Z.
        // This is why the delete branch below matches by startsWith rather than by equality.
        QTest::newRow("redo by Ctrl+Shift+Z") << 2 << "0" << false << "ctrl+delete, shift-z" << "2" << "0" << "0";
    }
    void actionUndoRedo()
    {
        QFETCH(int, rows);
        QFETCH(QString, select);
        QFETCH(bool, insert);
        QFETCH(QString, action);
        QFETCH(QString, after);
        QFETCH(QString, selAfter);
        QFETCH(QString, selUndone);

        Editor e(rows);
        // select() would read an empty string as row 0, so cases that start with no selection have
        // to skip it.
        if (!select.isEmpty())
            e.select(select);
        e.main.chk_Insert->setChecked(insert);
        const QString before = e.values();
        const QString selectedBefore = e.selected();
        // Two delays of 7 and 8 ms as seven tab-separated columns, the empty fourth being the
        // colour. They are put there for every action, though only "paste" reads them.
        QGuiApplication::clipboard()->setText(QStringLiteral("7\t0\t[延时=7ms]\t\t7\t0\t0\n"
                                                             "7\t0\t[延时=8ms]\t\t8\t0\t0\n"));

        // "new 9" splits into the verb "new" and the argument "9". "button new" has the verb
        // "button", so it passes the first three tests and is then compared as a whole.
        const QString verb = action.section(QLatin1Char(' '), 0, 0);
        const QString arg = action.section(QLatin1Char(' '), 1);
        if (verb == "new") {
            e.answerDelay(arg);
            e.main.kindButton(Delay)->click();
        } else if (verb == "edit") {
            e.answerDelay(arg);
            e.key(Qt::Key_Return);
        } else if (verb == "dblclick") {
            e.answerDelay(arg);
            // The target is the current row, the one select() clicked last, so the dialog opens on
            // the row whose value the case expects to change.
            QTest::mouseDClick(e.grid.viewport(), Qt::LeftButton, {}, e.rowCentre(e.table.RecNo()));
        } else if (action == "button delete") {
            answerNextBox(QMessageBox::Ok);
            e.main.btn_DeleteCmd->click();
        } else if (action.startsWith("ctrl+delete")) {
            answerNextBox(QMessageBox::Ok);
            e.key(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        } else if (action == "button new") {
            answerNextBox(QMessageBox::Ok);
            e.main.btn_New->click();
        } else if (action == "button open" || action == "drop") {
            const QString project = e.scratch.filePath(QStringLiteral("两行.bvx"));
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ProjectFile::write({delayRow(11), delayRow(22)}));
            // Closing writes out what QFile still buffers. The editor reads this file by its path
            // in the next steps and must find it complete.
            file.close();
            if (action == "drop") {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(project)});
                QVERIFY(testing::dropOn(e.grid.viewport(), mime, Qt::CopyAction).dropped);
                QTRY_COMPARE(e.values(), after); // it opens once the drop is over
            } else {
                onNextModal([project](QWidget *w) {
                    if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                        dialog->selectFile(project);
                        // accept() is protected in QFileDialog but public in QDialog. The cast
                        // makes the call compile, and as the function is virtual, the file
                        // dialog's own version still runs.
                        static_cast<QDialog *>(dialog)->accept();
                    }
                });
                e.main.btn_Open->click();
            }
        } else if (action == "ctrl+x") {
            e.key(QKeySequence::Cut);
        } else if (action == "paste") {
            e.key(QKeySequence(Qt::CTRL | Qt::Key_V));
        } else if (action == "alt+up") {
            e.key(QKeySequence(Qt::ALT | Qt::Key_Up));
        } else if (action == "alt+down") {
            e.key(QKeySequence(Qt::ALT | Qt::Key_Down));
        } else {
            QFAIL("unknown action");
        }
        QCOMPARE(e.values(), after);
        QCOMPARE(e.selected(), selAfter);
        e.checkFirstIsCurrent();

        // One Ctrl+Z has to take back the whole action, even when it touched several rows, and
        // restore the selection along with the values.
        e.key(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(e.values(), before);
        QCOMPARE(e.selected(), selUndone);
        e.checkFirstIsCurrent();

        e.key(action.endsWith("shift-z") ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                                         : QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(e.values(), after);
        QCOMPARE(e.selected(), selAfter);
        e.checkFirstIsCurrent();

        // Nothing more to redo; one step back leaves the start again.
        e.key(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(e.values(), after);
        e.key(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(e.values(), before);
        if (selectedBefore == selUndone)
            QCOMPARE(e.selected(), selectedBefore);
    }

    // The grid's own keys, and a double-click on a row's number, do what a
    // double-click on the row does (edit) or what Ctrl+Delete does (delete).
    void gridKeys_data()
    {
        // The first column picks the gesture in the test's chain of branches. The second tells
        // which window must answer it: the delay dialog or the delete question.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("edits"); // else: asks the grid's delete question
        QTest::newRow("Return") << "return" << true;
        QTest::newRow("Enter on the keypad") << "enter" << true;
        QTest::newRow("double-click on the row number") << "indicator" << true;
        QTest::newRow("Ctrl+Delete") << "ctrl+delete" << false;
        QTest::newRow("Ctrl+Delete on the keypad") << "ctrl+keypad delete" << false;
    }
    void gridKeys()
    {
        QFETCH(QString, how);
        QFETCH(bool, edits);
        Editor e(4);
        e.click(1);
        // The text is shared with the handler, which keeps its own reference to it. If no dialog
        // comes and the test ends early, a late call still writes to a living string.
        auto shown = std::make_shared<QString>();
        SeenBox box;
        if (edits) {
            QLineEdit *value = e.main.dialogOf(Delay)->findChild<QLineEdit *>(QStringLiteral("edt_Value"));
            onNextModal([=](QWidget *w) {
                *shown = w->objectName() + QLatin1Char(' ') + value->text();
                QTest::keyClick(w, Qt::Key_Escape);
            });
        } else {
            answerNextBox(QMessageBox::Cancel, &box);
        }
        if (how == "return") {
            e.key(Qt::Key_Return);
        } else if (how == "enter") {
            // The keypad's Enter has a key code of its own, Key_Enter, apart from the Key_Return
            // of the main keyboard, so it needs its own case.
            QTest::keyClick(&e.grid, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == "indicator") {
            QHeaderView *numbers = e.grid.verticalHeader();
            // Three pixels into the section of row 2, although row 1 was clicked before. The
            // dialog must therefore show 3 and not 2: the double-click acts on the row it points
            // at, not on the one that was current.
            const QPoint at(numbers->width() / 2, numbers->sectionViewportPosition(2) + 3);
            QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(numbers->viewport(), Qt::LeftButton, {}, at);
        } else if (how == "ctrl+delete") {
            e.key(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        } else {
            QTest::keyClick(&e.grid, Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier);
        }
        if (edits) {
            QTRY_VERIFY(!shown->isEmpty());
            QCOMPARE(*shown, how == "indicator" ? QString("DelayFrm 3") : QString("DelayFrm 2"));
        } else {
            QTRY_VERIFY(box.shown);
            QCOMPARE(box.text, QString("Delete record?"));
        }
        QCOMPARE(e.values(), QString("1,2,3,4")); // cancelled
    }

    // While the table has rows its current row is highlighted, among the selection.
    void currentRowStaysHighlighted_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("current");
        // From rows 1-2 selected, row 2 current, of 4 rows.
        QTest::newRow("click below the last row") << "click empty" << "1-2" << 2;
        QTest::newRow("Ctrl+click below the last row") << "ctrl+click empty" << "1-2" << 2;
        // The current row can't be taken out of the selection, so Ctrl+click on it changes
        // nothing. In the next case Ctrl+click does remove row 1, because row 2 is the current
        // one, and row 2 stays current.
        QTest::newRow("Ctrl+click on the current row") << "ctrl+click 2" << "1-2" << 2;
        QTest::newRow("Ctrl+click on another selected row") << "ctrl+click 1" << "2" << 2;
        QTest::newRow("Ctrl+click on a row not selected") << "ctrl+click 3" << "1-3" << 3;
        // The run is measured from row 1, where the selection began, and not from the current row
        // 2. Shift+click on 0 therefore gives 0-1, and Shift+Up below shrinks 1-2 to row 1 alone.
        QTest::newRow("Shift+click") << "shift+click 0" << "0-1" << 0;
        QTest::newRow("plain click") << "click 0" << "0" << 0;
        QTest::newRow("Ctrl+Down moves as Down does") << "ctrl+down" << "3" << 3;
        QTest::newRow("Ctrl+Space changes nothing") << "ctrl+space" << "1-2" << 2;
        QTest::newRow("Shift+Up") << "shift+up" << "1" << 1;
        QTest::newRow("Ctrl+A") << "ctrl+a" << "0-3" << 2;
    }
    void currentRowStaysHighlighted()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, selected);
        QFETCH(int, current);
        Editor e(4);
        e.select("1-2");
        QCOMPARE(e.selected(), QString("1-2"));
        // The last word is the row number or "empty". Key gestures such as "ctrl+a" have no second
        // word and yield the whole text, which toInt() turns into 0; the point built from it is
        // then not used.
        const QString where = gesture.section(QLatin1Char(' '), -1);
        // Sixty pixels under the centre of the last of the four rows, in the blank part of the
        // viewport where no row lies.
        const QPoint empty(e.rowCentre(0).x(), e.rowCentre(3).y() + 60);
        const QPoint at = where == "empty" ? empty : e.rowCentre(where.toInt());
        Qt::KeyboardModifiers mods;
        if (gesture.startsWith("ctrl+"))
            mods = Qt::ControlModifier;
        if (gesture.startsWith("shift+"))
            mods = Qt::ShiftModifier;
        if (gesture.contains("click"))
            QTest::mouseClick(e.grid.viewport(), Qt::LeftButton, mods, at);
        else if (gesture == "ctrl+down")
            e.key(QKeySequence(Qt::CTRL | Qt::Key_Down));
        else if (gesture == "ctrl+space")
            e.key(QKeySequence(Qt::CTRL | Qt::Key_Space));
        else if (gesture == "shift+up")
            e.key(QKeySequence(Qt::SHIFT | Qt::Key_Up));
        else
            e.key(QKeySequence::SelectAll);
        QCOMPARE(e.selected(), selected);
        QCOMPARE(e.table.RecNo(), current);
        e.checkCurrentShown();
    }

    void moveAtTheEdgeChangesNothing_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("up");
        // Row 2 has room to move up but row 0 has not, so the whole move is refused instead of
        // shifting only part of the selection.
        QTest::newRow("up from the first row") << "0,2" << true;
        QTest::newRow("down from the last row") << "1-2" << false;
    }
    void moveAtTheEdgeChangesNothing()
    {
        QFETCH(QString, select);
        QFETCH(bool, up);
        Editor e(3);
        e.select(select);
        // Row 2 is current in both cases, being the one clicked last. A refused move must leave it
        // so and not make the first selected row current, as a completed move does.
        const int current = e.table.RecNo();
        e.key(QKeySequence(Qt::ALT | (up ? Qt::Key_Up : Qt::Key_Down)));
        QCOMPARE(e.values(), QString("1,2,3"));
        QCOMPARE(e.selected(), select);
        QCOMPARE(e.table.RecNo(), current);
        QVERIFY(!e.editing.act_Undo->isEnabled());
    }

    void deleteQuestions_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("button"); // else Ctrl+Delete
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("one row, button") << "1" << true << "提示" << "确定删除这条指令?";
        // The grid's own question for a single row differs from the button's in both title and
        // wording. From two rows on, both ways ask the same question, which states the number of
        // rows.
        QTest::newRow("one row, Ctrl+Delete") << "1" << false << "tst_editing" << "Delete record?";
        QTest::newRow("three rows, button") << "0-2" << true << "提示" << "确定删除选中的3条指令?";
        QTest::newRow("two rows, Ctrl+Delete") << "0,3" << false << "提示" << "确定删除选中的2条指令?";
    }
    void deleteQuestions()
    {
        QFETCH(QString, select);
        QFETCH(bool, button);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        Editor e(4);
        e.select(select);
        SeenBox box;
        answerNextBox(QMessageBox::Cancel, &box);
        if (button)
            e.main.btn_DeleteCmd->click();
        else
            e.key(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QVERIFY(box.shown);
        QCOMPARE(box.title, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Question);
        // With Cancel as the default, pressing Enter at the question without reading it deletes
        // nothing.
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        QCOMPARE(e.values(), QString("1,2,3,4"));
        QCOMPARE(e.selected(), select);
        QVERIFY(!e.editing.act_Undo->isEnabled()); // a cancelled delete is no step
    }

    void contextMenu()
    {
        // The test starts without rows, so that the first menu shows which entries depend on rows,
        // a selection or a history, and which stay available on an empty table.
        Editor e;
#ifdef CORVANE_PRINTING
        const QString printing = "打印… (Ctrl+P) 打印预览… (Ctrl+Shift+P) 导出PDF… (Ctrl+Shift+E) | ";
#else
        const QString printing = "导出PDF… (Ctrl+Shift+E) | ";
#endif
        // An earlier test may have left rows on the clipboard, and 粘贴 would then be enabled in the
        // first menu.
        QGuiApplication::clipboard()->clear();
        // Writes a menu as one line: each entry's text, its first shortcut in brackets, " -" if it
        // is disabled, and "|" for a separator. The menu is built anew at each call, so it
        // reflects the state of that moment, and it is deleted when the lambda returns.
        auto menuOf = [&e] {
            std::unique_ptr<QMenu> menu(e.grid.buildContextMenu(&e.main));
            QStringList items;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator()) {
                    items << "|";
                    continue;
                }
                QString item = a->text();
                if (!a->shortcut().isEmpty())
                    item += " (" + a->shortcut().toString() + ")";
                if (!a->isEnabled())
                    item += " -";
                items << item;
            }
            return items.join(QLatin1Char(' '));
        };
        QCOMPARE(menuOf(), QString("编辑 (Enter) - | 撤销 (Ctrl+Z) - 重做 (Ctrl+Y) - | 剪切 (Ctrl+X) - "
                                   "复制 (Ctrl+C) - 粘贴 (Ctrl+V) - 删除 (Ctrl+Del) - | "
                                   "上移 (Alt+Up) - 下移 (Alt+Down) - | 全选 (Ctrl+A) - 查找 (Ctrl+F) | "
                                   + printing + "机床设置… (F6) 显示单位换算列 | "
                                   "程序检查 (F7) 路径预览 (F8) 运行时间 (F9) 模拟运行 (F10) 设置/取消断点 (Ctrl+F10)"));
        // The menu text shows only the first shortcut, so the second ones are checked here.
        // value(1) gives an empty sequence if there is no second one, which makes the comparison
        // fail instead of reading past the list.
        QCOMPARE(e.editing.act_Redo->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(e.editing.act_Edit->shortcuts().value(1), QKeySequence(Qt::Key_Return));

        // Rows, the first selected, rows on the clipboard, a step done.
        e.table.replaceAll({delayRow(1), delayRow(2), delayRow(3)});
        // The first of three rows is selected, so it can move down but not up. Copying enables 粘贴
        // but is no step, so 撤销 stays disabled.
        e.click(0);
        e.key(QKeySequence::Copy);
        QCOMPARE(menuOf(), QString("编辑 (Enter) | 撤销 (Ctrl+Z) - 重做 (Ctrl+Y) - | 剪切 (Ctrl+X) "
                                   "复制 (Ctrl+C) 粘贴 (Ctrl+V) 删除 (Ctrl+Del) | "
                                   "上移 (Alt+Up) - 下移 (Alt+Down) | 全选 (Ctrl+A) 查找 (Ctrl+F) | "
                                   + printing + "机床设置… (F6) 显示单位换算列 | "
                                   "程序检查 (F7) 路径预览 (F8) 运行时间 (F9) 模拟运行 (F10) 设置/取消断点 (Ctrl+F10)"));
        // The row moves from 0 to 1, the middle of three, where both directions are open. As this
        // goes through the editing flow, 撤销 becomes enabled too.
        e.key(QKeySequence(Qt::ALT | Qt::Key_Down));
        QVERIFY(menuOf().startsWith("编辑 (Enter) | 撤销 (Ctrl+Z) 重做 (Ctrl+Y) - |"));
        QVERIFY(menuOf().contains("上移 (Alt+Up) 下移 (Alt+Down) |"));

        // One more section goes at the end, after a line, its actions' keys
        // working in the grid.
        // (A stand-in for another window's actions, on a key nothing else takes.)
        QAction extra(QStringLiteral("另一节"));
        extra.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
        // A shortcut of this kind works only while a widget that owns the action has the focus.
        // The key pressed below can thus reach it only if addMenuSection() also added the action
        // to the grid.
        extra.setShortcutContext(Qt::WidgetShortcut);
        QSignalSpy triggered(&extra, &QAction::triggered);
        e.grid.addMenuSection({&extra});
        QVERIFY(menuOf().endsWith("设置/取消断点 (Ctrl+F10) | 另一节 (Ctrl+Shift+F12)"));
        e.key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
        QCOMPARE(triggered.size(), 1);

        // The right button and the menu key open it.
        for (auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
            QContextMenuEvent event(reason, e.rowCentre(1), e.grid.viewport()->mapToGlobal(e.rowCentre(1)));
            QApplication::sendEvent(e.grid.viewport(), &event);
            // Sending the event returns while the menu is still open, so the menu can be looked up
            // by name among the grid's children and examined.
            QMenu *shownMenu = e.grid.findChild<QMenu *>(QStringLiteral("GridMenu"));
            QVERIFY(shownMenu);
            QTRY_VERIFY(shownMenu->isVisible());
            QCOMPARE(shownMenu->actions().first(), e.editing.act_Edit);
            shownMenu->close();
            // The menu goes away only some time after it is closed. Without this wait, the second
            // round could find the first round's menu.
            QTRY_VERIFY(!e.grid.findChild<QMenu *>(QStringLiteral("GridMenu")));
        }
    }

    // Rows survive the clipboard, as our own type and as a spreadsheet's text.
    void clipboardRoundTrip_data()
    {
        QTest::addColumn<bool>("textOnly");
        QTest::newRow("our own type") << false;
        QTest::newRow("text, as from a spreadsheet") << true;
    }
    void clipboardRoundTrip()
    {
        QFETCH(bool, textOnly);
        Editor e;
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // its negation as a literal would have a wider type. Together with Value3 below, the row
        // covers both ends of the range.
        ProgramRow odd = delayRow(-2147483647 - 1);
        // Tab and line break are what separates cells and rows in the text form, and quotes are
        // what protects them. A caption holding all three shows that the text is quoted when
        // written and understood when read.
        odd.CmdCaption = QStringLiteral("tab\tthere, line\nbreak, \"quote\"");
        odd.CmdColor = 42;
        odd.ObjectID = 65539;
        odd.Value3 = 2147483647;
        const QList<ProgramRow> rows = {delayRow(1), odd, delayRow(3)};
        e.table.replaceAll(rows);
        e.key(QKeySequence::SelectAll);
        e.key(QKeySequence::Copy);
        if (textOnly) {
            const QString text = QGuiApplication::clipboard()->text();
            // setText() replaces everything on the clipboard, so just the text remains. It had to
            // be fetched first, as the data it came from is dropped here.
            QGuiApplication::clipboard()->setText(text); // our own type gone
            QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(ClipboardRows::mimeType()));
        }
        e.key(QKeySequence::Paste); // after the last row
        // The three copies follow the originals, because 插入命令 is off, and must equal them in every
        // field. They take rows 3 to 5, which become the selection.
        QCOMPARE(e.table.rows(), rows + rows);
        QCOMPARE(e.selected(), QString("3-5"));
    }

    // The editing keys act on the rows wherever the focus is in the main
    // window, as after a toolbar button or a click on 插入命令.
    void editingKeysActWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus"); // the widget that has the focus
        QTest::addColumn<QString>("keys");  // pressed there, one after the other
        QTest::addColumn<QString>("after"); // from 1,2,3,9 with row 1 selected, 9 pasted last
        QTest::newRow("undo on a motion button") << "btn_P_P_Rel" << "ctrl+z" << "1,2,3";
        QTest::newRow("undo on 插入命令") << "chk_Insert" << "ctrl+z" << "1,2,3";
        QTest::newRow("undo on 新建工程") << "btn_New" << "ctrl+z" << "1,2,3";
        QTest::newRow("redo") << "btn_Delay" << "ctrl+z ctrl+y" << "1,2,3,9";
        QTest::newRow("cut") << "btn_Task" << "ctrl+x" << "1,3,9";
        QTest::newRow("copy and paste") << "chk_Insert" << "ctrl+c ctrl+v" << "1,2,3,9,2";
        QTest::newRow("delete") << "btn_Save" << "ctrl+delete" << "1,3,9";
        QTest::newRow("move up") << "btn_Home" << "alt+up" << "2,1,3,9";
        QTest::newRow("move down") << "btn_DeleteCmd" << "alt+down" << "1,3,2,9";
        QTest::newRow("select all, then cut") << "btn_Loop_End" << "ctrl+a ctrl+x" << "";
    }
    void editingKeysActWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        Editor e(3);
        // Pasting through the flow makes the 9 the single step in the history. The "undo" cases
        // rely on it: one Ctrl+Z must give 1,2,3.
        e.main.flow().PasteRows({delayRow(9)}, false);
        e.click(1);
        QWidget *target = e.main.findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        for (const QString &k : keys.split(QLatin1Char(' '))) {
            const QKeyCombination key = QKeySequence::fromString(k, QKeySequence::PortableText)[0];
            if (k == "ctrl+delete")
                answerNextBox(QMessageBox::Ok);
            // The key goes to the widget that has the focus, not to the grid, which is the point
            // of this test. The focus is read again for each key, so a shortcut that moved it
            // would send the next key elsewhere.
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        }
        QCOMPARE(e.values(), after);
        // The window's own focusWidget() is asked rather than the application's, because it still
        // names the widget when no window is active, as after a closed question on the offscreen
        // platform.
        QCOMPARE(e.main.focusWidget(), target); // the keys moved no focus
    }

    // A toolbar button's dialog gives the focus back to the grid: the keys
    // that follow act on the new row.
    void toolbarDialogsGiveTheFocusBackToTheGrid_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("a kind button, OK") << "btn_Delay";
        QTest::newRow("a kind button, cancelled") << "btn_Delay cancel";
        QTest::newRow("删除指令") << "btn_DeleteCmd";
        QTest::newRow("新建工程") << "btn_New";
    }
    void toolbarDialogsGiveTheFocusBackToTheGrid()
    {
        QFETCH(QString, button);
        Editor e(2);
        // Only the first word names the button. The whole text, including "cancel", decides below
        // how the dialog is answered.
        QToolButton *b = e.main.findChild<QToolButton *>(button.section(QLatin1Char(' '), 0, 0));
        QVERIFY(b);
        b->setFocus(Qt::TabFocusReason); // reached by Tab, pressed with Space
        if (button == "btn_Delay")
            e.answerDelay(QStringLiteral("7"));
        else if (button.endsWith("cancel"))
            onNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        else
            answerNextBox(QMessageBox::Cancel);
        QTest::keyClick(b, Qt::Key_Space);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(e.main.focusWidget(), &e.grid);
    }

    // Enter or a double-click on a row of a kind the editor does not know
    // says why no dialog opens, naming the row and its kind.
    void rowOfAnUnknownKindSaysWhyNoDialogOpens_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }
    void rowOfAnUnknownKindSaysWhyNoDialogOpens()
    {
        QFETCH(bool, doubleClick);
        Editor e(2);
        ProgramRow odd = delayRow(3);
        odd.CmdID = 65539;
        // Inserted straight into the table, so it is no step, and the check at the end that 撤销 is
        // disabled speaks only of the refused edit. The row is number 2 here but 第3行 in the
        // message, which counts from 1.
        e.table.insertRows(2, {odd});
        e.click(2);
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        if (doubleClick)
            QTest::mouseDClick(e.grid.viewport(), Qt::LeftButton, {}, e.rowCentre(2));
        else
            e.key(Qt::Key_Return);
        QTRY_VERIFY(box.shown);
        QCOMPARE(box.title, QString("提示"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, QString("第3行是本程序不认识的指令（CmdID=65539），没有可以编辑它的对话框。"));
        QCOMPARE(e.values(), QString("1,2,3"));
        QVERIFY(!e.editing.act_Undo->isEnabled());
    }

    // What a paste says, in the window, for what the clipboard holds.
    void pasteMessagesSpeakOfTheClipboard_data()
    {
        QTest::addColumn<QByteArray>("own");  // under our own type, if not empty
        QTest::addColumn<QString>("text");    // as text
        QTest::addColumn<QString>("message"); // empty: pasted
        QTest::addColumn<QString>("after");
        const QString fails = QStringLiteral("无法粘贴剪贴板中的内容：\n");
        QTest::newRow("our type, no rows") << ClipboardRows::toData({}) << "" << fails + "剪贴板中没有指令。" << "1,2";
        // A single blank stands for "nothing at all", because the test puts our own type on the
        // clipboard only if this column is not empty. The "\n" of the "empty text" case serves the
        // same purpose for the text.
        QTest::newRow("our type, nothing at all") << QByteArray(" ") << "" << fails + "剪贴板中没有指令。" << "1,2";
        QTest::newRow("our type, damaged") << QByteArray("{\"rows\": [") << "" << fails + "剪贴板中的指令已损坏，无法读取。" << "1,2";
        QTest::newRow("empty text") << QByteArray() << "\n" << fails + "剪贴板中没有指令。" << "1,2";
        // Columns four and five are both empty here. The colour may be, so the message has to
        // complain about Value, the fifth.
        QTest::newRow("an empty number cell") << QByteArray() << "7\t0\ta\t\t\t0\t0"
                                              << fails + "第1行的 Value 应为 -2147483648 到 2147483647 之间的整数，剪贴板中是 空单元格。" << "1,2";
        QTest::newRow("a word for the colour") << QByteArray() << "7\t0\ta\tred\t1\t0\t0"
                                               << fails + "第1行的 CmdColor 应为空或 -2147483648 到 2147483647 之间的整数，剪贴板中是 “red”。" << "1,2";
        // The line of column names is skipped and not reported as a bad row, and the line ends may
        // be \r\n.
        QTest::newRow("a spreadsheet's column names first")
            << QByteArray() << "CmdID\tObjectID\tCmdCaption\tCmdColor\tValue\tValue2\tValue3\r\n7\t0\t[延时=5ms]\t\t5\t0\t0\r\n"
            << "" << "1,2,5";
    }
    void pasteMessagesSpeakOfTheClipboard()
    {
        QFETCH(QByteArray, own);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, after);
        Editor e(2);
        // Allocated without an owner because setMimeData() hands the object over to the clipboard,
        // which deletes it. It must not be deleted or placed on the stack here.
        auto *data = new QMimeData;
        if (!own.isEmpty())
            data->setData(ClipboardRows::mimeType(), own);
        if (!text.isEmpty())
            data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        SeenBox box;
        if (!message.isEmpty())
            answerNextBox(QMessageBox::Ok, &box);
        e.key(QKeySequence::Paste);
        if (!message.isEmpty()) {
            QVERIFY(box.shown);
            QCOMPARE(box.text, message);
        }
        QCOMPARE(e.values(), after);
    }

    void pastedCaptionIsCutAsEveryWrittenCaption()
    {
        Editor e(1);
        // Each x is one character and one byte, so the limit, which is counted in bytes, can be
        // applied with left(), which counts characters.
        const QString longCaption(120, QLatin1Char('x'));
        QGuiApplication::clipboard()->setText("7\t0\t" + longCaption + "\t\t5\t0\t0\n");
        e.key(QKeySequence::Paste);
        QCOMPARE(e.values(), QString("1,5"));
        QCOMPARE(e.table.row(1).CmdCaption, longCaption.left(ProgramTable::CaptionBytes));
    }

    void pasteOfSomethingElseSaysWhyAndPastesNothing()
    {
        Editor e(2);
        // The first line is a valid row and the second is not. A paste takes all rows or none, so
        // the valid one must not appear in the table either.
        QGuiApplication::clipboard()->setText(QStringLiteral("7\t0\t[延时=1ms]\t\t1\t0\t0\nnot a row\n"));
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        e.key(QKeySequence::Paste);
        QVERIFY(box.shown);
        QCOMPARE(box.title, QString("提示"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QString("无法粘贴剪贴板中的内容：\n第2行应为以制表符分隔的 7 列，剪贴板中是 1 列。"));
        QCOMPARE(e.values(), QString("1,2"));
        QVERIFY(!e.editing.act_Undo->isEnabled());
    }

    // A long paste shows its progress: cancelled, it leaves the table and
    // the history as they were; left to run, it pastes every row.
    void longPasteShowsProgressAndCanBeCancelled_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("left to run") << false;
    }
    void longPasteShowsProgressAndCanBeCancelled()
    {
        QFETCH(bool, cancel);
        Editor e(3);
        e.click(1);
        const QList<ProgramRow> before = e.table.rows();
        constexpr int Pasted = 200000;
        QString text;
        // Row i gets the value i, so the last pasted row can be recognised later: with three rows
        // in front of it, row 200002 must hold 199999.
        for (int i = 0; i < Pasted; ++i)
            text += QStringLiteral("7\t0\t[延时=%1ms]\t\t%1\t0\t0\n").arg(i);
        QGuiApplication::clipboard()->setText(text);
        // With no delay, the progress window appears however fast the machine is. Otherwise a
        // quick paste might finish before there was anything to cancel.
        e.editing.setProgressAfter(std::chrono::milliseconds(0));
        QString shown;
        testing::onNextModal([&](QWidget *modal) {
            shown = modal->objectName() + QLatin1Char('/') + modal->windowTitle();
            // When not cancelling, the handler only notes the window's name and title and leaves
            // it open; the paste goes on and has to close it by itself.
            if (cancel)
                QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("btn_NO")), Qt::LeftButton);
        });
        e.key(QKeySequence::Paste);
        QCOMPARE(shown, QString("ProgressFrm/提示"));
        QVERIFY(!QApplication::activeModalWidget());
        if (cancel) {
            // The whole rows are compared, not just their number, so a cancelled paste that had
            // changed or shifted any row would show up.
            QCOMPARE(e.table.rows(), before);
            QCOMPARE(e.selected(), QString("1"));
            QVERIFY(!e.editing.act_Undo->isEnabled());
        } else {
            QCOMPARE(e.table.RecordCount(), 3 + Pasted);
            QCOMPARE(e.table.row(3 + Pasted - 1).Value, Pasted - 1);
            QVERIFY(e.editing.act_Undo->isEnabled());
        }
    }

    // A paste that memory cannot hold says so in the editor's own words
    // and leaves the table and its history as they were.
    void pasteBeyondMemorySaysSoAndPastesNothing()
    {
        Editor e(2);
        {
            // About 40 bytes a row in the clipboard, some three times that as
            // rows: the list of two million rows alone is far beyond the limit.
            auto *data = new QMimeData;
            // Prepared before the memory limit is set, as building two million rows and their
            // encoded form would itself go beyond it. The list is a temporary and the clipboard
            // owns the data, so during the paste only the encoded form remains.
            data->setData(ClipboardRows::mimeType(), ClipboardRows::toData(QList<ProgramRow>(2000000, delayRow(1))));
            QGuiApplication::clipboard()->setMimeData(data);
        }
        SeenBox box;
        e.editing.setProgressAfter(std::chrono::hours(1)); // the box comes first, however long the reading takes
        // The limit of 32 MiB holds only while the function passed in runs, so the checks below
        // have normal memory again. The box is declared outside because its content is read after
        // that.
        const testing::MemoryLimit limit = testing::runWithMemoryLimit(32 * 1024 * 1024, [&] {
            answerNextBox(QMessageBox::Ok, &box);
            e.key(QKeySequence::Paste);
        });
        // Where the platform offers no way to set such a limit, the test is skipped with the
        // reason given, since a paste without a limit would prove nothing.
        if (!limit.unavailable.isEmpty())
            QSKIP(qPrintable(limit.unavailable));
        QVERIFY(limit.ranWithin);
        QVERIFY(box.shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, QString("内存不足，操作没有完成，程序表和文件都没有改动."));
        QCOMPARE(e.values(), QString("1,2"));
        QVERIFY(!e.editing.act_Undo->isEnabled());
    }
};

// This makes an ordinary QApplication and runs the slots under it; the editor's own set-up follows
// in initTestCase(). The moc file is included after it because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
