// One whole editing session through the real widgets, as a user would work
// it: commands of every family from the toolbar, insert mode, an edit by
// double-click, the calculator, delete, save, new project and open. After
// every step the program's rows are compared, all seven columns, both in the
// table and as the grid shows them.
#include "app/Startup.h"
#include "calc/Calc.h"
#include "core/editing/Prompts.h"
#include "core/format/ProjectFile.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/main.h"
#include "mainwindow/ProjectActions.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"
#include "widgets/CmdFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;
using testing::describe;
using testing::row;

namespace {

// The running program, its calculator's settings file in a scratch folder.
struct Session
{
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();
    TProgramGrid *grid = main.findChild<TProgramGrid *>(QStringLiteral("grd_Main"));
    GridModel *model = main.findChild<GridModel *>(QStringLiteral("ds_Main"));

    QToolButton *button(const QString &name) const
    {
        return main.findChild<QToolButton *>(name);
    }

    // A click on the kind's toolbar button; `fill` works the dialog that
    // opens, then OK closes it. False unless that kind's dialog opened.
    bool command(int kind, std::function<void(TCmdFrm *)> fill = {})
    {
        auto opened = std::make_shared<QString>();
        onNextModal([=](QWidget *w) {
            *opened = w->objectName();
            auto *dialog = qobject_cast<TCmdFrm *>(w);
            if (!dialog)
                return;
            if (fill)
                fill(dialog);
            dialog->Btn_OK->click();
        });
        QToolButton *b = button(QString::fromLatin1(kindInfo(kind).buttonName));
        if (!b || !b->isEnabled())
            return false;
        b->click();
        return *opened == kindInfo(kind).formName();
    }

    QRect cell(int r) const
    {
        return grid->visualRect(model->index(r, int(Column::CmdCaption)));
    }
    void clickRow(int r) const
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(r).center());
    }
    void doubleClickRow(int r) const
    {
        clickRow(r);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(r).center());
    }

    // The rows in the table and in the grid, and the current row in both.
    void expect(const QList<ProgramRow> &rows, int current) const
    {
        QStringList seen, wanted;
        for (const ProgramRow &r : table.rows())
            seen << describe(r);
        for (const ProgramRow &r : rows)
            wanted << describe(r);
        QCOMPARE(seen, wanted);
        QCOMPARE(table.rows(), rows);

        QCOMPARE(model->rowCount(), rows.size());
        QCOMPARE(model->columnCount(), ColumnCount);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = {
                QString::number(rows[r].CmdID), QString::number(rows[r].ObjectID),
                rows[r].CmdCaption,             QString(),
                QString::number(rows[r].Value), QString::number(rows[r].Value2),
                QString::number(rows[r].Value3)};
            for (int c = 0; c < ColumnCount; ++c)
                QCOMPARE(model->index(r, c).data().toString(), cells[c]);
        }
        QCOMPARE(table.RecNo(), current);
        QCOMPARE(grid->currentIndex().isValid() ? grid->currentIndex().row() : -1, current);
    }
};

void setText(TCmdFrm *d, const char *edit, const QString &text)
{
    auto *e = d->findChild<QLineEdit *>(QLatin1String(edit));
    QVERIFY2(e, edit);
    e->setText(text);
}

void pick(TCmdFrm *d, const char *list, int index)
{
    auto *l = d->findChild<QComboBox *>(QLatin1String(list));
    QVERIFY2(l, list);
    l->setCurrentIndex(index);
}

} // namespace

