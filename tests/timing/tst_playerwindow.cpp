// The 模拟运行 window through its controls: playing on a clock the test
// moves by hand (no real time passes), breakpoints, steps, seeks, the
// panel, the grid following the chosen task, and the window following the
// table.
#include "core/analysis/RowMarks.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"
#include "views/PlayerFrm.h"
#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/TimedPath.h"
#include "views/PlayerModels.h"
#include "views/PlayerPath.h"
#include "views/PlayerPlot.h"
#include "views/TableFollower.h"
#include "views/ViewWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using testing::appendCommands;
using testing::record;
using testing::rowOf;

namespace {

// Task 1 (rows 1-6) moves axis 0 by 10000 pulses (2.25 s), waits for it,
// sets OC output 3 high at 2.25 s and waits 1 s; task 2 (rows 7-10) waits
// 0.5 s and moves axis 1 back by 1000 pulses (a triangle of 0.447 s).
void sample(ProgramTable &t)
{
    appendCommands(t, {record(Task), record(Params, 0, 20000, 20000, 5000), record(P_Rel, 0, 10000),
                       record(Axis_Status, 0, 0), record(OC_Out, 3, 1), record(Delay, 0, 1000), record(Task),
                       record(Params, 1, 20000, 20000, 5000), record(Delay, 0, 500), record(P_Rel, 1, -1000)});
}

constexpr qint64 Second = 1000000000;

// A window on a clock that moves only when the test says.
struct Player
{
    explicit Player(ProgramTable &table) : marks(table), w(table, marks, nullptr)
    {
        w.setClock([this] { return now; });
        w.show();
        w.follower()->refreshNow();
    }
    // As much time passes as `ns`, then a frame is drawn.
    void pass(qint64 ns)
    {
        now += ns;
        w.frame();
    }
    QString axis(int axis, int column) const { return w.grd_Axes->item(axis, column)->text(); }
    QString task(int task) const
    {
        return w.grd_Tasks->model()->index(task, TaskStateModel::StateCol).data().toString();
    }

    qint64 now = 0;
    RowMarks marks;
    TPlayerFrm w;
};

} // namespace

class TestPlayerWindow : public QObject
{
    Q_OBJECT

private slots:
    void playsToABreakpointAndOn();
    void stepsAndSeeks();
    void followsTheTable();
    void opensFromItsKeyAndMarksTheGridsRow();
    void theMachineMovesOnItsPath();
    void thePlotsFollowAndExport();
    void thePreviewByTimeFollowsThePlayer();
};

