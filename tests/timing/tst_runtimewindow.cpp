// The 运行时间 window: per task its time of one pass, the program's time,
// the rows of the chosen task with their times; it follows the table and
// the grid's current row, and activating a row makes it current.
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "support/ProgressDriver.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "views/TimelineCanvas.h"
#include "views/TimingAssumptionsFrm.h"
#include "views/ViewWindows.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QtTest>

using testing::appendCommands;
using testing::record;

namespace {

// Task 1 moves axis 0 by 10000 pulses (2.25 s) and waits; task 2 waits
// 0.5 s, homes axis 1 from where it does not know, and jumps back.
void sample(ProgramTable &t)
{
    appendCommands(t, {record(Task), record(Params, 0, 20000, 20000, 5000), record(P_Rel, 0, 10000),
                       record(Axis_Status, 0, 0), record(OC_Out, 3, 1), record(Task), record(Delay, 0, 500),
                       record(Home, 1, -1000), record(Jump, 0, 6)});
}

QStringList shown(const RowTimeModel *m, int row)
{
    QStringList out;
    for (int c = 0; c < RowTimeModel::ColCount; ++c)
        out << m->index(row, c).data().toString();
    return out;
}

} // namespace

class TestRunTimeWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTasksAndTheRowsTimes();
    void followsTheTableAndTheGrid();
    void exportsTheListAsCsv();
    void longExportShowsProgressAndCanBeCancelled_data();
    void longExportShowsProgressAndCanBeCancelled();
    void saysWhereLoopsAreNoLongerFollowedRunByRun_data();
    void saysWhereLoopsAreNoLongerFollowedRunByRun();
    void timelineShowsTheTaskAndSelectsRows();
    void theUsersValuesChangeTheTimesAndAreKept();
};

void TestRunTimeWindow::showsTheTasksAndTheRowsTimes()
{
    ProgramTable table;
    sample(table);
    TRunTimeFrm w(table, nullptr);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("运行时间"));
    QCOMPARE(w.lbl_Summary->text(), QStringLiteral("程序时间（最长的任务）：2.250秒。双击一行，主窗口的表格就转到它。"));
    QCOMPARE(w.cbb_Task->count(), 2);
    QCOMPARE(w.cbb_Task->itemText(0), QStringLiteral("任务1（第1行起）：2.250秒"));
    QCOMPARE(w.cbb_Task->itemText(1), QStringLiteral("任务2（第6行起）：0.500秒，循环执行"));

    // The current row is the last one appended: its task is shown.
    QCOMPARE(w.cbb_Task->currentIndex(), 1);
    w.cbb_Task->setCurrentIndex(0);
    const RowTimeModel *m = w.rowModel();
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(shown(m, 2), (QStringList{"3", "相对移动", "0.000", "2.250", "2.250", "梯形", "5000", ""}));
    QCOMPARE(shown(m, 3), (QStringList{"4", "运动判断", "0.000", "2.250", "2.250", "", "", ""}));
    QCOMPARE(shown(m, 4), (QStringList{"5", "OC输出", "2.250", "", "", "", "", ""}));

    w.cbb_Task->setCurrentIndex(1);
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(shown(m, 1), (QStringList{"7", "延时", "0.000", "0.500", "0.500", "", "", ""}));
    QCOMPARE(shown(m, 2), (QStringList{"8", "归零", "0.500", "", "", "匀速", "1000", "归零时间"}));

    // Activating a row makes it the table's current row; nothing is written.
    w.grd_Rows->setFocus();
    w.grd_Rows->setCurrentIndex(m->index(1, RowTimeModel::StartCol));
    QTest::keyClick(w.grd_Rows, Qt::Key_Return);
    QCOMPARE(table.RecNo(), 6);
    QCOMPARE(table.RecordCount(), 9);
}

void TestRunTimeWindow::followsTheTableAndTheGrid()
{
    ProgramTable table;
    sample(table);
    TRunTimeFrm w(table, nullptr);
    w.show();
    // The grid's current row: its task chosen, its row selected.
    table.setCurrent(2);
    QCOMPARE(w.cbb_Task->currentIndex(), 0);
    QCOMPARE(w.grd_Rows->currentIndex().row(), 2);

    // A change is followed: the move becomes a speed change, so the wait
    // after it never ends; the task says so, and so does the program.
    table.setCurrent(2);
    table.Edit();
    table.setInt(Column::CmdID, V_Abs);
    table.setInt(Column::Value, 100);
    table.Post();
    QVERIFY(w.follower()->isStale());
    w.follower()->refreshNow();
    QCOMPARE(w.cbb_Task->itemText(0), QStringLiteral("任务1（第1行起）：永远等待（第4行）"));
    QCOMPARE(w.lbl_Summary->text(), QStringLiteral("程序时间（最长的任务）：永远等待。双击一行，主窗口的表格就转到它。"));
    QCOMPARE(shown(w.rowModel(), 4).mid(0, 3), (QStringList{"5", "OC输出", "永不"}));
}

