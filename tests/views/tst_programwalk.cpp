// The moves the pass follows: end points, arc centres and turns, positions
// per task, groups mapping values to axes, loops unrolled by their count.
#include "core/analysis/CheckFindings.h"
#include "core/analysis/ProgramWalk.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QtTest>
#include <cmath>

using testing::record;
using testing::rowOf;

namespace {

using Program = QList<ProgramRow>;

// The rows go into a fresh table on each call, so nothing carries over from one program to the
// next. The options come by value and segment collection is switched on in that copy, so a caller
// that sets only a limit or a cap still gets segments to inspect.
PassResult follow(const Program &rows, PassOptions options = {})
{
    ProgramTable t;
    t.replaceAll(rows);
    options.collectSegments = true;
    return followProgram(t, options);
}

// Circular group 0 on axes 0 and 1, then an arc start at `from`.
Program arcFrom(qint32 x, qint32 y, const TRunCmd &arc)
{
    // The two single-axis moves place the start without leaving a segment of their own, which is
    // why arcs() can ask for exactly one segment. Only the arc at row 3 is drawn.
    return {rowOf(record(CircleID, 0, 0, 1)), rowOf(record(P_Abs, 0, x)), rowOf(record(P_Abs, 1, y)),
            rowOf(arc)};
}

} // namespace

// The slots share no fields: each builds its rows in code and hands them to follow(), so they can
// run alone or in any order.
class TestProgramWalk : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by the name plus _data, so the two have to be renamed
    // together.
    void arcs_data();
    void arcs();
    void linesMoveTheGroupsAxes_data();
    void linesMoveTheGroupsAxes();
    void mirroredIntoTheOrderOfItsAxes();
    void eachTaskStartsAtZero();
    void loopsUnrollByCount();
    void limitsStopThePass();
};

void TestProgramWalk::arcs_data()
{
    QTest::addColumn<Program>("program");
    // A value streamed into a row must have exactly the type of its column, hence the qint64()
    // around each end point further down; a plain int would be refused when the test runs.
    QTest::addColumn<qint64>("endX");
    QTest::addColumn<qint64>("endY");
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("centreY");
    QTest::addColumn<double>("sweep"); // radians, + counter-clockwise

    // The chord from (0,0) to (1000,1000) with radius 1000: centres (0,1000) and (1000,0).
    QTest::newRow("quarter, ccw, minor") << arcFrom(0, 0, record(CircleCCWRel, 0, 1000, 1000, 1000))
                                          << qint64(1000) << qint64(1000) << 0.0 << 1000.0 << Pi / 2;
    // Seen from (1000,0) the start lies at the angle pi and the end at pi/2, so turning clockwise
    // covers a quarter: pi/2 - pi = -pi/2.
    QTest::newRow("quarter, cw, minor") << arcFrom(0, 0, record(CircleCWRel, 0, 1000, 1000, 1000))
                                         << qint64(1000) << qint64(1000) << 1000.0 << 0.0 << -Pi / 2;
    // A negative radius asks for the longer way round. The turn stays counter-clockwise but the
    // centre moves to the other side of the chord: from pi about (1000,0), 3/2 pi further on is
    // 5/2 pi, the same direction as pi/2.
    QTest::newRow("same chord, ccw, major") << arcFrom(0, 0, record(CircleCCWRel, 0, 1000, 1000, -1000))
                                             << qint64(1000) << qint64(1000) << 1000.0 << 0.0
                                             << 3 * Pi / 2;
    QTest::newRow("same chord, cw, major") << arcFrom(0, 0, record(CircleCWRel, 0, 1000, 1000, -1000))
                                            << qint64(1000) << qint64(1000) << 0.0 << 1000.0
                                            << -3 * Pi / 2;
    // From -500 to 1500 the chord is 2000, twice the radius, so both possible centres fall
    // together on its middle, (500,0). Minor and major are then equally long, and the negative
    // radius in the next row changes nothing but what the direction already decides.
    QTest::newRow("half circle, ccw") << arcFrom(-500, 0, record(CircleCCWAbs, 0, 1500, 0, 1000))
                                       << qint64(1500) << qint64(0) << 500.0 << 0.0 << Pi;
    QTest::newRow("half circle, cw, negative radius")
        << arcFrom(-500, 0, record(CircleCWAbs, 0, 1500, 0, -1000)) << qint64(1500) << qint64(0)
        << 500.0 << 0.0 << -Pi;
    // The end is (0,1000) itself, not an offset from (1000,0). About the origin the arc goes from
    // angle 0 to pi/2.
    QTest::newRow("absolute quarter from a moved start")
        << arcFrom(1000, 0, record(CircleCCWAbs, 0, 0, 1000, 1000)) << qint64(0) << qint64(1000)
        << 0.0 << 0.0 << Pi / 2;
    // The offset (0,-2000) is added to the start (200,-300), giving (200,-2300). The chord is
    // again twice the radius, so the centre is its middle: -300 - 1000 = -1300.
    QTest::newRow("relative from a moved start")
        << arcFrom(200, -300, record(CircleCWRel, 0, 0, -2000, 1000)) << qint64(200) << qint64(-2300)
        << 200.0 << -1300.0 << -Pi;
    // From (0,-1000) the start is straight up, at pi/2, and the end is to the left, at pi, which
    // makes a positive quarter turn.
    QTest::newRow("negative offsets, ccw minor")
        << arcFrom(0, 0, record(CircleCCWRel, 0, -1000, -1000, 1000)) << qint64(-1000)
        << qint64(-1000) << 0.0 << -1000.0 << Pi / 2;
}

