// The player's model against values worked by hand: where each axis stands
// and how fast it runs at given times, each output's level, each task's
// state, and the steps from row start to row start.
//
// With a = d = 20000 pulses/s² and v = 5000 pulses/s the ramps take 0.25 s
// and 625 pulses each. 10000 pulses: a trapezoid of 2.25 s; at 0.25 s the
// axis stands at 625 and runs at 5000; at 1.0 s at 625 + 5000·0.75 = 4375;
// 0.125 s before the end at 10000 − 20000·0.125²/2 = 9843.75, at 2500.
// 1000 pulses: a triangle of √0.2 = 0.4472136 s, peak 4472.136 half way
// (500 pulses); at 0.1 s at 20000·0.01/2 = 100, running at 2000.
#include "core/analysis/Playback.h"
#include "core/analysis/PlaybackText.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QtTest>

using testing::record;
using testing::rowOf;

namespace {

using Program = QList<ProgramRow>;

ProgramRow R(int kind, int object = 0, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0)
{
    return rowOf(record(kind, object, v1, v2, v3));
}

ProgramRow axisRates(int axis) { return R(Params, axis, 20000, 20000, 5000); }

Playback played(const Program &rows)
{
    ProgramTable t;
    t.replaceAll(rows);
    return Playback::build(t);
}

// "position speed" of an axis, to 1/1000 of a pulse.
QString axisAt(const Playback &p, int axis, double t)
{
    const AxisState s = p.axis(axis, t);
    auto n = [](double v) { return QString::number(std::abs(v) < 5e-4 ? 0.0 : v, 'f', 3); };
    return n(s.position) + QLatin1Char(' ') + n(s.speed);
}

} // namespace

class TestPlayback : public QObject
{
    Q_OBJECT

private slots:
    void axes_data();
    void axes();
    void tasksStates_data();
    void tasksStates();
    void outputsTakeTheirLevelAtTheirRow();
    void stepsFromRowStartToRowStart();
    void marksStopAtTheRowsStart();
    void stopsWhereTheRowsRunOut();
    void pathInThePlaneOfTwoAxes();
};