void TestRunTimeWindow::exportsTheListAsCsv()
{
    ProgramTable table;
    sample(table);
    table.setCurrent(2);
    table.Edit();
    table.setCaption(QStringLiteral("[第0轴][相对移动调整量=10000]"));
    table.Post();
    TRunTimeFrm w(table, nullptr);
    w.show();
    w.cbb_Task->setCurrentIndex(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("时间.csv"));
    QString error;
    QVERIFY(w.exportCsv(path, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // a spreadsheet reads it as UTF-8
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7); // the titles, five rows, and the end of the last line
    QCOMPARE(lines[0], QStringLiteral("行,命令,说明,开始(秒),结束(秒),用时(秒),曲线,峰值速度,假定"));
    QCOMPARE(lines[3], QStringLiteral("3,相对移动,[第0轴][相对移动调整量=10000],0.000,2.250,2.250,梯形,5000,"));
    QCOMPARE(lines[6], QString());

    // A file that cannot be written: the reason names it, and nothing is left.
    const QString nowhere = dir.filePath(QStringLiteral("missing/时间.csv"));
    QVERIFY(!w.exportCsv(nowhere, &error));
    QVERIFY(error.contains(QStringLiteral("时间.csv")));
    QVERIFY(!QFile::exists(nowhere));
}

// An export that takes a while shows its progress: cancelled, it leaves a
// file already there as it was; left to run, it writes every row.
void TestRunTimeWindow::longExportShowsProgressAndCanBeCancelled_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("left to run") << false;
}

void TestRunTimeWindow::longExportShowsProgressAndCanBeCancelled()
{
    QFETCH(bool, cancel);
    constexpr int Rows = 200000;
    QList<ProgramRow> rows;
    rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i)
        rows << testing::rowOf(record(Delay));
    ProgramTable table;
    table.replaceAll(rows);
    TRunTimeFrm w(table, nullptr);
    w.show();
    w.setProgressAfter(std::chrono::milliseconds(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("时间.csv"));
    testing::writeFile(path, "earlier export\r\n");
    QString shown;
    testing::meetNextProgress(cancel, &shown);
    QString error = QStringLiteral("untouched");
    QCOMPARE(w.exportCsv(path, &error), !cancel);
    QCOMPARE(shown, QStringLiteral("ProgressFrm/提示"));
    QVERIFY(!QApplication::activeModalWidget());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (cancel) {
        QCOMPARE(bytes, QByteArray("earlier export\r\n"));
        QVERIFY(error.isEmpty()); // nothing to tell the user
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("时间.csv")});
    } else {
        QCOMPARE(bytes.count("\r\n"), Rows + 1);
        QVERIFY(bytes.endsWith(QStringLiteral("%1,延时,,0.000,,,,,\r\n").arg(Rows).toUtf8()));
    }
}

// Each loop body is followed run by run twice; when a loop runs more often,
// the window names the first such loop, as the preview names where it stopped.
void TestRunTimeWindow::saysWhereLoopsAreNoLongerFollowedRunByRun_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<QString>("notice");
    QTest::newRow("every run followed") << 2 << 1 << QString();
    QTest::newRow("the inner loop") << 1 << 3
        << QStringLiteral("循环只逐次计算前2次，之后各次按第2次推算：最早的一处是任务2（第3行起）第5行的循环。");
    QTest::newRow("both: the first in the program") << 5 << 3
        << QStringLiteral("循环只逐次计算前2次，之后各次按第2次推算：最早的一处是任务2（第3行起）第4行的循环。");
}

void TestRunTimeWindow::saysWhereLoopsAreNoLongerFollowedRunByRun()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(QString, notice);
    ProgramTable table;
    appendCommands(table, {record(Task), record(Delay, 0, 1), record(Task), record(Loop, 0, outer),
                           record(Loop, 1, inner), record(Delay, 0, 10), record(EndLoop, 1), record(EndLoop, 0)});
    TRunTimeFrm w(table, nullptr);
    w.show();
    const QStringList lines = w.lbl_Notice->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), notice.isEmpty() ? 1 : 2);
    QVERIFY(lines.back().startsWith(QStringLiteral("各任务并行")));
    if (!notice.isEmpty())
        QCOMPARE(lines.front(), notice);
    // The times of the runs left out are still counted: one pass of task 2.
    QCOMPARE(w.cbb_Task->itemText(1), QStringLiteral("任务2（第3行起）：%1秒").arg(double(outer * inner) / 100, 0, 'f', 3));
}