void TestPlayerWindow::playsToABreakpointAndOn()
{
    ProgramTable table;
    sample(table);
    Player p(table);
    QCOMPARE(p.w.windowTitle(), QStringLiteral("模拟运行"));
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("0.000 / 3.250 秒"));

    // The output's row is marked in the player's list of task 1's rows.
    p.w.cbb_Task->setCurrentIndex(0);
    QAbstractItemModel *rows = p.w.grd_Rows->model();
    QCOMPARE(rows->rowCount(), 6);
    QCOMPARE(rows->index(4, PlayerRowModel::CommandCol).data().toString(), QStringLiteral("OC输出"));
    QCOMPARE(rows->index(4, PlayerRowModel::StartCol).data().toString(), QStringLiteral("2.250"));
    QVERIFY(rows->setData(rows->index(4, PlayerRowModel::MarkCol), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(p.marks.isMarked(4));

    QTest::mouseClick(p.w.btn_Play, Qt::LeftButton);
    QVERIFY(p.w.isPlaying());
    QCOMPARE(p.w.btn_Play->text(), QStringLiteral("暂停"));
    p.pass(Second); // real time at ×1
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("1.000 / 3.250 秒"));
    QCOMPARE(p.axis(0, 1), QStringLiteral("4375"));
    QCOMPARE(p.axis(0, 2), QStringLiteral("5000"));
    QCOMPARE(p.axis(0, 3), QStringLiteral("第3行"));
    QCOMPARE(p.axis(1, 1), QStringLiteral("-1000"));
    QCOMPARE(p.task(0), QStringLiteral("第4行：等待第0轴停止至2.250秒"));
    QCOMPARE(p.task(1), QStringLiteral("已结束（最后第10行）"));
    QCOMPARE(table.RecNo(), 3); // the grid follows task 1: it waits at row 4
    QCOMPARE(p.w.grd_Outputs->item(0, 0)->text(), QStringLiteral("OC第3通道"));
    QCOMPARE(p.w.grd_Outputs->item(0, 1)->text(), QStringLiteral("—"));

    p.pass(2 * Second); // past the mark: it stops where the row starts
    QVERIFY(!p.w.isPlaying());
    QCOMPARE(p.w.btn_Play->text(), QStringLiteral("播放"));
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("2.250 / 3.250 秒"));
    QCOMPARE(table.RecNo(), 4);
    QCOMPARE(p.axis(0, 1), QStringLiteral("10000"));
    QCOMPARE(p.w.grd_Outputs->item(0, 1)->text(), QStringLiteral("高电平"));
    p.pass(Second); // paused: no time passes
    QCOMPARE(p.w.time(), 2.25);

    // Played on, it passes the mark; ten times as fast, it runs to the end.
    QTest::mouseClick(p.w.btn_Play, Qt::LeftButton);
    p.pass(Second / 2);
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("2.750 / 3.250 秒"));
    QVERIFY(p.w.isPlaying());
    QCOMPARE(table.RecNo(), 5); // the delay
    p.w.cbb_Speed->setCurrentIndex(6);
    QCOMPARE(p.w.cbb_Speed->currentText(), QStringLiteral("×10"));
    p.pass(Second / 10);
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("3.250 / 3.250 秒"));
    QVERIFY(!p.w.isPlaying());
    QCOMPARE(p.task(0), QStringLiteral("已结束（最后第6行）"));
    QCOMPARE(p.w.sld_Time->value(), TPlayerFrm::SliderSteps);
}

void TestPlayerWindow::stepsAndSeeks()
{
    ProgramTable table;
    sample(table);
    Player p(table);
    p.w.cbb_Task->setCurrentIndex(0);
    // Task 1's rows start at 0 (rows 1-4), 2.25 (rows 5 and 6).
    QTest::mouseClick(p.w.btn_Next, Qt::LeftButton);
    QCOMPARE(p.w.time(), 2.25);
    QTest::mouseClick(p.w.btn_Next, Qt::LeftButton); // no later row
    QCOMPARE(p.w.time(), 2.25);
    QTest::mouseClick(p.w.btn_Previous, Qt::LeftButton);
    QCOMPARE(p.w.time(), 0.0);
    // Task 2's: 0 (rows 7-9), 0.5 (row 10).
    p.w.cbb_Task->setCurrentIndex(1);
    QTest::mouseClick(p.w.btn_Next, Qt::LeftButton);
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("0.500 / 3.250 秒"));
    QCOMPARE(table.RecNo(), 9);
    QTest::mouseClick(p.w.btn_End, Qt::LeftButton);
    QCOMPARE(p.w.time(), 3.25);
    QTest::mouseClick(p.w.btn_Start, Qt::LeftButton);
    QCOMPARE(p.w.time(), 0.0);

    // The slider half way: 1.625 s, axis 0 at 625 + 5000·1.375.
    p.w.sld_Time->setValue(TPlayerFrm::SliderSteps / 2);
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("1.625 / 3.250 秒"));
    QCOMPARE(p.axis(0, 1), QStringLiteral("7500"));
    QCOMPARE(p.axis(1, 1), QStringLiteral("-1000"));
    QCOMPARE(p.axis(1, 2), QStringLiteral("0"));

    // Without following, the grid's row stays where it is.
    p.w.chk_Follow->setChecked(false);
    table.setCurrent(0);
    p.w.cbb_Task->setCurrentIndex(1);
    p.w.seek(0.6);
    QCOMPARE(table.RecNo(), 0);
    QCOMPARE(p.axis(1, 1), QStringLiteral("-100"));
    QCOMPARE(p.axis(1, 2), QStringLiteral("-2000"));
}

