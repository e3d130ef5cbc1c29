/*
 * Drives the main window as a user would, with clicks, keys and answered message boxes, then
 * checks what is on screen and what the program table holds. A test that needs the window builds
 * its own Started, so it begins with an empty table and fresh forms. Dialogs and boxes are modal:
 * the click that opens one returns only after it has closed. A handler must therefore be given to
 * onNextModal or answerNextBox before that click. main() supplies the application object that the
 * last test depends on.
 */
#include "app/Startup.h"
#include "calc/Calc.h"
#include "core/record/AppError.h"
#include "core/record/Kinds.h"
#include "core/Version.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/main.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"
#include "widgets/CmdFrm.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;

namespace {

// The program as it stands after start-up, with the calculator's settings
// kept out of the build tree.
struct Started
{
    // The order of these members matters: forms needs the path from scratch, main refers into
    // forms, and table into main's document. Destruction runs the other way, so the forms are gone
    // before the directory is removed.
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath("calc.ini"));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();

    Started()
    {
        // seenRows() skips widgets that are not visible, and the grid test clicks at screen
        // positions, so the window has to be up before a test body starts.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // The dialog is the same object at each opening, so the field can also be read after the
    // dialog has closed, and it may still hold earlier text.
    QLineEdit *delayEdit() const
    {
        return main.dialogOf(Delay)->findChild<QLineEdit *>("edt_Value");
    }
    // A new delay through its toolbar button, typed and confirmed with OK.
    void addDelay(const QString &text)
    {
        // Registered first, because click() below stays in the dialog's own event loop until OK
        // closes it. When addDelay() returns, the row is in the table and is the current one.
        onNextModal([this, text](QWidget *) {
            delayEdit()->setText(text);
            main.dialogOf(Delay)->Btn_OK->click();
        });
        main.kindButton(Delay)->click();
    }
    QStringList values() const { return testing::values(table); }
};

// The buttons and separators of a toolbar as the user sees them: row by row
// from the top, each row from left to right.
QList<QList<QWidget *>> seenRows(QWidget *toolbar)
{
    // QMap keeps its keys sorted, so filling the two maps does the ordering: top to bottom
    // outside, left to right inside.
    QMap<int, QMap<int, QWidget *>> rows; // by the middle of each row, then by the left edge
    // The search goes through nested children too and follows the object tree, which says nothing
    // about position on screen.
    for (QWidget *w : toolbar->findChildren<QWidget *>()) {
        const auto *frame = qobject_cast<QFrame *>(w);
        const bool bar = frame && frame->frameShape() == QFrame::VLine;
        if (!w->isVisible() || !(qobject_cast<QToolButton *>(w) || bar))
            continue;
        // Positions are taken relative to the toolbar, so widgets with different parents compare.
        // The middle groups a row even when heights differ: a button 52 high at y 0 covers 0 to
        // 51, a bar 40 high at y 6 covers 6 to 45, and both have their middle at 25.
        const QRect at(w->mapTo(toolbar, QPoint()), w->size());
        QMap<int, QWidget *> &row = rows[at.center().y()];
        // The empty result fails the callers' comparisons, which expect at least one row.
        if (row.contains(at.left()))
            return {}; // two in one place: the user sees only one
        row.insert(at.left(), w);
    }
    QList<QList<QWidget *>> out;
    for (const QMap<int, QWidget *> &row : rows)
        out << row.values();
    return out;
}

// A button by its caption, a separator as the vertical bar the user sees.
QString seenAs(QWidget *w)
{
    // Anything that is not a button counts as a separator. That holds for widgets from seenRows(),
    // which lets through only tool buttons and vertical line frames.
    if (auto *button = qobject_cast<QToolButton *>(w))
        return button->text();
    return QStringLiteral("|");
}

// Raises from its event handler, as a faulty handler outside guarded() would.
class Thrower : public QObject
{
public:
    // Only the User event raises; the rest go to QObject, so the object otherwise behaves
    // normally.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw AppError("boom");
        return QObject::event(e);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first. A slot
// whose name ends in _data fills a table, and the slot of the same name then runs once for each
// row of it.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initialiseApplication(); }