void TestProgramWalk::arcs()
{
    QFETCH(Program, program);
    const PassResult result = follow(program);
    QVERIFY(result.findings.empty());
    // A failed check returns from the slot at once, so front() below is never called on an empty
    // list. The cast is there because QCOMPARE wants both sides to have the same type.
    QCOMPARE(result.segments.size(), std::size_t(1));
    const PathSegment &s = result.segments.front();
    QVERIFY(s.isArc);
    QCOMPARE(s.arc.fault, ArcFault::None);
    QTEST(s.end.x, "endX");
    QTEST(s.end.y, "endY");
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    QFETCH(double, sweep);
    // An absolute tolerance is used because QCOMPARE compares doubles relative to their size, and
    // against an expected 0.0 even a tiny rounding error would fail.
    QVERIFY2(std::abs(s.arc.centreX - centreX) < 1e-6, qPrintable(QString::number(s.arc.centreX)));
    QVERIFY2(std::abs(s.arc.centreY - centreY) < 1e-6, qPrintable(QString::number(s.arc.centreY)));
    QVERIFY2(std::abs(s.arc.sweep - sweep) < 1e-9, qPrintable(QString::number(s.arc.sweep)));
    // The arc really joins start and end.
    const double endAngle = s.arc.startAngle + s.arc.sweep;
    // In the first row the arc starts at the bottom of the circle about (0,1000), and a quarter
    // turn on points along +x: 0 + 1000 * 1 = 1000 and 1000 + 1000 * 0 = 1000, the end point. This
    // ties start angle, sweep and radius together, which the single comparisons above do not.
    QVERIFY(std::abs(s.arc.centreX + s.arc.radius * std::cos(endAngle) - double(s.end.x)) < 1e-6);
    QVERIFY(std::abs(s.arc.centreY + s.arc.radius * std::sin(endAngle) - double(s.end.y)) < 1e-6);
}