void TestPlayerWindow::followsTheTable()
{
    ProgramTable table;
    sample(table);
    Player p(table);
    QCOMPARE(p.w.cbb_Task->count(), 2);
    p.w.cbb_Task->setCurrentIndex(1);
    QCOMPARE(p.w.cbb_Task->currentText(), QStringLiteral("任务2（第7行起）"));
    p.w.seek(2.0);
    QCOMPARE(p.axis(0, 1), QStringLiteral("9375"));
    // A shorter move: the time stays, the result is new, the task chosen stays.
    table.exchangeRow(2, rowOf(record(P_Rel, 0, 5000)));
    QVERIFY(p.w.follower()->isStale());
    p.w.follower()->refreshNow();
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("2.000 / 2.250 秒"));
    QCOMPARE(p.w.cbb_Task->currentIndex(), 1);
    QCOMPARE(p.w.cbb_Task->currentText(), QStringLiteral("任务2（第7行起）"));
    QCOMPARE(p.axis(0, 1), QStringLiteral("5000"));
    // Without the delay the pass ends at 1.25 s: the time goes there.
    p.marks.setMarked(4, true);
    table.takeRows(5, 1);
    p.w.follower()->refreshNow();
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("1.250 / 1.250 秒"));
    // A mark goes along with its row.
    table.insertRows(0, {rowOf(record(Delay, 0, 100))});
    QVERIFY(p.marks.isMarked(5));
    QVERIFY(!p.marks.isMarked(4));
    QCOMPARE(p.marks.count(), 1);
    table.moveRow(5, 1); // moved up: the rows between go down by one
    QCOMPARE(p.marks.rows(), (std::vector<int>{1}));
    p.marks.setMarked(3, true);
    table.moveRow(0, 3); // the first row moved down past both marks
    QCOMPARE(p.marks.rows(), (std::vector<int>{0, 2}));
    table.takeRows(0, 2);
    QCOMPARE(p.marks.rows(), (std::vector<int>{0}));
    table.replaceAll({});
    QVERIFY(p.marks.isEmpty());

    // A long program is worked out in the background: the old picture
    // stands until the new one comes.
    QList<ProgramRow> delays;
    for (int i = 0; i < TPlayerFrm::BackgroundRows; ++i)
        delays.append(rowOf(record(Delay, 0, 2)));
    table.replaceAll(delays);
    p.w.follower()->refreshNow();
    QVERIFY(p.w.follower()->isStale());
    QTRY_VERIFY(!p.w.follower()->isStale());
    QCOMPARE(p.w.lbl_Time->text(), QStringLiteral("1.250 / %1.000 秒").arg(2 * TPlayerFrm::BackgroundRows / 1000));
    p.w.seek(1.001);
    QCOMPARE(p.task(0), QStringLiteral("第501行：延时至1.002秒"));
}