void TestRunTimeWindow::timelineShowsTheTaskAndSelectsRows()
{
    ProgramTable table;
    sample(table);
    TRunTimeFrm w(table, nullptr);
    w.resize(800, 600);
    w.show();
    table.setCurrent(4);
    TTimelineCanvas *line = w.pbx_Timeline;
    QStringList lanes;
    for (const TTimelineCanvas::Lane &l : line->lanes())
        lanes << l.name;
    QCOMPARE(lanes, (QStringList{"任务", "第0轴", "OC第3通道"}));
    // The move a bar on its axis, the wait one on the task's lane, over the
    // whole picture (both last 2.25 s); the output a mark at their end.
    QStringList bars;
    for (const TTimelineCanvas::Bar &b : line->bars())
        bars << QStringLiteral("%1@%2").arg(b.row + 1).arg(b.lane);
    QCOMPARE(bars, (QStringList{"3@1", "4@0", "5@2"}));
    const auto barOf = [&](int row) {
        for (const TTimelineCanvas::Bar &b : line->bars())
            if (b.row == row)
                return b.rect;
        return QRectF();
    };
    QCOMPARE(barOf(2).left(), barOf(3).left());
    QCOMPARE(barOf(2).right(), barOf(3).right());
    QVERIFY(qAbs(barOf(4).center().x() - barOf(2).right()) < 3);

    // A click on a bar makes its row current; the task lane's own rows too.
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, barOf(2).center().toPoint());
    QCOMPARE(table.RecNo(), 2);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, barOf(3).center().toPoint());
    QCOMPARE(table.RecNo(), 3);
    QCOMPARE(line->rowAt(QPointF(2, 2)), -1);

    // The other task: the homing's bar on axis 1, after the delay's.
    table.setCurrent(7);
    lanes.clear();
    for (const TTimelineCanvas::Lane &l : line->lanes())
        lanes << l.name;
    QCOMPARE(lanes, (QStringList{"任务", "第1轴"}));
}

void TestRunTimeWindow::theUsersValuesChangeTheTimesAndAreKept()
{
    ProgramTable table;
    sample(table);
    QWidget main;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("设置.ini"));
    {
        ViewWindows views(table, &main);
        views.setSettingsFile(settings);
        TRunTimeFrm *w = views.openRunTime();
        table.setCurrent(7);
        QCOMPARE(shown(w->rowModel(), 2).mid(2, 3), (QStringList{"0.500", "", ""})); // homing from nowhere: no time
        TimingAssumptions a = views.assumptions();
        a.homingSeconds[1] = 3;
        QString error;
        QVERIFY(views.changeAssumptions(a, &error));
        QCOMPARE(shown(w->rowModel(), 2).mid(2, 3), (QStringList{"0.500", "3.500", "3.000"}));
        QCOMPARE(w->cbb_Task->itemText(1), QStringLiteral("任务2（第6行起）：3.500秒，循环执行"));
    }
    // Kept in the settings file, not in the program, for the next start.
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Homing1=3"));
    ViewWindows again(table, &main);
    again.setSettingsFile(settings);
    QCOMPARE(again.assumptions().homingSeconds[1], 3.0);

    // The dialog takes only numbers of seconds of 0 or more; an empty homing
    // time is one worked out from the position.
    TTimingAssumptionsFrm dialog(again.assumptions(), nullptr);
    QCOMPARE(dialog.grd_Assumptions->item(1, 1)->text(), QStringLiteral("3"));
    QCOMPARE(dialog.grd_Assumptions->item(1, 0)->text(), QStringLiteral("第1轴归零时间"));
    dialog.grd_Assumptions->item(1, 1)->setText(QString());
    dialog.grd_Assumptions->item(20, 1)->setText(QStringLiteral("2.5")); // input channel 4
    std::optional<TimingAssumptions> typed = dialog.values();
    QVERIFY(typed);
    QCOMPARE(typed->homingSeconds[1], -1.0);
    QCOMPARE(typed->inputWaitSeconds[4], 2.5);
    dialog.grd_Assumptions->item(9, 1)->setText(QStringLiteral("-1")); // a switch wait
    QVERIFY(!dialog.values());
}

QTEST_MAIN(TestRunTimeWindow)
#include "tst_runtimewindow.moc"