void TestProgramWalk::linesMoveTheGroupsAxes_data()
{
    // The expected axes and points describe the last segment only; the rows before it just bring
    // the axes to its start.
    QTest::addColumn<Program>("program");
    QTest::addColumn<int>("axis0");
    QTest::addColumn<int>("axis1");
    QTest::addColumn<qint64>("startX");
    QTest::addColumn<qint64>("startY");
    QTest::addColumn<qint64>("endX");
    QTest::addColumn<qint64>("endY");

    // The offsets add up: (100,200), then 100 - 300 = -200 and 200 + 50 = 250.
    QTest::newRow("relative")
        << Program{rowOf(record(LineID, 0, 0, 1)), rowOf(record(LineRel, 0, 100, 200)),
                   rowOf(record(LineRel, 0, -300, 50))}
        << 0 << 1 << qint64(100) << qint64(200) << qint64(-200) << qint64(250);
    // Group 2 shows that the number in the moves selects the assignment. The absolute move
    // replaces the position, so nothing of (100,200) is left in the end point.
    QTest::newRow("absolute")
        << Program{rowOf(record(LineID, 2, 0, 1)), rowOf(record(LineRel, 2, 100, 200)),
                   rowOf(record(LineAbs, 2, -5, 7))}
        << 0 << 1 << qint64(100) << qint64(200) << qint64(-5) << qint64(7);
    // Axis 7 takes the first value, axis 3 the second; single-axis moves
    // and homing move the group's start.
    QTest::newRow("axes from the group, single-axis moves between")
        << Program{rowOf(record(P_Abs, 7, 40)), rowOf(record(P_Rel, 3, -10)), rowOf(record(P_Rel, 3, -5)),
                   rowOf(record(LineID, 1, 7, 3)), rowOf(record(LineRel, 1, 1, 1))}
        << 7 << 3 << qint64(40) << qint64(-15) << qint64(41) << qint64(-14);
    // Axis 5 goes from 800 to 0 whatever value the homing row carries, here -100, and axis 4 keeps
    // its 900. The closing move by (0,0) still yields a segment, through which the positions can
    // be read.
    QTest::newRow("homing sets its axis to 0")
        << Program{rowOf(record(P_Abs, 4, 900)), rowOf(record(P_Abs, 5, 800)), rowOf(record(Home, 5, -100)),
                   rowOf(record(LineID, 3, 4, 5)), rowOf(record(LineRel, 3, 0, 0))}
        << 4 << 5 << qint64(900) << qint64(0) << qint64(900) << qint64(0);
    // Linear group 0 and circular group 0 are assigned separately: the circle has axes 1 and 0,
    // yet the line after it still reports 0 and 1. Positions belong to the axes, so the line
    // starts at (500,500), where the arc left them.
    QTest::newRow("circular moves share the axes with linear ones")
        << Program{rowOf(record(LineID, 0, 0, 1)), rowOf(record(CircleID, 0, 1, 0)),
                   rowOf(record(CircleCCWRel, 0, 500, 500, 500)), rowOf(record(LineRel, 0, 1, 2))}
        << 0 << 1 << qint64(500) << qint64(500) << qint64(501) << qint64(502);
}

void TestProgramWalk::linesMoveTheGroupsAxes()
{
    QFETCH(Program, program);
    const PassResult result = follow(program);
    QVERIFY(result.findings.empty());
    QVERIFY(!result.segments.empty());
    const PathSegment &s = result.segments.back();
    QTEST(s.axis0, "axis0");
    QTEST(s.axis1, "axis1");
    // The last segment starts where the one before ended (if any).
    if (result.segments.size() > 1) {
        const PathSegment &before = result.segments[result.segments.size() - 2];
        // Points can only be compared when both segments list their axes in the same order. In the
        // circular row the arc before has axis 1 first, so the comparison is left out there.
        if (before.axis0 == s.axis0)
            QCOMPARE(s.start, before.end);
    }
    QTEST(s.start.x, "startX");
    QTEST(s.start.y, "startY");
    QTEST(s.end.x, "endX");
    QTEST(s.end.y, "endY");
}

void TestProgramWalk::mirroredIntoTheOrderOfItsAxes()
{
    // Group on axes 1 and 0: the first value moves axis 1.
    const PassResult r = follow({rowOf(record(CircleID, 0, 1, 0)), rowOf(record(P_Abs, 0, 7)),
                                 rowOf(record(CircleCCWRel, 0, 1000, 1000, 1000))});
    QCOMPARE(r.segments.size(), std::size_t(1));
    const PathSegment &s = r.segments.front();
    // Axis 0 is the second axis of this group, so its position 7 appears as y.
    QCOMPARE(s.start, (PlanePoint{0, 7}));
    const PathSegment m = withAxesInOrder(s);
    QCOMPARE(m.axis0, 0);
    QCOMPARE(m.axis1, 1);
    QCOMPARE(m.start, (PlanePoint{7, 0}));
    // The unmirrored end is (0 + 1000, 7 + 1000) = (1000,1007); swapping the two coordinates gives
    // (1007,1000).
    QCOMPARE(m.end, (PlanePoint{1007, 1000}));
    QCOMPARE(m.arc.sweep, -s.arc.sweep); // counter-clockwise seen the other way round
    // Swapping the points and the sign of the sweep is not enough: centre and start angle have to
    // follow. The centre (0,1007) becomes (1007,0), from which the start (7,0) lies at pi and a
    // sweep of -pi/2 leads to (1007,1000). Both versions must therefore hit their own start and
    // end.
    for (const PathSegment *seg : {&s, &m}) {
        const Arc &a = seg->arc;
        const double endAngle = a.startAngle + a.sweep;
        QVERIFY(std::abs(a.centreX + a.radius * std::cos(a.startAngle) - double(seg->start.x)) < 1e-6);
        QVERIFY(std::abs(a.centreY + a.radius * std::sin(a.startAngle) - double(seg->start.y)) < 1e-6);
        QVERIFY(std::abs(a.centreX + a.radius * std::cos(endAngle) - double(seg->end.x)) < 1e-6);
        QVERIFY(std::abs(a.centreY + a.radius * std::sin(endAngle) - double(seg->end.y)) < 1e-6);
    }
    QCOMPARE(withAxesInOrder(m).start, m.start); // already in order: unchanged
}