void TestPlayerWindow::opensFromItsKeyAndMarksTheGridsRow()
{
    ProgramTable table;
    sample(table);
    QWidget main;
    ViewWindows views(table, &main);
    QCOMPARE(views.act_Player->shortcut(), QKeySequence(Qt::Key_F10));
    QCOMPARE(views.act_Breakpoint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F10));
    table.setCurrent(2);
    views.act_Breakpoint->trigger();
    QVERIFY(views.breakpoints().isMarked(2));
    views.act_Player->trigger();
    TPlayerFrm *w = views.playerWindow();
    QVERIFY(w && w->isVisible() && w->isWindow());
    QCOMPARE(w->cbb_Task->currentIndex(), 0); // the task of the grid's row
    QCOMPARE(w->grd_Rows->model()->index(2, PlayerRowModel::MarkCol).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    views.act_Breakpoint->trigger(); // again: the mark goes
    QCOMPARE(w->grd_Rows->model()->index(2, PlayerRowModel::MarkCol).data(Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
    QTest::mouseClick(w->btn_ClearMarks, Qt::LeftButton);
    QVERIFY(views.breakpoints().isEmpty());

    // The user's values of the model hold here too: task 2 waits 3 s for an input.
    table.insertRows(9, {rowOf(record(In_Status, 4, 1))});
    w->follower()->refreshNow();
    QCOMPARE(w->lbl_Time->text(), QStringLiteral("0.000 / 3.250 秒"));
    TimingAssumptions assumed;
    assumed.inputWaitSeconds[4] = 3;
    QString error;
    QVERIFY(views.changeAssumptions(assumed, &error));
    QCOMPARE(w->lbl_Time->text(), QStringLiteral("0.000 / 3.947 秒"));
}

void TestPlayerWindow::theMachineMovesOnItsPath()
{
    // Two point-to-point moves one after the other: no interpolated move,
    // yet the path of axes 0 and 1 is drawn, and the machine on it.
    ProgramTable table;
    appendCommands(table, {record(Params, 0, 20000, 20000, 5000), record(Params, 1, 20000, 20000, 5000),
                           record(P_Rel, 0, 10000), record(Axis_Status, 0, 0), record(P_Rel, 1, 10000)});
    Player p(table);
    TPlayerPathView *view = p.w.pbx_Machine;
    TPathCanvas *canvas = view->canvas();
    p.w.resize(1000, 900);
    QCOMPARE(canvas->segments().size(), std::size_t(2));
    QCOMPARE(view->segmentsGone(), std::size_t(0));
    p.w.seek(3.0); // the first move done, the second 0.75 s in: 625 + 5000·0.5
    QCOMPARE(view->segmentsGone(), std::size_t(1));
    QCOMPARE(p.axis(1, 1), QStringLiteral("3125"));
    // The machine's ring at its place, red; the way gone drawn darker than the way to come.
    const QImage shot = canvas->grab().toImage();
    const QPoint ring = (canvas->toScreen(10000, 3125) + QPointF(7, 0)).toPoint();
    const QColor mark = shot.pixelColor(ring);
    QVERIFY2(mark.red() - mark.green() > 60, qPrintable(mark.name()));
    const QColor gone = shot.pixelColor(canvas->toScreen(5000, 0).toPoint());
    const QColor toCome = shot.pixelColor(canvas->toScreen(10000, 7000).toPoint());
    QVERIFY2(gone.lightness() < toCome.lightness(), qPrintable(gone.name() + toCome.name()));
    // Other axes: the path of axis 1 against axis 2 is a line up the side.
    view->setAxes(2, 1);
    QCOMPARE(canvas->segments().size(), std::size_t(1));
    QCOMPARE(view->segmentsGone(), std::size_t(0));
    // A click on the way makes its row current.
    view->setAxes(0, 1);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toScreen(5000, 0).toPoint());
    QCOMPARE(table.RecNo(), 2);
}

void TestPlayerWindow::thePlotsFollowAndExport()
{
    ProgramTable table;
    sample(table);
    Player p(table);
    TPlayerPlot *plot = p.w.pbx_Plot;
    plot->resize(600, 400);
    // At first the axes that move: 0 and 1; their position and speed lanes, then the output's.
    QCOMPARE(plot->axes(), (std::vector<int>{0, 1}));
    QVERIFY(p.w.chk_Plot[0]->isChecked() && p.w.chk_Plot[1]->isChecked() && !p.w.chk_Plot[2]->isChecked());
    const std::vector<QRectF> lanes = plot->laneRects();
    QCOMPARE(lanes.size(), std::size_t(5));

    // Hovering names the row that moves the axis there.
    const double x = plot->xOf(1.0);
    QCOMPARE(plot->hoverText(QPointF(x, lanes[0].center().y())),
             QStringLiteral("1.000秒 第0轴 位置4375 速度5000（第3行）"));
    QCOMPARE(plot->hoverText(QPointF(x, lanes[4].center().y())), QStringLiteral("1.000秒 OC第3通道：—"));
    // A click sets the time; the wheel zooms the time about the pointer.
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(plot->xOf(2.0)), qRound(lanes[0].center().y())));
    QVERIFY(std::fabs(p.w.time() - 2.0) < 3.25 / 300);
    QWheelEvent wheel(QPointF(x, lanes[0].center().y()), plot->mapToGlobal(QPointF(x, lanes[0].center().y())),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    QCOMPARE(QString::number(plot->viewTo() - plot->viewFrom(), 'f', 6), QString::number(0.8 * 3.25, 'f', 6));
    QCOMPARE(QString::number(plot->xOf(1.0), 'f', 3), QString::number(x, 'f', 3));
    plot->showAll();

    // Another axis chosen: its lanes join.
    p.w.chk_Plot[2]->setChecked(true);
    QCOMPARE(plot->axes(), (std::vector<int>{0, 1, 2}));
    p.w.chk_Plot[2]->setChecked(false);

    // The plots as PNG and SVG at the plot's size; the samples as CSV.
    QTemporaryDir dir;
    QString error;
    QVERIFY2(p.w.exportPlot(dir.filePath(QStringLiteral("曲线.png")), &error), qPrintable(error));
    const QImage png(dir.filePath(QStringLiteral("曲线.png")));
    QCOMPARE(png.size(), plot->size() * plot->devicePixelRatioF());
    QVERIFY2(p.w.exportPlot(dir.filePath(QStringLiteral("曲线.svg")), &error), qPrintable(error));
    QFile svg(dir.filePath(QStringLiteral("曲线.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly) && svg.readAll().contains("<svg"));
    const QString csvPath = dir.filePath(QStringLiteral("采样.csv"));
    QVERIFY2(p.w.exportSamples(csvPath, &error), qPrintable(error));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), QStringLiteral("时间(秒),第0轴位置(脉冲),第0轴速度(脉冲/s),第1轴位置(脉冲),第1轴速度(脉冲/s),OC第3通道"));
    QCOMPARE(lines.at(1), QStringLiteral("0.000000,0.000,0.000,0.000,0.000,"));
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("3.250000,10000.000,0.000,-1000.000,0.000,1"));
    // A file that cannot be written says why and leaves nothing.
    QVERIFY(!p.w.exportSamples(dir.filePath(QStringLiteral("无/采样.csv")), &error));
    QVERIFY(error.contains(QStringLiteral("无法写入文件")));
}

