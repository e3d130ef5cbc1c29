// Undo and redo, several rows at once, the clipboard, moving rows and the
// grid's context menu, worked through the real main window as a user works
// it: clicks, keys, toolbar buttons and the command dialogs.
#include "editor/ClipboardRows.h"
#include "editor/Grid.h"
#include "editor/GridEditing.h"
#include "editor/Startup.h"
#include "editor/main.h"
#include "model/CmdFrm.h"
#include "model/Kinds.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;

namespace {

// Runs as "1-2,4": rows counted from 0.
QString spansText(const RowSpans &spans)
{
    QStringList parts;
    for (const RowSpan &s : spans)
        parts << (s.count == 1 ? QString::number(s.first)
                               : QStringLiteral("%1-%2").arg(s.first).arg(s.end() - 1));
    return parts.join(QLatin1Char(','));
}

ProgramRow delayRow(int value)
{
    ProgramRow r;
    r.CmdID = Delay;
    r.Value = value;
    r.CmdCaption = QStringLiteral("[延时=%1ms]").arg(value);
    return r;
}

// The editor as started, with delays 1..n in the table (not through the
// editing flow: nothing to undo yet), the grid holding the focus.
struct Editor
{
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.Mem_Main;
    TProgramGrid &grid = *main.grd_Main;
    TGridEditing &editing = *main.gridEditing();

    explicit Editor(int rows = 0)
    {
        QList<ProgramRow> start;
        for (int v = 1; v <= rows; ++v)
            start << delayRow(v);
        table.replaceAll(start);
        main.show();
        main.activateWindow();
        grid.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    // Values of the rows, first to last: "1,2,3".
    QString values() const
    {
        QStringList out;
        for (const ProgramRow &r : table.rows())
            out << QString::number(r.Value);
        return out.join(QLatin1Char(','));
    }
    QString selected() const { return spansText(grid.selectedRows()); }

    QPoint rowCentre(int row) const
    {
        return grid.visualRect(grid.model()->index(row, 2)).center();
    }
    void click(int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, rowCentre(row));
    }
    // "2" one row; "1-3" a run (click, Shift+click); "0,2-3" more (Ctrl+click,
    // Ctrl+Shift+click), as a user selects them.
    void select(const QString &spec)
    {
        const QStringList parts = spec.split(QLatin1Char(','));
        for (int i = 0; i < parts.size(); ++i) {
            const QStringList ends = parts[i].split(QLatin1Char('-'));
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
        if (QApplication::focusWidget() != &grid || QApplication::activeWindow() != &main) {
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            grid.setFocus();
        }
        QCOMPARE(QApplication::focusWidget(), &grid);
        const QKeyCombination k = keys[0];
        QTest::keyClick(&grid, k.key(), k.keyboardModifiers());
    }
    // The delay dialog, when it shows, gets `text` and OK.
    void answerDelay(const QString &text)
    {
        TCmdFrm *dialog = main.dialogOf(Delay);
        onNextModal([dialog, text](QWidget *) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edt_Value"))->setText(text);
            dialog->Btn_OK->click();
        });
    }
    // The view shows the table's current row, highlighted among the selection.
    void checkCurrentShown() const
    {
        const int row = table.RecNo();
        QCOMPARE(grid.currentIndex().row(), row);
        if (row >= 0)
            QVERIFY(grid.selectionModel()->isRowSelected(row, QModelIndex()));
    }
};

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initialiseApplication(); }

    // Each action as the user does it, the rows and selection it leaves, and
    // the same after Ctrl+Z and after Ctrl+Y (Ctrl+Shift+Z in one row).
    void actionUndoRedo_data()
    {
        QTest::addColumn<int>("rows");         // delays 1..rows
        QTest::addColumn<QString>("select");   // before the action
        QTest::addColumn<bool>("insert");      // 插入命令
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");    // values after the action (and after redo)
        QTest::addColumn<QString>("selAfter"); // selection after the action and after redo
        QTest::addColumn<QString>("selUndone");// selection after undo

        QTest::newRow("append by the toolbar") << 3 << "0" << false << "new 9" << "1,2,3,9" << "3" << "2";
        QTest::newRow("insert by the toolbar") << 3 << "1" << true << "new 9" << "1,9,2,3" << "1" << "1";
        QTest::newRow("insert into empty") << 0 << "" << true << "new 9" << "9" << "0" << "";
        QTest::newRow("edit by Enter") << 3 << "1" << false << "edit 9" << "1,9,3" << "1" << "1";
        QTest::newRow("edit by double-click") << 3 << "2" << false << "dblclick 9" << "1,2,9" << "2" << "2";
        QTest::newRow("delete button") << 3 << "1" << false << "button delete" << "1,3" << "1" << "1";
        QTest::newRow("delete the last row") << 3 << "2" << false << "ctrl+delete" << "1,2" << "1" << "2";
        QTest::newRow("delete several, one question") << 5 << "1,3-4" << false << "ctrl+delete" << "1,3" << "1" << "1,3-4";
        QTest::newRow("delete every row") << 3 << "0-2" << false << "button delete" << "" << "" << "0-2";
        QTest::newRow("cut") << 4 << "1-2" << false << "ctrl+x" << "1,4" << "1" << "1-2";
        QTest::newRow("paste after the last") << 3 << "0" << false << "paste" << "1,2,3,7,8" << "3-4" << "2";
        QTest::newRow("paste before current") << 3 << "1" << true << "paste" << "1,7,8,2,3" << "1-2" << "1";
        QTest::newRow("move one up") << 4 << "2" << false << "alt+up" << "1,3,2,4" << "1" << "2";
        QTest::newRow("move a run down") << 4 << "0-1" << false << "alt+down" << "3,1,2,4" << "1-2" << "0-1";
        QTest::newRow("move rows apart up") << 5 << "1,3-4" << false << "alt+up" << "2,1,4,5,3" << "0,2-3" << "1,3-4";
        QTest::newRow("move rows apart down") << 5 << "0,2" << false << "alt+down" << "2,1,4,3,5" << "1,3" << "0,2";
        QTest::newRow("new project") << 3 << "2" << false << "button new" << "" << "" << "2";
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
        if (!select.isEmpty())
            e.select(select);
        e.main.chk_Insert->setChecked(insert);
        const QString before = e.values();
        const QString selectedBefore = e.selected();
        QGuiApplication::clipboard()->setText(QStringLiteral("7\t0\t[延时=7ms]\t\t7\t0\t0\n"
                                                             "7\t0\t[延时=8ms]\t\t8\t0\t0\n"));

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
        e.checkCurrentShown();

        e.key(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(e.values(), before);
        QCOMPARE(e.selected(), selUndone);
        e.checkCurrentShown();
        if (!selUndone.isEmpty())
            QCOMPARE(e.table.RecNo(), e.grid.selectedRows().front().first); // the first is current

        e.key(action.endsWith("shift-z") ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                                         : QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(e.values(), after);
        QCOMPARE(e.selected(), selAfter);
        e.checkCurrentShown();

        // Nothing more to redo; one step back leaves the start again.
        e.key(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(e.values(), after);
        e.key(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(e.values(), before);
        if (selectedBefore == selUndone)
            QCOMPARE(e.selected(), selectedBefore);
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