void TestProgramWalk::eachTaskStartsAtZero()
{
    // The rows before the first task start are a task of their own; every
    // task keeps its own positions and group assignments.
    const PassResult r = follow({rowOf(record(LineID, 0, 0, 1)), rowOf(record(LineRel, 0, 10, 10)),
                                 rowOf(record(Task)), rowOf(record(LineID, 0, 0, 1)),
                                 rowOf(record(LineRel, 0, 5, 5)), rowOf(record(Task)),
                                 rowOf(record(LineID, 0, 0, 1)), rowOf(record(LineAbs, 0, 7, 7))});
    QCOMPARE(r.tasks.size(), std::size_t(3));
    // Two task rows make three tasks here, because the first two rows come before either of them.
    QCOMPARE(r.tasks[0].fromStartCommand, false);
    // Rows count from 0, and a task's first row is the task command itself.
    QCOMPARE(r.tasks[1].firstRow, 2);
    QCOMPARE(r.tasks[2].firstRow, 5);
    QCOMPARE(r.segments.size(), std::size_t(3));
    QCOMPARE(r.segments[1].task, 1);
    // Had the positions carried over, this would be (10,10), and the start of the third task
    // (5,5).
    QCOMPARE(r.segments[1].start, (PlanePoint{0, 0}));
    QCOMPARE(r.segments[1].end, (PlanePoint{5, 5}));
    QCOMPARE(r.segments[2].start, (PlanePoint{0, 0}));

    // With the task command in row 0 nothing precedes it, so no empty leading task may be
    // reported.
    const PassResult startsWithTask = follow({rowOf(record(Task)), rowOf(record(Delay, 0, 10))});
    QCOMPARE(startsWithTask.tasks.size(), std::size_t(1));
    QCOMPARE(startsWithTask.tasks[0].fromStartCommand, true);
}

void TestProgramWalk::loopsUnrollByCount()
{
    // 2 × (a step right, 3 × a step up): jumps are not followed.
    const Program program{rowOf(record(LineID, 0, 0, 1)), rowOf(record(Loop, 0, 2)),
                          rowOf(record(LineRel, 0, 10, 0)), rowOf(record(Loop, 1, 3)),
                          rowOf(record(Jump, 0, 1)), rowOf(record(LineRel, 0, 0, 1)),
                          rowOf(record(EndLoop, 1)), rowOf(record(EndLoop, 0)),
                          rowOf(record(LineRel, 0, 0, 100))};
    const PassResult r = follow(program);
    QVERIFY(r.findings.empty());
    QList<int> rows;
    for (const PathSegment &s : r.segments)
        rows << s.row;
    // The row numbers give the order of the run: row 2 once per outer round, row 5 three times
    // after it, and row 8 once at the end.
    QCOMPARE(rows, (QList<int>{2, 5, 5, 5, 2, 5, 5, 5, 8}));
    // x is 2 * 10 = 20, and y is 2 * 3 * 1 + 100 = 106.
    QCOMPARE(r.segments.back().end, (PlanePoint{20, 106}));

    // The check's cap: each body twice at most.
    PassOptions capped;
    capped.repeatCap = 2;
    // The outer loop keeps its 2 rounds and the inner one drops from 3 to 2. The 3 in the sum is
    // one step right plus two up per outer round, and the 1 is the move after the loops.
    QCOMPARE(follow(program, capped).segments.size(), std::size_t(2 * 3 + 1));

    // Loops whose structure is wrong run once: here a count outside its
    // range, and three levels where the tail of level 0 crosses both others.

    const PassResult once = follow({rowOf(record(LineID, 0, 0, 1)), rowOf(record(Loop, 0, 1001)),
                                    rowOf(record(LineRel, 0, 1, 0)), rowOf(record(EndLoop, 0))});
    // 1000 is still unrolled, as limitsStopThePass() shows; 1001 is the first count beyond it.
    QCOMPARE(once.segments.size(), std::size_t(1));
    const PassResult crossing = follow({rowOf(record(Task)), rowOf(record(CircleID, 0, 0, 1)),
                                        rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 1, 3)),
                                        rowOf(record(Loop, 2, 2)), rowOf(record(CircleCCWRel, 0, 100, 0, 50)),
                                        rowOf(record(EndLoop, 0)), rowOf(record(EndLoop, 2)),
                                        rowOf(record(EndLoop, 1))});
    // Multiplied out, the counts would give 2 * 3 * 2 = 12 arcs.
    QCOMPARE(crossing.segments.size(), std::size_t(1));

    // An absolute arc before its group's assignment in the body: run 1 on
    // axes 0 and 1, run 2 on axes 2 and 3 from (0, 0), run 3 where it ends.
    const PassResult reassigned = follow({rowOf(record(CircleID, 0, 0, 1)), rowOf(record(Loop, 0, 3)),
                                          rowOf(record(CircleCCWAbs, 0, 100, 0, 50)),
                                          rowOf(record(CircleID, 0, 2, 3)), rowOf(record(EndLoop, 0))});
    QList<ArcFault> faults;
    for (const PathSegment &s : reassigned.segments)
        faults << s.arc.fault;
    // Without the reassignment the second run would already start on its own end (100,0). An arc
    // with a fault still leaves a segment, so there are three entries.
    QCOMPARE(faults, (QList<ArcFault>{ArcFault::None, ArcFault::None, ArcFault::EndIsStart}));
    QCOMPARE(reassigned.segments.back().axis0, 2);
}