void TestPlayerWindow::thePreviewByTimeFollowsThePlayer()
{
    // Point-to-point moves only: the preview's planes have nothing to draw;
    // by time, it draws them, and marks the machine where the player is.
    ProgramTable table;
    appendCommands(table, {record(Params, 0, 20000, 20000, 5000), record(Params, 1, 20000, 20000, 5000),
                           record(P_Rel, 0, 10000), record(Axis_Status, 0, 0), record(P_Rel, 1, 10000)});
    QWidget main;
    ViewWindows views(table, &main);
    TPathPreviewFrm *preview = views.openPreview();
    preview->follower()->refreshNow();
    QVERIFY(preview->canvas()->segments().empty());
    QTest::mouseClick(preview->chk_Timed, Qt::LeftButton);
    QVERIFY(preview->chk_Timed->isChecked());
    TTimedPath *timed = preview->pbx_Timed;
    QVERIFY(timed->isVisible());
    QCOMPARE(timed->canvas()->segments().size(), std::size_t(2));
    QCOMPARE(timed->segmentsGone(), std::size_t(0));

    TPlayerFrm *player = views.openPlayer();
    player->seek(3.0);
    QCOMPARE(timed->segmentsGone(), std::size_t(1));
    // It follows the table like the planes do.
    table.takeRows(3, 2);
    preview->follower()->refreshNow();
    QCOMPARE(timed->canvas()->segments().size(), std::size_t(1));
    QCOMPARE(timed->segmentsGone(), std::size_t(1));
    // Its picture exports as the planes' does.
    QTemporaryDir dir;
    QString error;
    QVERIFY2(preview->exportPicture(dir.filePath(QStringLiteral("路径.png")), &error), qPrintable(error));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("路径.png"))).size(),
             timed->canvas()->size() * timed->canvas()->devicePixelRatioF());
}

QTEST_MAIN(TestPlayerWindow)
#include "tst_playerwindow.moc"