void TestPlayback::axes_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("duration");

    const Program trapezoid{axisRates(0), R(P_Rel, 0, 10000)};
    QTest::newRow("trapezoid at rest") << trapezoid << 0 << 0.0 << "0.000 0.000" << 2.25;
    QTest::newRow("trapezoid, end of the ramp") << trapezoid << 0 << 0.25 << "625.000 5000.000" << 2.25;
    QTest::newRow("trapezoid, at speed") << trapezoid << 0 << 1.0 << "4375.000 5000.000" << 2.25;
    QTest::newRow("trapezoid, slowing") << trapezoid << 0 << 2.125 << "9843.750 2500.000" << 2.25;
    QTest::newRow("trapezoid, there") << trapezoid << 0 << 3.0 << "10000.000 0.000" << 2.25;
    QTest::newRow("another axis stays") << trapezoid << 1 << 1.0 << "0.000 0.000" << 2.25;

    const Program triangle{axisRates(0), R(P_Rel, 0, -1000)};
    QTest::newRow("triangle, rising") << triangle << 0 << 0.1 << "-100.000 -2000.000" << 0.4472136;
    QTest::newRow("triangle, at its peak") << triangle << 0 << std::sqrt(0.2) / 2 << "-500.000 -4472.136"
                                           << 0.4472136;

    // Task 1 moves axis 0 by 10000; task 2 waits 0.5 s, then moves axis 1
    // back by 1000 (a triangle): at 0.6 s it is 0.1 s in.
    const Program parallel{R(Task), axisRates(0), R(P_Rel, 0, 10000), R(Task), axisRates(1), R(Delay, 0, 500),
                           R(P_Rel, 1, -1000)};
    QTest::newRow("parallel, task 1") << parallel << 0 << 0.6 << "2375.000 5000.000" << 2.25;
    QTest::newRow("parallel, task 2") << parallel << 1 << 0.6 << "-100.000 -2000.000" << 2.25;

    // Three runs of 1000 pulses, each waited for (0.4472136 s): the third
    // starts at 0.8944272 and is 0.1055728 s in at 1.0 s:
    // 2000 + 20000·0.1055728²/2 = 2111.456, at 2111.456 pulses/s.
    const Program loop{axisRates(0), R(Loop, 0, 3), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(EndLoop, 0)};
    QTest::newRow("loop, third run") << loop << 0 << 1.0 << "2111.456 2111.456" << 3 * 0.4472136;
    QTest::newRow("loop, after it") << loop << 0 << 2.0 << "3000.000 0.000" << 3 * 0.4472136;

    // Speed mode, a = 20000, d = 10000: up to 4000 in 0.2 s (400 pulses),
    // on at 4000 until 1.0 s (3600 pulses in all), then down to 0 in 0.4 s
    // (800 pulses); 0.2 s into it: 4000·0.2 − 10000·0.04/2 = 600, at 2000.
    const Program speedMode{R(Params, 0, 20000, 10000, 5000), R(V_Abs, 0, 4000), R(Delay, 0, 1000),
                            R(V_Abs, 0, 0)};
    QTest::newRow("speed mode, rising") << speedMode << 0 << 0.1 << "100.000 2000.000" << 1.4;
    QTest::newRow("speed mode, at speed") << speedMode << 0 << 0.5 << "1600.000 4000.000" << 1.4;
    QTest::newRow("speed mode, slowing") << speedMode << 0 << 1.2 << "4200.000 2000.000" << 1.4;
    QTest::newRow("speed mode, stopped") << speedMode << 0 << 2.0 << "4400.000 0.000" << 1.4;
    // 相对调速 by −6000 from 4000: down to 0 in 0.4 s (800 pulses), then
    // the other way up to −2000 in 0.1 s (−100 pulses), and on for ever;
    // 0.05 s into the second ramp: 4400 − 1000·0.05/2 = 4375, at −1000.
    const Program turn{R(Params, 0, 20000, 10000, 5000), R(V_Abs, 0, 4000), R(Delay, 0, 1000), R(V_Rel, 0, -6000)};
    QTest::newRow("speed mode, turning") << turn << 0 << 1.45 << "4375.000 -1000.000" << 1.5;
    QTest::newRow("speed mode, the other way") << turn << 0 << 2.5 << "2300.000 -2000.000" << 1.5;

    // A line of 3000 by 8000 pulses: axis 1 runs the profile over 8000
    // (1.85 s), axis 0 follows at 3/8 of it. At 1.0 s axis 1 is at 4375.
    const Program line{R(LineID, 0, 0, 1), R(LineParams, 0, 20000, 20000, 5000), R(LineRel, 0, 3000, 8000)};
    QTest::newRow("line, fast axis") << line << 1 << 1.0 << "4375.000 5000.000" << 1.85;
    QTest::newRow("line, slow axis") << line << 0 << 1.0 << "1640.625 1875.000" << 1.85;
    // A clockwise half circle of radius 1000 from (0, 0) to (2000, 0):
    // π·1000 pulses long, 0.6283185 + 0.25 s. Half way it is at the top,
    // (1000, 1000), running along axis 0 alone.
    const Program arc{R(CircleID, 0, 0, 1), R(CircleParams, 0, 20000, 20000, 5000), R(CircleCWRel, 0, 2000, 0, 1000)};
    const double half = (Pi * 1000 / 5000 + 0.25) / 2;
    QTest::newRow("arc, axis 0 half way") << arc << 0 << half << "1000.000 5000.000" << 2 * half;
    QTest::newRow("arc, axis 1 half way") << arc << 1 << half << "1000.000 0.000" << 2 * half;
    QTest::newRow("arc, there") << arc << 1 << 2.0 << "0.000 0.000" << 2 * half;
    // 3000 pulses take 0.6 + 0.25 s; homing from there at 1000 pulses/s
    // takes 3 s, evenly.
    const Program homing{axisRates(0), R(P_Abs, 0, 3000), R(Axis_Status, 0, 0), R(Home, 0, -1000)};
    QTest::newRow("homing") << homing << 0 << 0.85 + 1.5 << "1500.000 -1000.000" << 3.85;
}

void TestPlayback::axes()
{
    QFETCH(Program, program);
    QFETCH(int, axis);
    QFETCH(double, time);
    QFETCH(QString, state);
    QFETCH(double, duration);
    const Playback p = played(program);
    QCOMPARE(axisAt(p, axis, time), state);
    QCOMPARE(QString::number(p.duration(), 'f', 6), QString::number(duration, 'f', 6));
}