    void startupCreatesEachFormOnceInOrder()
    {
        // The main window and the calculator come first, then the command dialogs in the character
        // order of their names. A new kind needs its name put in at the place where createForms()
        // makes it.
        const QStringList expected = {
            "MainFrm", "CalcFrm", "Axis_StatusFrm", "CircleCCWAbsFrm", "CircleCCWRelFrm",
            "CircleCWAbsFrm", "CircleCWRelFrm", "CircleIDFrm", "CircleParamsFrm",
            "CircleStatusFrm", "DelayFrm", "EndLoopFrm", "HighJumpFrm", "HomeFrm",
            "In_StatusFrm", "JumpFrm", "LineAbsFrm", "LineIDFrm", "LineParamsFrm",
            "LineRelFrm", "LineStatusFrm", "LoopFrm", "LowJumpFrm", "OC_OutFrm",
            "Optic_OutFrm", "P_AbsFrm", "P_RelFrm", "ParamsFrm", "TaskFrm", "V_AbsFrm",
            "V_RelFrm"};
        // The set drops duplicates, so a name listed twice would make it too small. The 31 names
        // less the two forms that are not command dialogs leave 29 kinds.
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), KindCount + 2);

        Started s;
        QCOMPARE(s.forms.created, expected);
        // Every other form belongs to the main window, hidden, one of each.
        QCOMPARE(s.main.findChildren<TCalcFrm *>().size(), 1);
        QVERIFY(!s.main.findChild<TCalcFrm *>()->isVisible());
        const QList<TCmdFrm *> dialogs = s.main.findChildren<TCmdFrm *>();
        QCOMPARE(dialogs.size(), expected.size() - 2);
        for (TCmdFrm *d : dialogs) {
            QVERIFY(!d->isVisible());
            // Two dialogs of one kind would fail here, since dialogOf() gives back a single
            // pointer for it. Together with the count above, this shows that each kind has exactly
            // one dialog.
            QCOMPARE(s.main.dialogOf(d->kind()), d);
            QCOMPARE(d->objectName(), kindInfo(d->kind()).formName());
        }
        QCOMPARE(applicationTitle(), QString("tst_mainwindow"));
        QCOMPARE(QCoreApplication::applicationName(), applicationTitle());
    }

    void dialogTableMakesTheClassOfEveryKind()
    {
        for (int kind = 0; kind < KindCount; ++kind) {
            // Without a parent the dialog belongs to the unique_ptr alone and is deleted at the
            // end of each round.
            std::unique_ptr<TCmdFrm> d(createDialog(kind, nullptr));
            QVERIFY(d);
            QCOMPARE(d->kind(), kind);
            // className() gives the class of the object actually made. A dialog class without
            // Q_OBJECT would report its base class here and fail.
            QCOMPARE(QString(d->metaObject()->className()), QString(kindInfo(kind).dialogClass));
            QCOMPARE(d->objectName(), kindInfo(kind).formName());
        }
        // A code that names no kind makes nothing.
        for (int code : {-1, KindCount, 65535})
            QVERIFY(!createDialog(code, nullptr));
    }

    void mainWindowAsTheUserSeesIt()
    {
        Started s;
        QCOMPARE(s.main.objectName(), QString("MainFrm"));
        QCOMPARE(s.main.windowTitle(), QString("Corvane3"));
        QCOMPARE(s.main.size(), QSize(771, 566));
        QCOMPARE(s.main.font().pointSize(), 8);
        QVERIFY(s.main.minimumSize() != s.main.maximumSize()); // resizable

        QVERIFY(!s.main.chk_Insert->isChecked());
        QCOMPARE(s.main.chk_Insert->text(), QString::fromUtf8("插入命令"));
        QCOMPARE(s.main.chk_Insert->parent(), s.main.GroupBox1);
        QCOMPARE(s.main.tlb_Conditon->height(), 33);
        QCOMPARE(s.main.grd_Main->model()->rowCount(), 0);

        // From top to bottom: the toolbars, the condition bar, the grid, the status bar.
        const QList<QWidget *> stack = {s.main.tlb_System, s.main.tlb_Motion, s.main.tlb_Conditon,
                                        s.main.grd_Main, s.main.rzbar_Main};
        // Each top edge must be at or below the bottom edge of the widget before it, both measured
        // in the main window: after a bar 33 high at y 100, the next may start at 133 or lower.
        for (int i = 1; i < stack.size(); ++i)
            QVERIFY2(stack[i]->mapTo(&s.main, QPoint()).y() >= stack[i - 1]->mapTo(&s.main, QPoint(0, stack[i - 1]->height())).y(),
                     qPrintable(stack[i]->objectName()));

        QCOMPARE(s.main.rzbar_Main->height(), 19);
        QVERIFY(s.main.msg_Main->text().isEmpty());
        QCOMPARE(s.main.RzVersionInfoStatus2->text(), QString(CORVANE_COMPANY));
        QCOMPARE(s.main.RzVersionInfoStatus2->width(), 159);
        // The version the build defines, which is this release's.
        QCOMPARE(s.main.RzVersionInfoStatus1->text(), QString::fromUtf8("版本 ") + CORVANE_VERSION);
        // The label check above follows the macro and passes for any version. This literal is what
        // has to be changed by hand when the version is raised.
        QCOMPARE(QString(CORVANE_VERSION), QString("3.0.0.86"));
        QCOMPARE(s.main.RzVersionInfoStatus1->width(), 99);

        // The system toolbar, left to right, and a separator after its buttons.
        const QList<QList<QWidget *>> systemRows = seenRows(s.main.tlb_System);
        // One row means that buttons and separator share a middle line. It also makes first()
        // below valid, which an empty list would not.
        QCOMPARE(systemRows.size(), 1);
        QStringList seen, names;
        for (QWidget *w : systemRows.first()) {
            seen << seenAs(w);
            names << w->objectName();
            if (auto *button = qobject_cast<QToolButton *>(w)) {
                QCOMPARE(button->size(), QSize(55, 52));
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            } else {
                QCOMPARE(w->width(), 8);
            }
        }
        QCOMPARE(seen, QStringList({"新建工程", "打开工程", "保存工程", "|"}));
        QCOMPARE(names.mid(0, 3), QStringList({"btn_New", "btn_Open", "btn_Save"}));
        // Compares pointers, so the window's members must be the very buttons on screen, not
        // others with the same names.
        QCOMPARE(systemRows.first().mid(0, 3),
                 QList<QWidget *>({s.main.btn_New, s.main.btn_Open, s.main.btn_Save}));
    }

    void motionToolbarAsTheUserSeesIt()
    {
        Started s;
        const QList<QList<QWidget *>> rows = seenRows(s.main.tlb_Motion);
        QList<QStringList> seen;
        for (const QList<QWidget *> &row : rows) {
            QStringList texts;
            for (QWidget *w : row)
                texts << seenAs(w);
            seen << texts;
            // Side by side, none hiding part of the next.
            for (int i = 1; i < row.size(); ++i)
                QVERIFY2(row[i]->x() >= row[i - 1]->x() + row[i - 1]->width(), qPrintable(row[i]->objectName()));
        }
        // The rows hold 7, 8, 7 and 8 buttons, 30 in all: one for each of the 29 kinds and the
        // delete button. The two bars side by side in the first row belong there.
        const QList<QStringList> expected = {
            {"任务开始", "|", "参数设置", "归零", "|", "|", "相对调速", "绝对调速", "|", "相对移动",
             "绝对移动", "|"},
            {"延时", "|", "运动判断", "输入判断", "|", "跳转到", "高电平跳转", "低电平跳转", "|",
             "光隔输出", "OC输出", "|"},
            {"循环头", "循环尾", "|", "直线参数", "直线插补轴", "直线相对", "直线绝对", "直线状态", "|"},
            {"圆弧参数", "圆弧插补轴", "顺圆相对", "顺圆绝对", "逆圆相对", "逆圆绝对", "圆弧状态", "|",
             "删除指令"},
        };
        QCOMPARE(seen, expected);

        // Every kind's button once, its own name and caption, then the delete
        // button last. The separators that end the first three rows keep
        // their names; the others are sep_….
        const QStringList wrapping = {"ToolButton2", "ToolButton6", "ToolButton8"};
        QList<QWidget *> buttons;
        for (int r = 0; r < rows.size(); ++r)
            for (QWidget *w : rows[r]) {
                if (qobject_cast<QToolButton *>(w)) {
                    buttons << w;
                    continue;
                }
                QCOMPARE(w->width(), 8);
                // There are three names for four rows, so the bound keeps the last row from
                // reading past the list. That row ends in a button, not a bar.
                if (r < wrapping.size() && w == rows[r].last())
                    QCOMPARE(w->objectName(), wrapping[r]);
                else
                    QVERIFY2(w->objectName().startsWith("sep_"), qPrintable(w->objectName()));
            }
        // With this total, and each kind's button found once below, exactly one button is left
        // over, which the check after the loop shows to be the delete button.
        QCOMPARE(buttons.size(), KindCount + 1);
        for (int k = 0; k < KindCount; ++k) {
            QToolButton *b = s.main.kindButton(k);
            QCOMPARE(buttons.count(b), 1);
            QCOMPARE(b->objectName(), QString::fromLatin1(kindInfo(k).buttonName));
            QCOMPARE(b->text(), kindInfo(k).toolbarCaption());
            QCOMPARE(b->size(), QSize(67, 52));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
        QCOMPARE(rows.last().last(), static_cast<QWidget *>(s.main.btn_DeleteCmd));
        QCOMPARE(s.main.btn_DeleteCmd->objectName(), QString("btn_DeleteCmd"));
        QCOMPARE(s.main.btn_DeleteCmd->size(), QSize(67, 52));

    }

    void kindButtonOpensItsDialog_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < KindCount; ++k)
            QTest::newRow(kindInfo(k).name) << k;
    }
    void kindButtonOpensItsDialog()
    {
        QFETCH(int, kind);
        Started s;
        QToolButton *button = s.main.kindButton(kind);
        QVERIFY(button->isEnabled());
        QWidget *shown = nullptr;
        QString caption;
        // The caption is read while the dialog is up, and Esc then lets click() return. Capturing
        // by reference works because the handler runs inside that click.
        onNextModal([&](QWidget *w) {
            shown = w;
            caption = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        button->click();
        // If no dialog had opened, shown would still be null and the comparison would fail.
        QCOMPARE(shown, static_cast<QWidget *>(s.main.dialogOf(kind)));
        QCOMPARE(caption, kindInfo(kind).dialogCaption());
        QCOMPARE(s.table.RecordCount(), 0); // Esc is Cancel
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
        QTest::newRow("Cancel button") << "cancel";
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        Started s;
        s.addDelay("10");
        s.addDelay("20");
        // The second add left row 1 current. Moving to row 0 makes a cursor that jumps to the end
        // on Cancel show up below.
        s.table.setCurrent(0);
        onNextModal([&](QWidget *w) {
            // Typed before leaving, so a way out that stored the field after all would leave a 99
            // in the list.
            s.delayEdit()->setText("99");
            if (how == "esc")
                QTest::keyClick(w, Qt::Key_Escape);
            else if (how == "close")
                w->close();
            else
                s.main.dialogOf(Delay)->btn_NO->click();
        });
        s.main.kindButton(Delay)->click();
        QCOMPARE(s.values(), QStringList({"10", "20"}));
        QCOMPARE(s.table.RecNo(), 0);
    }

    void badDelayTextIsReportedAndKept()
    {
        Started s;
        s.addDelay("10");
        SeenBox error;
        // Two modal windows are nested here: OK raises the error box while the dialog's handler is
        // still running, so the answer to the box is registered inside that handler, just before
        // the click.
        onNextModal([&](QWidget *) {
            s.delayEdit()->setText("1.5");
            answerNextBox(QMessageBox::Ok, &error);
            s.main.dialogOf(Delay)->Btn_OK->click();
        });
        s.main.kindButton(Delay)->click();
        QVERIFY(error.shown);
        // The quotes are two apostrophes on each side, and the message is compared with them as
        // they are.
        QCOMPARE(error.text, QString("''1.5'' is not a valid integer value."));
        QCOMPARE(error.title, applicationTitle());
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(s.values(), QStringList({"10"}));

        QString shownAgain;
        onNextModal([&](QWidget *w) {
            shownAgain = s.delayEdit()->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        s.main.kindButton(Delay)->click();
        QCOMPARE(shownAgain, QString("1.5"));
    }

    void insertModeGoesBeforeTheCurrentRow()
    {
        Started s;
        s.addDelay("1");
        s.addDelay("2");
        s.addDelay("3");
        s.table.setCurrent(0);
        s.addDelay("4"); // unchecked: at the end, whatever is current
        QCOMPARE(s.values(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(s.table.RecNo(), 3);

        // Row 1 holds 2. The 5 goes in before it, giving 1 5 2 3 4, and becomes the current row 1.
        // The 6 goes in before the 5, giving 1 6 5 2 3 4, so row 1 is current again.
        s.table.setCurrent(1);
        s.main.chk_Insert->setChecked(true);
        s.addDelay("5");
        s.addDelay("6"); // each insert goes before the previous one
        QCOMPARE(s.values(), QStringList({"1", "6", "5", "2", "3", "4"}));
        QCOMPARE(s.table.RecNo(), 1);
        QCOMPARE(s.main.grd_Main->currentIndex().row(), 1);
        QAbstractItemModel *m = s.main.grd_Main->model();
        // Row headers count from 1 while model rows count from 0. Row 3 now holds the delay of 2,
        // so its caption has moved down with it.
        QCOMPARE(m->headerData(1, Qt::Vertical).toInt(), 2);
        QCOMPARE(m->data(m->index(3, int(Column::CmdCaption))).toString(),
                 QString::fromUtf8("[延时=2ms]"));
        QCOMPARE(m->headerData(3, Qt::Vertical).toInt(), 4);
    }

    void doubleClickEditsTheRow()
    {
        Started s;
        s.addDelay("10");
        s.addDelay("20");
        TProgramGrid *grid = s.main.grd_Main;
        // visualRect() answers in the viewport's coordinates, which is why the mouse events below
        // go to the viewport and not to the grid itself.
        const QPoint row0 = grid->visualRect(grid->model()->index(0, 0)).center();
        QString loaded;
        onNextModal([&](QWidget *) {
            loaded = s.delayEdit()->text();
            s.delayEdit()->setText("15");
            s.main.dialogOf(Delay)->Btn_OK->click();
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row0);
        // The field last held 20 from the second add, so reading 10 shows that the double-clicked
        // row was loaded into it.
        QCOMPARE(loaded, QString("10"));
        // Still two rows: OK after a double click replaces the row, where the toolbar button would
        // have added a third.
        QCOMPARE(s.values(), QStringList({"15", "20"}));
        QCOMPARE(s.table.row(0).CmdCaption, QString::fromUtf8("[延时=15ms]"));
    }

    void questions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("okDefault");
        // Texts are compared character by character, down to the half-width question mark here and
        // the full-width ones in the two rows below. okDefault is false only for deletion, so that
        // Enter alone does not remove a row.
        QTest::newRow("delete") << "delete" << QString::fromUtf8("确定删除这条指令?") << false;
        QTest::newRow("new project") << "new"
                                     << QString::fromUtf8("确认开始一个新工程？请确认当前工程已经保存")
                                     << true;
        QTest::newRow("close") << "close" << QString::fromUtf8("您确认退出？请确认已经保存当前工程")
                               << true;
    }
    void questions()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(bool, okDefault);
        Started s;
        s.addDelay("1");
        s.addDelay("2");
        s.addDelay("3");
        // Neither setting is what the adds leave behind, which is row 2 current and the box
        // unchecked, so a Cancel that resets either of them is noticed.
        s.table.setCurrent(1);
        s.main.chk_Insert->setChecked(true);
        auto act = [&] {
            if (action == "delete")
                s.main.btn_DeleteCmd->click();
            else if (action == "new")
                s.main.btn_New->click();
            else
                s.main.close();
        };

        SeenBox seen;
        answerNextBox(QMessageBox::Cancel, &seen);
        act();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.title, QString::fromUtf8("提示"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, okDefault ? QMessageBox::Ok : QMessageBox::Cancel);
        // Cancel keeps everything as it was.
        QCOMPARE(s.values(), QStringList({"1", "2", "3"}));
        QCOMPARE(s.table.RecNo(), 1);
        QVERIFY(s.main.isVisible());
        QVERIFY(s.main.chk_Insert->isChecked());

        // The same action again on the same window, which Cancel has left unchanged. Deletion
        // takes the current row 1, the one holding 2.
        answerNextBox(QMessageBox::Ok);
        act();
        if (action == "delete")
            QCOMPARE(s.values(), QStringList({"1", "3"}));
        else if (action == "new")
            QCOMPARE(s.values(), QStringList());
        else
            QVERIFY(!s.main.isVisible());
        QVERIFY(s.main.chk_Insert->isChecked()); // nothing else changes
    }

    void noExceptionReachesTheEventLoop()
    {
        Thrower thrower;
        SeenBox error;
        answerNextBox(QMessageBox::Ok, &error);
        QEvent event(QEvent::User);
        // sendEvent() delivers through the application's notify() before it returns, so the box
        // has been shown and answered by the next line. Under a plain QApplication the exception
        // would come out of this call instead.
        QCoreApplication::sendEvent(&thrower, &event);
        QVERIFY(error.shown);
        // The full stop is not in the raised text; it is added on the way to the box.
        QCOMPARE(error.text, QString("boom."));
        QCOMPARE(error.title, applicationTitle());
        QCOMPARE(error.icon, QMessageBox::Critical);
    }
};

// Runs under the program's own application object, which catches what a
// handler lets escape.
int main(int argc, char **argv)
{
    // QTEST_MAIN would create a plain QApplication, so main() is written out here. The object must
    // exist before a test makes its first widget.
    TCorvaneApplication app(argc, argv);
    // Windows close between and during tests. Closing the last one would otherwise ask the
    // application to quit while tests are still to run.
    app.setQuitOnLastWindowClosed(false);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
