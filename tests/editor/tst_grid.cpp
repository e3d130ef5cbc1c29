/*
 * Drives the program grid and its item model over a real ProgramTable and checks that table, model
 * and view stay in step. The first case works on a bare table and model and counts signals; the
 * others build the Grid fixture, which fills a table, attaches the editing actions and shows the
 * grid so that simulated clicks and keys arrive. Changes are made either on the table, to see the
 * view follow, or through the grid, to see the table follow. A key that opens a modal window
 * returns only once that window has closed, so the reply to it is queued before the key is sent.
 */
#include "core/editing/EditFlow.h"
#include "mainwindow/Find.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/MessageAsker.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"
#include "widgets/ErrorBox.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QtTest>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;
using testing::captions;
using testing::fill;

namespace {

// The new row takes the index of the current one and pushes that one down: with A, B, C and row 1
// current, X lands at 1 and B moves to 2. The new row is then the current one. The setters need
// the row that Insert opened, and Post ends the edit.
void insertBeforeCurrent(ProgramTable &t, const QString &caption)
{
    t.Insert();
    t.setInt(Column::CmdID, 0);
    t.setCaption(caption);
    t.Post();
}

// A grid over its own table, shown so that clicks and keys reach it, with the
// editing actions and flow the main window gives its grid.
struct Grid
{
    // Members are built from the top down and destroyed in reverse, so the table outlives the grid
    // and the flow that are given it. Keep this order.
    ProgramTable table;
    TProgramGrid grid{table, nullptr};
    MessageAsker asker{&grid};
    EditFlow flow{table, {}, asker};