void TestPlayback::tasksStates_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<int>("task");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("state");

    const Program parallel{R(Task), axisRates(0), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(OC_Out, 3, 1),
                           R(Task), R(Delay, 0, 500), R(In_Status, 2, 1), R(LineID, 0, 0, 1),
                           R(LineParams, 0, 20000, 20000, 5000), R(LineRel, 0, 0, 1000), R(LineStatus, 0)};
    QTest::newRow("waits for its axis") << parallel << 0 << 0.2 << "第4行：等待第0轴停止至0.447秒";
    QTest::newRow("ended") << parallel << 0 << 0.5 << "已结束（最后第5行）";
    QTest::newRow("delays") << parallel << 1 << 0.2 << "第7行：延时至0.500秒";
    QTest::newRow("waits for its group") << parallel << 1 << 0.6 << "第12行：等待第0组插补停止至0.947秒";
    QTest::newRow("the group is done") << parallel << 1 << 1.0 << "已结束（最后第12行）";

    const Program moving{axisRates(0), R(P_Rel, 0, 10000)};
    QTest::newRow("its last motion runs") << moving << 0 << 1.0 << "第2行：已执行，运动进行至2.250秒";
    const Program endless{axisRates(0), R(V_Abs, 0, 1000), R(Axis_Status, 0, 0), R(Delay, 0, 10)};
    QTest::newRow("waits for ever") << endless << 0 << 100.0 << "第3行：等待第0轴停止，永远等待";
    const Program looped{R(Loop, 0, 4), R(Delay, 0, 250), R(EndLoop, 0), R(Delay, 0, 1000)};
    QTest::newRow("a loop's third run") << looped << 0 << 0.6 << "第2行：延时至0.750秒";
    QTest::newRow("after the loop") << looped << 0 << 1.1 << "第4行：延时至2.000秒";
}

void TestPlayback::tasksStates()
{
    QFETCH(Program, program);
    QFETCH(int, task);
    QFETCH(double, time);
    QFETCH(QString, state);
    QCOMPARE(taskStateText(played(program).task(task, time)), state);
}

void TestPlayback::outputsTakeTheirLevelAtTheirRow()
{
    // The output goes high once the wait for the 1000-pulse move is over,
    // low again 0.1 s later; the optically isolated channel of the same
    // number is another output.
    const Playback p = played({axisRates(0), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(OC_Out, 3, 1),
                               R(Delay, 0, 100), R(OC_Out, 3, 0)});
    QCOMPARE(p.outputLevel(OutputKind::OpenCollector, 3, 0.4), -1);
    QCOMPARE(p.outputLevel(OutputKind::OpenCollector, 3, 0.45), 1);
    QCOMPARE(p.outputLevel(OutputKind::OpenCollector, 3, 0.6), 0);
    QCOMPARE(p.outputLevel(OutputKind::Optic, 3, 0.45), -1);
    QCOMPARE(levelText(p.outputLevel(OutputKind::OpenCollector, 3, 0.45)), QStringLiteral("高电平"));
}

void TestPlayback::stepsFromRowStartToRowStart()
{
    // Task 1: rows at 0, then the wait's end 0.4472136 and its next run.
    const Playback p = played({axisRates(0), R(Loop, 0, 3), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0),
                               R(EndLoop, 0), R(Task), R(Delay, 0, 300), R(Delay, 0, 300)});
    QCOMPARE(p.taskCount(), 2);
    QCOMPARE(p.taskOfRow(4), 0);
    QCOMPARE(p.taskOfRow(6), 1);
    QCOMPARE(p.taskFirstRow(1), 5); // a table row, though the loop runs its rows three times
    QCOMPARE(p.taskEndRow(0), 5);
    QCOMPARE(p.taskEndRow(1), 8);
    const double run = std::sqrt(0.2);
    QCOMPARE(p.nextRowStart(0, 0), run);
    QCOMPARE(p.nextRowStart(0, run), 2 * run);
    QCOMPARE(p.previousRowStart(0, 2 * run), run);
    QCOMPARE(p.previousRowStart(0, run), 0.0);
    QCOMPARE(p.previousRowStart(0, 0), -1.0);
    QCOMPARE(p.nextRowStart(0, 3 * run), -1.0);
    QCOMPARE(p.nextRowStart(1, 0.1), 0.3);
    QCOMPARE(p.nextRowStart(1, 0.3), -1.0);
}