void TestProgramWalk::limitsStopThePass()
{
    // Run in full, this is 1000 * 1000 moves, ten times the segment limit below.
    const Program program{rowOf(record(LineID, 0, 0, 1)), rowOf(record(Loop, 0, 1000)),
                          rowOf(record(Loop, 1, 1000)), rowOf(record(LineRel, 0, 1, 1)),
                          rowOf(record(EndLoop, 1)), rowOf(record(EndLoop, 0))};
    PassOptions segments;
    segments.segmentLimit = 100000;
    const PassResult bySegments = follow(program, segments);
    QVERIFY(bySegments.stopped);
    QCOMPARE(bySegments.segments.size(), std::size_t(100000));
    QVERIFY(bySegments.findings.empty()); // no "never closed" for a pass cut short

    PassOptions steps;
    steps.stepLimit = 50;
    const PassResult bySteps = follow(program, steps);
    QVERIFY(bySteps.stopped);
    // Steps count every row run, also those that draw nothing: after the first three, only every
    // second step is a move, so 50 steps leave 24 segments.
    QVERIFY(bySteps.segments.size() < 50);

    // A limit that is set but not reached must not mark the pass as stopped.
    QVERIFY(!follow({rowOf(record(LineID, 0, 0, 1)), rowOf(record(LineRel, 0, 1, 1))}, segments).stopped);

    // The notice says where: the row not run and its task.
    const Program second{rowOf(record(Task)), rowOf(record(Delay, 0, 5)), rowOf(record(Task)),
                         rowOf(record(LineID, 0, 0, 1)), rowOf(record(Loop, 0, 1000)),
                         rowOf(record(Loop, 1, 1000)), rowOf(record(LineRel, 0, 1, 1)),
                         rowOf(record(EndLoop, 1)), rowOf(record(EndLoop, 0))};
    const PassResult cut = follow(second, segments);
    // The stopped row counts from 0, while the notice below counts rows and tasks from 1: row 6 is
    // shown as 7, and the task starting at row 2 as the second, starting at 3.
    QCOMPARE(cut.stoppedRow, 6);
    QCOMPARE(stoppedNotice(cut, segments),
             QStringLiteral("循环展开到100000段为止，停在任务2（第3行起）的第7行，之后的移动没有画出。"));
    QCOMPARE(stoppedNotice(bySteps, steps), // rows 1 to 3, then 4 and 5 in turn: the 51st is 5
             QStringLiteral("循环展开到50行为止，停在第一个任务开始之前的第5行，之后的移动没有画出。"));
}

// The pass needs no application object, so none is created. The moc include belongs at the end
// because the class with Q_OBJECT is declared in this source file.
QTEST_APPLESS_MAIN(TestProgramWalk)
#include "tst_programwalk.moc"