// A failed comparison ends the session there, not at the next step.
#define EXPECT_ROWS(session, rows, current)                                                         \
    do {                                                                                           \
        session.expect(rows, current);                                                             \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initialiseApplication(); }

    // An open that shows its progress: cancelled, it leaves the rows, their
    // history and the file's name as they were; left to run, it opens.
    void longOpenShowsProgressAndCanBeCancelled_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("left to run") << false;
    }
    void longOpenShowsProgressAndCanBeCancelled()
    {
        QFETCH(bool, cancel);
        Session s;
        const QString first = s.scratch.filePath(QStringLiteral("first.bvx"));
        QVERIFY(saveProjectFile(&s.main, s.table, first));
        s.main.openProject(first);
        QVERIFY(s.command(EndLoop));
        const QList<ProgramRow> before = s.table.rows();
        const std::size_t steps = s.main.flow().history().stepCount();

        constexpr int Opened = 200000;
        QList<ProgramRow> rows;
        for (int i = 0; i < Opened; ++i)
            rows << row(Delay, 0, QStringLiteral("[延时=%1ms]").arg(i), i);
        const QString big = s.scratch.filePath(QStringLiteral("big.bvx"));
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(ProjectFile::write(rows)) > 0);
        file.close();

        s.main.setProgressAfter(std::chrono::milliseconds(0));
        QString shown;
        onNextModal([&](QWidget *modal) {
            shown = modal->objectName() + QLatin1Char('/') + modal->windowTitle();
            if (cancel)
                QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("btn_NO")), Qt::LeftButton);
        });
        s.main.openProject(big);
        QCOMPARE(shown, QString("ProgressFrm/提示"));
        QVERIFY(!QApplication::activeModalWidget());
        if (cancel) {
            QCOMPARE(s.table.rows(), before);
            QCOMPARE(s.main.flow().history().stepCount(), steps);
            QCOMPARE(s.main.document().fileName(), first);
            s.main.flow().Undo(); // the row added before the open
            QCOMPARE(s.table.RecordCount(), before.size() - 1);
        } else {
            QCOMPARE(s.table.RecordCount(), Opened);
            QCOMPARE(s.table.row(Opened - 1), rows.last());
            QCOMPARE(s.main.document().fileName(), big);
        }
    }

    void wholeSession()
    {
        Session s;
        QVERIFY(s.grid && s.model);
        s.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.main));
        EXPECT_ROWS(s, {}, -1);

        // Flow: a task start as it comes.
        QVERIFY(s.command(Task));
        QList<ProgramRow> rows = {row(Task, 0, "任务开始")};
        EXPECT_ROWS(s, rows, 0);

        // Single axis: a relative move of axis 2.
        QVERIFY(s.command(P_Rel, [](TCmdFrm *d) {
            pick(d, "cbb_Motor", 2);
            setText(d, "edt_Value", "-300");
        }));
        rows << row(P_Rel, 2, "[第2轴][相对移动调整量=-300]", -300);
        EXPECT_ROWS(s, rows, 1);

        // Single axis, the value from the calculator: its defaults make one
        // millimetre 1600 pulses, and OK writes them into the edit.
        auto calcOpened = std::make_shared<bool>(false);
        auto calcWrote = std::make_shared<QString>();
        QVERIFY(s.command(V_Rel, [=](TCmdFrm *d) {
            onNextModal([=](QWidget *w) {
                auto *calc = qobject_cast<TCalcFrm *>(w);
                if (!calc)
                    return;
                *calcOpened = true;
                calc->Btn_OK->click();
            });
            d->findChild<QPushButton *>(QStringLiteral("btn_Calc"))->click();
            *calcWrote = d->findChild<QLineEdit *>(QStringLiteral("edt_Value"))->text();
        }));
        QVERIFY(*calcOpened);
        QCOMPARE(*calcWrote, QString("1600"));
        rows << row(V_Rel, 0, "[第0轴][相对调速调整量=1600]", 1600);
        EXPECT_ROWS(s, rows, 2);

        // Interpolation: a relative line in group 1.
        QVERIFY(s.command(LineRel, [](TCmdFrm *d) {
            pick(d, "cbb_Motor", 1);
            setText(d, "edt_Value", "100");
            setText(d, "edt_Value2", "-200");
        }));
        rows << row(LineRel, 1, "[第1组直线插补][相对移动][插补轴0=100][插补轴1=-200]", 100, -200);
        EXPECT_ROWS(s, rows, 3);

        // Flow: a delay typed into its edit.
        QVERIFY(s.command(Delay, [](TCmdFrm *d) { setText(d, "edt_Value", "500"); }));
        rows << row(Delay, 0, "[延时=500ms]", 500);
        EXPECT_ROWS(s, rows, 4);

        // Insert mode: a jump goes in before the row the user stands on.
        s.clickRow(1);
        EXPECT_ROWS(s, rows, 1);
        QTest::mouseClick(s.main.chk_Insert, Qt::LeftButton, {},
                          QPoint(8, s.main.chk_Insert->height() / 2));
        QVERIFY(s.main.chk_Insert->isChecked());
        QVERIFY(s.command(Jump, [](TCmdFrm *d) { setText(d, "edt_Value", "3"); }));
        rows.insert(1, row(Jump, 0, "[跳转到指令行=3]", 3));
        EXPECT_ROWS(s, rows, 1);
        s.main.chk_Insert->click();
        QVERIFY(!s.main.chk_Insert->isChecked());

        // A double-click edits the row in place, its dialog showing the row.
        auto shown = std::make_shared<QString>();
        onNextModal([=](QWidget *w) {
            auto *d = qobject_cast<TCmdFrm *>(w);
            if (!d)
                return;
            *shown = w->objectName() + QLatin1Char(' ')
                   + d->findChild<QComboBox *>(QStringLiteral("cbb_Motor"))->currentText()
                   + QLatin1Char(' ') + d->findChild<QLineEdit *>(QStringLiteral("edt_Value"))->text();
            setText(d, "edt_Value", "450");
            d->Btn_OK->click();
        });
        s.doubleClickRow(2);
        QCOMPARE(*shown, QString::fromUtf8("P_RelFrm 第2轴 -300"));
        rows[2] = row(P_Rel, 2, "[第2轴][相对移动调整量=450]", 450);
        EXPECT_ROWS(s, rows, 2);

        // Delete asks first; Cancel, its default, keeps the row.
        s.clickRow(3);
        SeenBox box;
        answerNextBox(QMessageBox::Cancel, &box);
        s.main.btn_DeleteCmd->click();
        QVERIFY(box.shown);
        QCOMPARE(box.title, questionCaption());
        QCOMPARE(box.text, QString::fromUtf8("确定删除这条指令?"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        EXPECT_ROWS(s, rows, 3);
        answerNextBox(QMessageBox::Ok);
        s.main.btn_DeleteCmd->click();
        rows.removeAt(3);
        EXPECT_ROWS(s, rows, 3); // the following row takes its place

        // Save, then a new project: Cancel keeps everything, OK clears it.
        const QString file = s.scratch.filePath(QStringLiteral("session.bvx"));
        QVERIFY(saveProjectFile(&s.main, s.table, file));
        QVERIFY(QFile::exists(file));
        EXPECT_ROWS(s, rows, 3);
        box = SeenBox();
        answerNextBox(QMessageBox::Cancel, &box);
        s.button(QStringLiteral("btn_New"))->click();
        QVERIFY(box.shown);
        QCOMPARE(box.title, questionCaption());
        QCOMPARE(box.text, QString::fromUtf8("确认开始一个新工程？请确认当前工程已经保存"));
        EXPECT_ROWS(s, rows, 3);
        answerNextBox(QMessageBox::Ok);
        s.button(QStringLiteral("btn_New"))->click();
        EXPECT_ROWS(s, {}, -1);

        // Open brings the saved rows back, every column, the first one current.
        QVERIFY(openProjectFile(&s.main, s.main.flow(), file));
        EXPECT_ROWS(s, rows, 0);

        // And the opened program edits like any other: a double-click on the
        // delay and OK write it back as it was, then a new row at the end.
        auto reopened = std::make_shared<QString>();
        onNextModal([=](QWidget *w) {
            *reopened = w->objectName();
            if (auto *d = qobject_cast<TCmdFrm *>(w))
                d->Btn_OK->click();
        });
        s.doubleClickRow(int(rows.size()) - 1);
        QCOMPARE(*reopened, QString("DelayFrm"));
        EXPECT_ROWS(s, rows, int(rows.size()) - 1);
        QVERIFY(s.command(EndLoop));
        rows << row(EndLoop, 0, "[第0层循环尾]");
        EXPECT_ROWS(s, rows, int(rows.size()) - 1);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