void TestPlayback::marksStopAtTheRowsStart()
{
    const Playback p = played({axisRates(0), R(Loop, 0, 3), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0),
                               R(EndLoop, 0), R(Task), R(Delay, 0, 300), R(OC_Out, 0, 1)});
    // The move, at 0 and after each wait; the output, at 0.3; and a row
    // that is not there.
    const std::vector<int> marked{2, 7, 12};
    const double run = std::sqrt(0.2);
    Playback::Start s = p.firstMarkedStart(marked, -1, 10);
    QCOMPARE(s.row, 2);
    QCOMPARE(s.time, 0.0);
    s = p.firstMarkedStart(marked, 0, 10); // playing on from the mark passes it
    QCOMPARE(s.row, 7);
    QCOMPARE(s.time, 0.3);
    s = p.firstMarkedStart(marked, 0.3, 10);
    QCOMPARE(s.row, 2);
    QCOMPARE(s.time, run);
    s = p.firstMarkedStart(marked, 0.3, 0.4); // not within the frame
    QCOMPARE(s.row, -1);
    QCOMPARE(p.firstStartOf(7), 0.3);
    QCOMPARE(p.firstStartOf(1), -1.0); // a loop's head takes no time of its own
    // ... but a mark on it stops where its body starts, each run; one on the
    // tail where the row after the loop runs (the task's end: none here).
    s = p.firstMarkedStart({1}, 0, 10);
    QCOMPARE(s.row, 1);
    QCOMPARE(s.time, run);
    QCOMPARE(p.firstMarkedStart({4}, 0, 10).row, -1);
}

void TestPlayback::stopsWhereTheRowsRunOut()
{
    ProgramTable t;
    t.replaceAll({R(Loop, 0, 1000), R(Delay, 0, 1), R(EndLoop, 0)});
    const Playback p = Playback::build(t, {}, 100);
    // The pass stops where the walk stops: the delays run so far are played.
    QVERIFY(p.stopped());
    QVERIFY(p.stepCount() > 10 && p.stepCount() < 100);
    QCOMPARE(QString::number(p.duration(), 'f', 6), QString::number(double(p.stepCount()) / 1000, 'f', 6));
}

// "x,y>x,y" per segment, an arc with its centre and sweep in degrees.
QString pathText(const Playback &p, int x, int y, std::vector<double> *ends = nullptr)
{
    std::vector<double> times;
    QStringList out;
    for (const PathSegment &s : p.pathOf(x, y, 1000, times)) {
        QString t = QStringLiteral("%1,%2>%3,%4").arg(s.start.x).arg(s.start.y).arg(s.end.x).arg(s.end.y);
        if (s.isArc)
            t += QStringLiteral(" arc@%1,%2 %3").arg(s.arc.centreX).arg(s.arc.centreY).arg(qRound(s.arc.sweep * 180 / Pi));
        out << t;
    }
    if (ends)
        *ends = times;
    return out.join(QLatin1Char(' '));
}

void TestPlayback::pathInThePlaneOfTwoAxes()
{
    // Point-to-point moves draw too: one line each, whatever their ramps.
    std::vector<double> ends;
    const Playback p2p = played({axisRates(0), axisRates(1), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0),
                                 R(P_Rel, 1, 2000)});
    QCOMPARE(pathText(p2p, 0, 1, &ends), QStringLiteral("0,0>1000,0 1000,0>1000,2000"));
    QCOMPARE(ends.size(), std::size_t(2));
    QCOMPARE(ends[0], std::sqrt(0.2));
    QCOMPARE(pathText(p2p, 1, 0), QStringLiteral("0,0>0,1000 0,1000>2000,1000"));
    QCOMPARE(pathText(p2p, 2, 3), QString());
    // An interpolated arc stays an arc, seen from either side.
    const Playback arc = played({R(CircleID, 0, 0, 1), R(CircleParams, 0, 20000, 20000, 5000),
                                 R(CircleCWRel, 0, 2000, 0, 1000)});
    QCOMPARE(pathText(arc, 0, 1), QStringLiteral("0,0>2000,0 arc@1000,0 -180"));
    QCOMPARE(pathText(arc, 1, 0), QStringLiteral("0,0>0,2000 arc@0,1000 180"));
    // A line of the two axes is one line.
    const Playback line = played({R(LineID, 0, 0, 1), R(LineParams, 0, 20000, 20000, 5000),
                                  R(LineRel, 0, 3000, 8000)});
    QCOMPARE(pathText(line, 0, 1), QStringLiteral("0,0>3000,8000"));
    // Two tasks moving the axes at once with their own ramps bend the way:
    // cut into short lines from (0, 0) to (10000, 1000).
    const Playback bent = played({R(Task), axisRates(0), R(P_Rel, 0, 10000), R(Task), axisRates(1),
                                  R(P_Rel, 1, 1000)});
    const QStringList parts = pathText(bent, 0, 1).split(QLatin1Char(' '));
    QVERIFY(parts.size() > 10);
    QVERIFY(parts.first().startsWith(QStringLiteral("0,0>")));
    QVERIFY(parts.last().endsWith(QStringLiteral(">10000,1000")));
}

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_playback.moc"
