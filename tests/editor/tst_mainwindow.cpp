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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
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
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath("calc.ini"));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();

    Started()
    {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    QLineEdit *delayEdit() const
    {
        return main.dialogOf(Delay)->findChild<QLineEdit *>("edt_Value");
    }
    // A new delay through its toolbar button, typed and confirmed with OK.
    void addDelay(const QString &text)
    {
        onNextModal([this, text](QWidget *) {
            delayEdit()->setText(text);
            main.dialogOf(Delay)->Btn_OK->click();
        });
        main.kindButton(Delay)->click();
    }
    QStringList values() const { return testing::values(table); }
};

// A row of the motion toolbar as object names, "|" for a plain separator.
QStringList rowNames(QLayout *row)
{
    QStringList out;
    for (int i = 0; i < row->count(); ++i) {
        QWidget *w = row->itemAt(i)->widget();
        if (!w)
            continue;
        const bool separator = qobject_cast<QFrame *>(w) && !qobject_cast<QToolButton *>(w);
        out << (separator && w->objectName().startsWith("sep_") ? QString("|") : w->objectName());
    }
    return out;
}

// Raises from its event handler, as a faulty handler outside guarded() would.
class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw AppError("boom");
        return QObject::event(e);
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initialiseApplication(); }

    void startupCreatesEachFormOnceInOrder()
    {
        const QStringList expected = {
            "MainFrm", "CalcFrm", "Axis_StatusFrm", "CircleCCWAbsFrm", "CircleCCWRelFrm",
            "CircleCWAbsFrm", "CircleCWRelFrm", "CircleIDFrm", "CircleParamsFrm",
            "CircleStatusFrm", "DelayFrm", "EndLoopFrm", "HighJumpFrm", "HomeFrm",
            "In_StatusFrm", "JumpFrm", "LineAbsFrm", "LineIDFrm", "LineParamsFrm",
            "LineRelFrm", "LineStatusFrm", "LoopFrm", "LowJumpFrm", "OC_OutFrm",
            "Optic_OutFrm", "P_AbsFrm", "P_RelFrm", "ParamsFrm", "TaskFrm", "V_AbsFrm",
            "V_RelFrm"};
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
            QCOMPARE(s.main.dialogOf(d->kind()), d);
            QCOMPARE(d->objectName(), kindInfo(d->kind()).formName());
        }
        QCOMPARE(applicationTitle(), QString("tst_mainwindow"));
        QCOMPARE(QCoreApplication::applicationName(), applicationTitle());
    }

    void dialogTableMakesTheClassOfEveryKind()
    {
        for (int kind = 0; kind < KindCount; ++kind) {
            std::unique_ptr<TCmdFrm> d(createDialog(kind, nullptr));
            QVERIFY(d);
            QCOMPARE(d->kind(), kind);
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
        for (int i = 1; i < stack.size(); ++i)
            QVERIFY2(stack[i]->mapTo(&s.main, QPoint()).y() >= stack[i - 1]->mapTo(&s.main, QPoint(0, stack[i - 1]->height())).y(),
                     qPrintable(stack[i]->objectName()));

        QCOMPARE(s.main.rzbar_Main->height(), 19);
        QVERIFY(s.main.msg_Main->text().isEmpty());
        QCOMPARE(s.main.RzVersionInfoStatus2->text(), QString(CORVANE_COMPANY));
        QCOMPARE(s.main.RzVersionInfoStatus2->width(), 159);
        QCOMPARE(s.main.RzVersionInfoStatus1->text(), QString::fromUtf8("版本 3.0.0.86"));
        QCOMPARE(s.main.RzVersionInfoStatus1->width(), 99);

        const QList<QPair<QToolButton *, const char *>> system = {
            {s.main.btn_New, "新建工程"}, {s.main.btn_Open, "打开工程"}, {s.main.btn_Save, "保存工程"}};
        QStringList names;
        for (const auto &[button, caption] : system) {
            names << button->objectName();
            QCOMPARE(button->text(), QString::fromUtf8(caption));
            QCOMPARE(button->size(), QSize(55, 52));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
        QCOMPARE(names, QStringList({"btn_New", "btn_Open", "btn_Save"}));
    }

    void motionToolbarRows()
    {
        Started s;
        auto *rows = qobject_cast<QVBoxLayout *>(s.main.tlb_Motion->layout());
        QVERIFY(rows);
        QList<QStringList> seen;
        for (int i = 0; i < rows->count(); ++i)
            if (QLayout *row = rows->itemAt(i)->layout())
                seen << rowNames(row);
        const QList<QStringList> expected = {
            {"btn_Task", "|", "btn_Param", "btn_Home", "|", "|", "btn_V_Rel", "btn_V_Abs", "|",
             "btn_P_P_Rel", "btn_P_P_Abs", "ToolButton2"},
            {"btn_Delay", "|", "btn_Axis_Status", "btn_In_Status", "|", "btn_Jump",
             "btn_High_Jump", "btn_Low_Jump", "|", "btn_Optic_Out", "btn_OC_Out", "ToolButton6"},
            {"btn_Loop_Start", "btn_Loop_End", "|", "btn_LineParam", "btn_Line_ID",
             "btn_Line_Rel", "btn_Line_Abs", "btn_LineStatus", "ToolButton8"},
            {"btn_Circle_Param", "btn_Circle_ID", "btn_Circle_CW_Rel", "btn_Circle_CW_Abs",
             "btn_Circle_CCW_Rel", "btn_Circle_CCW_Abs", "btn_CircleStatus", "|", "btn_DeleteCmd"},
        };
        QCOMPARE(seen, expected);

        for (int k = 0; k < KindCount; ++k) {
            QToolButton *b = s.main.kindButton(k);
            QCOMPARE(b->objectName(), QString::fromLatin1(kindInfo(k).buttonName));
            QCOMPARE(b->text(), kindInfo(k).toolbarCaption());
            QCOMPARE(b->size(), QSize(67, 52));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
        QCOMPARE(s.main.btn_DeleteCmd->text(), QString::fromUtf8("删除指令"));
        for (const char *name : {"ToolButton2", "ToolButton6", "ToolButton8", "sep_Motion1"})
            QCOMPARE(s.main.tlb_Motion->findChild<QFrame *>(name)->width(), 8);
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
        onNextModal([&](QWidget *w) {
            shown = w;
            caption = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        button->click();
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
        s.table.setCurrent(0);
        onNextModal([&](QWidget *w) {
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
        onNextModal([&](QWidget *) {
            s.delayEdit()->setText("1.5");
            answerNextBox(QMessageBox::Ok, &error);
            s.main.dialogOf(Delay)->Btn_OK->click();
        });
        s.main.kindButton(Delay)->click();
        QVERIFY(error.shown);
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

        s.table.setCurrent(1);
        s.main.chk_Insert->setChecked(true);
        s.addDelay("5");
        s.addDelay("6"); // each insert goes before the previous one
        QCOMPARE(s.values(), QStringList({"1", "6", "5", "2", "3", "4"}));
        QCOMPARE(s.table.RecNo(), 1);
        QCOMPARE(s.main.grd_Main->currentIndex().row(), 1);
        QAbstractItemModel *m = s.main.grd_Main->model();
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
        const QPoint row0 = grid->visualRect(grid->model()->index(0, 0)).center();
        QString loaded;
        onNextModal([&](QWidget *) {
            loaded = s.delayEdit()->text();
            s.delayEdit()->setText("15");
            s.main.dialogOf(Delay)->Btn_OK->click();
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row0);
        QCOMPARE(loaded, QString("10"));
        QCOMPARE(s.values(), QStringList({"15", "20"}));
        QCOMPARE(s.table.row(0).CmdCaption, QString::fromUtf8("[延时=15ms]"));
    }

    void questions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("okDefault");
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
        QCoreApplication::sendEvent(&thrower, &event);
        QVERIFY(error.shown);
        QCOMPARE(error.text, QString("boom."));
        QCOMPARE(error.title, applicationTitle());
        QCOMPARE(error.icon, QMessageBox::Critical);
    }
};

// Runs under the program's own application object, which catches what a
// handler lets escape.
int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