    // Without rows the table starts empty. The rows are filled in before the editing actions are
    // attached, so they do not come from the actions under test.
    explicit Grid(const QStringList &rows = {})
    {
        fill(table, rows);
        new GridEditing(grid, flow, {}); // belongs to the grid
        grid.resize(700, 300);
        grid.show();
        grid.setFocus();
        // Showing a window may take effect later; the wait keeps a test from sending input or
        // asking for row positions too early.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    // The point is in viewport coordinates, as visualRect gives them, so clicks must be sent to
    // grid.viewport() and not to the grid itself.
    QPoint rowCentre(int row) const
    {
        return grid.visualRect(grid.model()->index(row, 0)).center();
    }
    // Gives -1 when the view has no current index.
    int viewRow() const { return grid.currentIndex().row(); }
};

} // namespace

// Qt Test runs each private slot as a case, except the one ending in _data, which supplies the
// rows for its namesake. Each case builds its own table, so none relies on rows left by another.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void modelFollowsTheTableRowByRow()
    {
        ProgramTable table;
        GridModel model(table);
        // Attached before the first row exists, so it checks the model's signals and indexes
        // through all the edits below and reports a fault as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        fill(table, {"A", "B", "C"});
        table.setCurrent(1);
        insertBeforeCurrent(table, "X");
        // Three rows from fill, announced one at a time, and one from the insert.
        QCOMPARE(inserted.size(), 4);
        // Argument 1 of rowsInserted is the first new row; argument 0 is the parent index.
        QCOMPARE(inserted.last().at(1).toInt(), 1);
        QCOMPARE(model.data(model.index(1, int(Column::CmdCaption))).toString(), QString("X"));
        // The indicator follows the positions: the new row is 2, old row 2 is now 3.
        QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
        QCOMPARE(model.headerData(2, Qt::Vertical).toInt(), 3);
        QCOMPARE(model.data(model.index(2, int(Column::CmdCaption))).toString(), QString("B"));

        table.Edit();
        table.setInt(Column::Value, -5);
        table.Post();
        // One signal in all: neither the filled rows nor X were announced as changes, and setting
        // the value and posting it count once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1, int(Column::Value))).toInt(), -5);

        // X is still the current row after the edit, so this takes it out and leaves A, B, C.
        table.takeRows(table.RecNo(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(reset.size(), 0); // no edit rebuilds the view

        // A move is one move for the view, down and back up again.
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // The second argument is the index the row ends up at: A goes from 0 to 2, giving B, C, A.
        // Qt's own row moves name the row to insert before, which would be 3 here.
        table.moveRow(0, 2);
        QCOMPARE(captions(table), QStringList({"B", "C", "A"}));
        QCOMPARE(model.data(model.index(2, int(Column::CmdCaption))).toString(), QString("A"));
        table.moveRow(2, 0);
        QCOMPARE(captions(table), QStringList({"A", "B", "C"}));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(removed.size(), 1);

        // Rows the editor writes carry no colour; the cell is empty, not 0.
        QVERIFY(!model.data(model.index(0, int(Column::CmdColor))).isValid());
        // The cells are read-only for the view; changes go through the table.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        table.replaceAll({}); // a new project replaces everything at once
        QCOMPARE(model.rowCount(), 0);
    }

    void titlesColumnsAndLook()
    {
        Grid g;
        QCOMPARE(g.grid.objectName(), QString("grd_Main"));
        QCOMPARE(g.grid.model()->objectName(), QString("ds_Main"));
        QHeaderView *header = g.grid.horizontalHeader();
        // Walks the header by visual position and maps each one to its model column, so the list
        // is in the order the user sees and leaves out hidden columns.
        QStringList shown;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown << g.grid.model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(shown, QStringList({"CmdID", "ObjectID", QString::fromUtf8("命令描述"),
                                     QString::fromUtf8("值"), "Value2", "Value3"}));
        QVERIFY(g.grid.isColumnHidden(int(Column::CmdColor)));

        // Widths follow the display widths in characters (10, 10, 100, 21, 10, 10).
        const QFontMetrics fm(g.grid.font());
        // The width must hold the declared characters with less than two to spare: Value, at 21,
        // has to be at least 21 and under 23 average characters wide.
        for (Column c : {Column::CmdID, Column::CmdCaption, Column::Value, Column::Value3}) {
            const int chars = GridModel::displayWidth(c);
            QVERIFY2(g.grid.columnWidth(int(c)) >= chars * fm.averageCharWidth(),
                     qPrintable(columnName(c)));
            QVERIFY(g.grid.columnWidth(int(c)) < (chars + 2) * fm.averageCharWidth());
        }
        QCOMPARE(g.grid.columnWidth(int(Column::CmdID)), g.grid.columnWidth(int(Column::Value2)));

        QCOMPARE(g.grid.font().pointSize(), 12);
        QCOMPARE(header->font().pointSize(), 8);
        QVERIFY(g.grid.alternatingRowColors());
        QCOMPARE(g.grid.palette().color(QPalette::AlternateBase), QColor(192, 220, 192));
        QCOMPARE(g.grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(g.grid.selectionMode(), QAbstractItemView::ExtendedSelection);
        // No click or key opens a cell editor.
        QCOMPARE(g.grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(header->sectionsMovable());
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    }

    void numbersShowWithoutGrouping()
    {
        // In a locale that groups digits the cells still read as the values were written.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Grid g;
        g.table.Append();
        g.table.setInt(Column::Value, 1000000);
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be written as one negated int literal.
        g.table.setInt(Column::Value2, -2147483647 - 1);
        g.table.Post();
        const QModelIndex value = g.grid.model()->index(0, int(Column::Value));
        const QModelIndex value2 = g.grid.model()->index(0, int(Column::Value2));
        auto *delegate = qobject_cast<QStyledItemDelegate *>(g.grid.itemDelegate());
        QVERIFY(delegate);
        // QLocale() is now US English, which by itself would give 1,000,000.
        QCOMPARE(delegate->displayText(value.data(), QLocale()), QString("1000000"));
        QCOMPARE(delegate->displayText(value2.data(), QLocale()), QString("-2147483648"));
        // The default locale holds for the whole process, so later cases must not run with the
        // grouping one.
        QLocale::setDefault(QLocale::c());
    }

    void keysThatMustNotEdit()
    {
        Grid g({"A", "B"});
        QTest::keyClick(&g.grid, Qt::Key_Insert);
        QTest::keyClick(&g.grid, Qt::Key_Delete); // without Ctrl: nothing
        QTest::keyClick(&g.grid, Qt::Key_F2);
        QTest::keyClicks(&g.grid, "9");
        QCOMPARE(captions(g.table), QStringList({"A", "B"}));
        // 100 is the value fill gave the first row; the typed 9 must not have reached it.
        QCOMPARE(g.table.row(0).Value, 100);
    }

    void currentRowFollowsBothWays()
    {
        Grid g({"A", "B", "C", "D"});
        QCOMPARE(g.viewRow(), 3); // the last appended row

        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(1));
        QCOMPARE(g.table.RecNo(), 1);
        QTest::keyClick(&g.grid, Qt::Key_Down);
        QCOMPARE(g.table.RecNo(), 2);
        // The selection moves along with the current row, not just the focus.
        QCOMPARE(g.grid.selectionModel()->selectedRows().value(0).row(), 2);

        g.table.setCurrent(0);
        QCOMPARE(g.viewRow(), 0);
        insertBeforeCurrent(g.table, "X");
        // X took index 0 and is current, so the view's row number stays the same although the row
        // under it is another.
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(g.grid.model()->headerData(1, Qt::Vertical).toInt(), 2);

        // The rows are now X, A, B, C, D, so index 4 is D.
        g.table.setCurrent(4);
        g.table.takeRows(g.table.RecNo(), 1); // the last row: the new last row is current
        QCOMPARE(g.table.RecNo(), 3);
        QCOMPARE(g.viewRow(), 3);
        g.table.setCurrent(0);
        g.table.takeRows(g.table.RecNo(), 1); // the first row: the one after it is current
        QCOMPARE(g.table.RecNo(), 0);
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(captions(g.table), QStringList({"A", "B", "C"}));
    }

    void ctrlDeleteAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("OK") << "ok" << QStringList({"A", "C"});
        QTest::newRow("Cancel") << "cancel" << QStringList({"A", "B", "C"});
        QTest::newRow("Enter: Cancel is the default") << "enter" << QStringList({"A", "B", "C"});
        QTest::newRow("Esc") << "esc" << QStringList({"A", "B", "C"});
    }
    void ctrlDeleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, left);
        Grid g({"A", "B", "C"});
        g.table.setCurrent(1);
        SeenBox seen;
        // The buttons are pressed through the helper. Enter and Esc are sent to the box as keys
        // instead, so that its own default and escape handling decides the outcome.
        if (answer == "ok" || answer == "cancel") {
            answerNextBox(answer == "ok" ? QMessageBox::Ok : QMessageBox::Cancel, &seen);
        } else {
            onNextModal([&](QWidget *w) {
                seen.shown = true;
                QTest::keyClick(w, answer == "enter" ? Qt::Key_Return : Qt::Key_Escape);
            });
        }
        QTest::keyClick(&g.grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(seen.shown);
        QCOMPARE(captions(g.table), left);
        // Row 1 is current either way: after OK it is C, which moved up, otherwise still B.
        QCOMPARE(g.table.RecNo(), 1);
        // The key cases record only that a box was shown, so its text, icon and buttons are
        // compared in a case answered through the helper.
        if (answer == "ok") {
            QCOMPARE(seen.text, QString("Delete record?"));
            QCOMPARE(seen.title, applicationTitle());
            QCOMPARE(seen.icon, QMessageBox::Question);
            QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(seen.defaultButton, QMessageBox::Cancel);
        }
    }

    // The search starts after the current row, wraps at the end, ignores case and makes the
    // matching row current. The results are collected while the window is open and compared once
    // it has closed.
    void ctrlFFindsTheNextMatchingRow()
    {
        Grid g({QString::fromUtf8("[延时=500ms]"), "abc", QString::fromUtf8("[延时=50ms]"), "ABCD"});
        g.table.setCurrent(0);
        QList<int> found;
        SeenBox notFound;
        bool buddy = false;
        onNextModal([&](QWidget *w) {
            auto *find = qobject_cast<TFindFrm *>(w);
            QVERIFY(find);
            auto *label = find->findChild<QLabel *>("lbl_Find");
            buddy = label && label->buddy() == find->edt_Find;
            find->edt_Find->setText(QString::fromUtf8("延时"));
            find->btn_FindNext->click();
            found << g.table.RecNo();
            find->btn_FindNext->click(); // wraps round to the first row
            found << g.table.RecNo();
            // From row 0 the next match is "abc" in row 1, ahead of "ABCD" in row 3.
            find->edt_Find->setText("Bc"); // case does not matter
            find->btn_FindNext->click();
            found << g.table.RecNo();
            find->edt_Find->setText("300"); // the Value column is searched too
            find->btn_FindNext->click();
            found << g.table.RecNo();
            find->edt_Find->setText("xyz");
            // Queued before the click, because the message opens inside click() and would block
            // there.
            answerNextBox(QMessageBox::Ok, &notFound);
            find->btn_FindNext->click();
            // A failed search leaves the current row at 2.
            found << g.table.RecNo();
            // Closes the search window, which lets the Ctrl+F key click below return.
            QTest::keyClick(find, Qt::Key_Escape);
        });
        QTest::keyClick(&g.grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(buddy);
        QCOMPARE(found, QList<int>({2, 0, 1, 2, 2}));
        QCOMPARE(g.viewRow(), 2);
        QVERIFY(notFound.shown);
        QCOMPARE(notFound.text, TFindFrm::notFoundText("xyz"));
        QCOMPARE(notFound.text, QString::fromUtf8("找不到“xyz”。"));
        QCOMPARE(notFound.icon, QMessageBox::Information);
        QCOMPARE(captions(g.table).size(), 4); // finding changes nothing
    }
};

// The class is declared in a .cpp file, so the generated .moc must be included after it.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
