// Small programs against the findings the check must give, and the
// sentences that name a row's values.
#include "core/analysis/CheckFindings.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QRandomGenerator>
#include <QtTest>
#include <functional>

using testing::record;
using testing::fileRow;
using testing::rowOf;

namespace {

using Program = QList<ProgramRow>;

// Indexed by the number of a FindingCode, so the order here must match that enum name for name. A
// name left out or moved would make the tables below report findings under a wrong code. The two
// codes on travel and scales have no name here: they come only from a table with a machine
// description, and the tests in this file set none.
const char *const kCodeNames[] = {
    "KindUnknown", "AxisOutOfList", "ChannelOutOfList", "GroupOutOfList", "LoopLevelOutOfList",
    "StateOutOfList", "LoopCountOutOfRange", "LoopTailWithoutHead", "LoopHeadNotClosed",
    "LoopsCross", "LoopLevelReopened", "GroupNotAssigned", "GroupSettingNotAssigned",
    "GroupAxesEqual", "ArcEndIsStart", "ArcRadiusZero", "ArcRadiusTooShort",
    "MotionWhileMoving", "MixedWhileMoving", "AxisSharedByTasks", "MotionNeverEnds", "WaitsForever",
    "TaskEndsMoving"};

// Which findings a table is about: those of the walk, or those only time
// reveals (their x and y too: an axis, bits or a time in microseconds).
enum class Of { Walk, Time };

// "row code" per finding, rows counted from 1 as the grid shows them.
QStringList described(const std::vector<Finding> &findings, Of kind = Of::Walk)
{
    QStringList out;
    for (const Finding &f : findings) {
        // The two kinds split the findings between them, so a walk table need not list what its
        // moves also cause in time. A LineRel without LineParams, for example, is also a
        // MotionNeverEnds, which shows only when Of::Time is asked for.
        if (isTimeFinding(f.code) != (kind == Of::Time))
            continue;
        QString s = QStringLiteral("%1 %2").arg(f.row + 1).arg(QLatin1String(kCodeNames[int(f.code)]));
        // A negative otherRow means that the finding names no second row. Like the row itself it
        // counts from 0, hence the + 1.
        if (f.otherRow >= 0)
            s += QStringLiteral(" ~%1").arg(f.otherRow + 1);
        // Walk findings leave out x and y, so their tables check only the place and the code. The
        // sentence tests cover the values of some of them.
        if (kind == Of::Time)
            s += QStringLiteral(" %1 %2").arg(f.x).arg(f.y);
        out << s;
    }
    return out;
}

// Each call fills a table of its own, so no program sees rows of an earlier one. The result keeps
// the order in which checkProgram gives the findings, and the tables compare that order too.
QStringList findingsOf(const Program &rows, Of kind = Of::Walk)
{
    ProgramTable t;
    t.replaceAll(rows);
    return described(checkProgram(t), kind);
}

// Spares the tables a QStringLiteral for each item. L({}) is the empty list, which stands for a
// program that must give no finding at all.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}

// These two rows put group 0 of their family on axes 0 and 1. Line group 0 and circle group 0 are
// separate groups, so a program that uses both needs both rows.
ProgramRow line0() { return rowOf(record(LineID, 0, 0, 1)); }
ProgramRow circle0() { return rowOf(record(CircleID, 0, 0, 1)); }

} // namespace

// Qt Test runs each slot once per row of the _data slot of the same name. The tables for findings
// compare complete lists, so a superfluous finding fails a row just as a missing one does. The
// sentence test looks at a single finding. The random test has no table: it compares two ways of
// computing the same findings.
class TestProgramCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void timeFindings_data();
    void timeFindings();
    void sentencesNameTheValues_data();
    void sentencesNameTheValues();
    void twoRunsFindWhatEveryRunFinds();
    void levels();
};

// The expected lists run by row, even for findings that can be known only later: a head that is
// never closed stands at its own row, ahead of findings on rows below it. A row with two findings
// lists both, in a fixed order.
void TestProgramCheck::findings_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty table") << Program{} << L({});
    // Besides being sound, this program touches the ends of several ranges that are still allowed:
    // loop counts 1 and 1000, input 31, OC channel 15, axis 7 with state 3. Its arcs have a chord
    // of 100 and a radius of 50 or -50, the shortest that can exist.
    QTest::newRow("a sound program, two tasks")
        << Program{rowOf(record(Task)), rowOf(record(Params, 2, 100, 100, 1000)), line0(),
                   rowOf(record(LineParams, 0, 1, 1, 1)), rowOf(record(Loop, 0, 1000)),
                   rowOf(record(Loop, 1, 1)), rowOf(record(LineRel, 0, 10, 0)), rowOf(record(EndLoop, 1)),
                   rowOf(record(Loop, 2, 3)), rowOf(record(EndLoop, 2)), rowOf(record(EndLoop, 0)),
                   rowOf(record(LineStatus, 0)), rowOf(record(Task)), circle0(),
                   rowOf(record(CircleCCWRel, 0, 100, 0, 50)), rowOf(record(CircleCWRel, 0, -100, 0, -50)),
                   rowOf(record(Jump, 0, 1)), rowOf(record(In_Status, 31, 1)), rowOf(record(OC_Out, 15, 1)),
                   rowOf(record(Axis_Status, 7, 3))}
        << L({});

    // Loops.
    QTest::newRow("tail without head")
        << Program{rowOf(record(EndLoop, 1))} << L({"1 LoopTailWithoutHead"});
    // The Task row ends the search in both directions: the head stays open at the end of its task,
    // and the tail finds no head in its own. That makes two findings for one split loop.
    QTest::newRow("head in another task does not count")
        << Program{rowOf(record(Loop, 0, 2)), rowOf(record(Task)), rowOf(record(EndLoop, 0))}
        << L({"1 LoopHeadNotClosed", "3 LoopTailWithoutHead"});
    // A tail is matched by its level, not by its place, so the tail of level 1 leaves the head of
    // level 0 open and both rows are reported.
    QTest::newRow("tail of another level")
        << Program{rowOf(record(Loop, 0, 2)), rowOf(record(EndLoop, 1))}
        << L({"1 LoopHeadNotClosed", "2 LoopTailWithoutHead"});
    QTest::newRow("heads never closed, inner first in the list")
        << Program{rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 1, 2)), rowOf(record(Delay, 0, 5))}
        << L({"1 LoopHeadNotClosed", "2 LoopHeadNotClosed"});
    // The finding stands on the tail that comes too early, row 3, and names the inner head still
    // open, row 2. The tail on row 4 still finds that head, so the crossing is reported once and
    // not again as a tail without a head.
    QTest::newRow("crossing loops")
        << Program{rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 1, 2)), rowOf(record(EndLoop, 0)),
                   rowOf(record(EndLoop, 1))}
        << L({"3 LoopsCross ~2"});
    // The second head opens a loop of its own inside the first, though both have level 0. The two
    // tails close them one after the other, so nothing is left open and only the reopening is
    // reported.
    QTest::newRow("level opened again")
        << Program{rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 0, 3)), rowOf(record(EndLoop, 0)),
                   rowOf(record(EndLoop, 0))}
        << L({"2 LoopLevelReopened ~1"});
    // Each later head names the nearest open head of its level: row 4 names row 3, not row 2. No
    // tail follows, so each of the three is also reported as not closed.
    QTest::newRow("level opened three times: one finding on each later head")
        << Program{rowOf(record(Task)), rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 0, 2)),
                   rowOf(record(Loop, 0, 2))}
        << L({"2 LoopHeadNotClosed", "3 LoopLevelReopened ~2", "3 LoopHeadNotClosed",
              "4 LoopLevelReopened ~3", "4 LoopHeadNotClosed"});
    // When the tail of level 0 comes, the heads on rows 4 and 5 are both open, and the finding
    // names the later one. The tails of levels 2 and 1 then close in proper order and add nothing.
    QTest::newRow("three levels crossing: the tail names the last open head")
        << Program{rowOf(record(Task)), circle0(), rowOf(record(Loop, 0, 2)), rowOf(record(Loop, 1, 3)),
                   rowOf(record(Loop, 2, 2)), rowOf(record(CircleCCWRel, 0, 100, 0, 50)),
                   rowOf(record(EndLoop, 0)), rowOf(record(EndLoop, 2)), rowOf(record(EndLoop, 1))}
        << L({"7 LoopsCross ~5"});
    // A count outside 1 to 1000 does not stop the head from opening its loop: the tails on rows 2,
    // 4 and 6 all find their heads.
    QTest::newRow("counts 0, 1001 and -1 from a file")
        << Program{fileRow(Loop, 0, 0), rowOf(record(EndLoop, 0)), fileRow(Loop, 1, 1001),
                   rowOf(record(EndLoop, 1)), fileRow(Loop, 2, -1), rowOf(record(EndLoop, 2))}
        << L({"1 LoopCountOutOfRange", "3 LoopCountOutOfRange", "5 LoopCountOutOfRange"});
    // Levels run from 0 to 2. A row outside them neither opens nor closes anything, so it gets the
    // one finding about its level and none about a missing head or tail.
    QTest::newRow("loop level outside its list is no loop")
        << Program{fileRow(Loop, 3, 2), fileRow(EndLoop, 65535)}
        << L({"1 LoopLevelOutOfList", "2 LoopLevelOutOfList"});

    // Groups.
    QTest::newRow("move before any assignment")
        << Program{rowOf(record(LineRel, 0, 5, 5)), line0(), rowOf(record(LineRel, 0, 5, 5))}
        << L({"1 GroupNotAssigned"});
    // Row 1 assigns line group 0, which does nothing for circle group 0 on row 2. Row 4 uses line
    // group 1, and no row assigns that number. Family and number must both agree.
    QTest::newRow("assignment of the other family does not count")
        << Program{line0(), rowOf(record(CircleCWRel, 0, 10, 0, 5)), circle0(),
                   rowOf(record(LineAbs, 1, 5, 5))}
        << L({"2 GroupNotAssigned", "4 GroupNotAssigned"});
    // Assignments last only until the next Task row; each task begins with none of its groups
    // assigned.
    QTest::newRow("assignment in an earlier task does not count")
        << Program{line0(), rowOf(record(Task)), rowOf(record(LineRel, 0, 5, 5))}
        << L({"3 GroupNotAssigned"});
    // Relative arcs and circle parameters accept groups 0 to 7, while CircleID can assign only 0
    // to 3. Groups 4 to 7 are thus inside the list of these rows, and the finding is the missing
    // assignment, not GroupOutOfList.
    QTest::newRow("arcs on groups 4 to 7 can never be assigned")
        << Program{circle0(), rowOf(record(CircleCWRel, 4, 10, 0, 5)),
                   rowOf(record(CircleCCWRel, 7, 10, 0, 5)), rowOf(record(CircleParams, 5))}
        << L({"2 GroupNotAssigned", "3 GroupNotAssigned", "4 GroupSettingNotAssigned"});
    // Parameters and waits that come before the assignment get a code of their own, which is a
    // hint, where a move gets an error (see levels()). Row 4 repeats row 1 after the assignment
    // and is accepted.
    QTest::newRow("parameters and waits before the assignment")
        << Program{rowOf(record(LineParams, 1)), rowOf(record(CircleStatus, 2)),
                   rowOf(record(LineID, 1, 2, 3)), rowOf(record(LineParams, 1))}
        << L({"1 GroupSettingNotAssigned", "2 GroupSettingNotAssigned"});
    // From (0, 0) to (0, 0) with radius 0, the arc on row 2 would give ArcEndIsStart and
    // ArcRadiusZero if it were followed. It gives neither, nor GroupNotAssigned: the group counts
    // as assigned but has no usable axes.
    QTest::newRow("equal axes from a file, its moves not followed")
        << Program{rowOf(record(CircleID, 2, 3, 3)), rowOf(record(CircleCWAbs, 2, 0, 0, 0))}
        << L({"1 GroupAxesEqual"});
    // The highest group depends on the command: 4 is already too high for LineID, LineRel and
    // CircleCWAbs, but not for CircleCWRel, which is tested with 8. An axis outside 0 to 7 is
    // reported whether it is the first or the second of the pair, and -1 like 8.
    QTest::newRow("axes and groups outside their lists")
        << Program{fileRow(LineID, 4, 0, 1), fileRow(LineID, 0, 8, 1), fileRow(CircleID, 0, 0, -1),
                   fileRow(LineRel, 4, 1, 1), fileRow(CircleCWAbs, 4, 1, 1, 1),
                   fileRow(CircleCWRel, 8, 1, 1, 1), fileRow(LineParams, 8)}
        << L({"1 GroupOutOfList", "2 AxisOutOfList", "3 AxisOutOfList",
                       "4 GroupOutOfList", "5 GroupOutOfList", "6 GroupOutOfList",
                       "7 GroupOutOfList"});

    // Arcs.
    QTest::newRow("arc ending where it starts, radius 0")
        << Program{circle0(), rowOf(record(CircleCWRel, 0, 0, 0, 100)),
                   rowOf(record(CircleCCWAbs, 0, 500, 0, 0)), rowOf(record(CircleCCWAbs, 0, 500, 0, 0))}
        << L({"2 ArcEndIsStart", "3 ArcRadiusZero", "4 ArcEndIsStart",
                       "4 ArcRadiusZero"});
    // Both chords are 2000 long, so the radius must be at least 1000. The size is what counts:
    // -999 is as short as 999.
    QTest::newRow("radius shorter than half the chord, either sign")
        << Program{circle0(), rowOf(record(CircleCWRel, 0, 2000, 0, 999)),
                   rowOf(record(CircleCCWRel, 0, 0, 2000, -999))}
        << L({"2 ArcRadiusTooShort", "3 ArcRadiusTooShort"});
    // Row 2 has a chord of 2000 and a radius of 1000, so equality must pass. Row 3 has a chord of
    // 3, whose half is 1.5, and a radius of size 2.
    QTest::newRow("radius exactly half the chord is a half circle")
        << Program{circle0(), rowOf(record(CircleCWRel, 0, 2000, 0, 1000)),
                   rowOf(record(CircleCCWRel, 0, 0, -3, -2))}
        << L({});
    // Run 1 goes from (0, 0) to (100, 0), a half circle of radius 50. Then axis 0 moves on to
    // 5100, so run 2 has a chord of 5000 and needs 2500. A check that looked at the body only once
    // would miss it.
    QTest::newRow("absolute arc impossible only from the loop's second run")
        << Program{circle0(), rowOf(record(Loop, 0, 2)), rowOf(record(CircleCCWAbs, 0, 100, 0, 50)),
                   rowOf(record(P_Rel, 0, 5000)), rowOf(record(EndLoop, 0))}
        << L({"3 ArcRadiusTooShort"});
    // Run 1 on axes 0 and 1, run 2 on axes 2 and 3 from (0, 0), run 3 from
    // where run 2 ended: the end itself.
    QTest::newRow("absolute arc before its group's assignment in the body, third run")
        << Program{circle0(), rowOf(record(Loop, 0, 3)), rowOf(record(CircleCCWAbs, 0, 100, 0, 50)),
                   rowOf(record(CircleID, 0, 2, 3)), rowOf(record(EndLoop, 0))}
        << L({"3 ArcEndIsStart"});
    // Two runs end before the bad one: run 2 still goes from (0, 0) to (100, 0), now on axes 2 and
    // 3. The finding of a third run must not be given for a loop that has none.
    QTest::newRow("the same body run twice")
        << Program{circle0(), rowOf(record(Loop, 0, 2)), rowOf(record(CircleCCWAbs, 0, 100, 0, 50)),
                   rowOf(record(CircleID, 0, 2, 3)), rowOf(record(EndLoop, 0))}
        << L({});
    // Rows 3 to 5 set up the same start for each outer run. Axis 2 goes from 40 to 0 before the
    // arc and back to 40 after it in inner run 1; in run 2 the arc takes it from 0 to 100, and row
    // 10 to 140. Run 3 subtracts 40 and starts its arc at 100, which is the end itself.
    QTest::newRow("the same inside a loop that starts it over")
        << Program{circle0(), rowOf(record(Loop, 1, 3)), rowOf(record(P_Abs, 2, 40)),
                   rowOf(record(P_Abs, 0, 0)), circle0(),
                   rowOf(record(Loop, 0, 4)), rowOf(record(P_Rel, 2, -40)),
                   rowOf(record(CircleCCWAbs, 0, 100, 0, 50)), rowOf(record(CircleID, 0, 2, 3)),
                   rowOf(record(P_Rel, 2, 40)), rowOf(record(EndLoop, 0)), rowOf(record(EndLoop, 1))}
        << L({"8 ArcEndIsStart"});
    // Exact squares: (2^32)² + 1² needs 65 bits, and 4 × (2^31)² is 2^64.
    QTest::newRow("chord a fraction of a pulse longer than twice the radius")
        << Program{circle0(), fileRow(P_Abs, 0, -2147483647 - 1), rowOf(record(P_Rel, 0, -1)),
                   fileRow(CircleCWAbs, 0, 2147483647, 1, -2147483647 - 1)}
        << L({"4 ArcRadiusTooShort"});
    // The start is -2^31 - 1, one below the smallest 32-bit value, hence the extra P_Rel of -1;
    // the end is 2^31 - 1. Squared chord and 4 × radius² are both exactly 2^64, which counts as
    // long enough. The smallest value is written as a difference because 2147483648 does not fit
    // an int.
    QTest::newRow("chord of 2^32 pulses, radius 2^31: a half circle")
        << Program{circle0(), fileRow(P_Abs, 0, -2147483647 - 1), rowOf(record(P_Rel, 0, -1)),
                   fileRow(CircleCWAbs, 0, 2147483647, 0, -2147483647 - 1)}
        << L({});
    // The check runs a body twice; after it the axes stand where all runs leave them.
    QTest::newRow("after a loop: moved by amounts in every run")
        << Program{circle0(), rowOf(record(Loop, 0, 3)), rowOf(record(P_Rel, 1, 900)),
                   rowOf(record(EndLoop, 0)), rowOf(record(CircleCCWAbs, 0, 0, 4700, 1000))}
        << L({});
    // One outer run moves axis 0 by 4 × 10 - 5 = 35, three of them by 105. From there to 305 is a
    // chord of 200, just right for radius 100. Counting only two outer runs would leave the axis
    // at 70, and the arc would be too short.
    QTest::newRow("after nested loops")
        << Program{circle0(), rowOf(record(Loop, 0, 3)), rowOf(record(Loop, 1, 4)),
                   rowOf(record(P_Rel, 0, 10)), rowOf(record(EndLoop, 1)), rowOf(record(P_Rel, 0, -5)),
                   rowOf(record(EndLoop, 0)), rowOf(record(CircleCWAbs, 0, 305, 0, 100))}
        << L({});
    // Each run ends at 60, however many there are, so the position must not be multiplied by the
    // count. Row 6 goes from 60 to -40, a chord of 100 that radius 50 just spans; row 7 goes back
    // with radius 49, which is too short.
    QTest::newRow("after a loop: put at a position in every run")
        << Program{circle0(), rowOf(record(Loop, 0, 5)), rowOf(record(P_Abs, 0, 50)),
                   rowOf(record(P_Rel, 0, 10)), rowOf(record(EndLoop, 0)),
                   rowOf(record(CircleCWAbs, 0, -40, 0, 50)), rowOf(record(CircleCWAbs, 0, 60, 0, -49))}
        << L({"7 ArcRadiusTooShort"});
    // Only run 1 moves axis 0, to 10; runs 2 to 4 move axis 2, to 30. The arcs behind the loop
    // test both: from 10 to 0 with radius 5, and from 30 to 60 with radius 15, each exactly half
    // its chord. What the first run did must not be taken for what the later ones do.
    QTest::newRow("after a loop: its group moved to other axes")
        << Program{circle0(), rowOf(record(Loop, 0, 4)), rowOf(record(CircleCCWRel, 0, 10, 0, 5)),
                   rowOf(record(CircleID, 0, 2, 3)), rowOf(record(EndLoop, 0)), circle0(),
                   rowOf(record(CircleCCWAbs, 0, 0, 0, 5)), rowOf(record(CircleID, 0, 2, 3)),
                   rowOf(record(CircleCCWAbs, 0, 60, 0, 15))}
        << L({});
    // Row 2 would run 5 times and row 4 would run 25 times, yet each finding is given once for its
    // row.
    QTest::newRow("a loop body seen twice gives its findings once")
        << Program{rowOf(record(Loop, 0, 5)), rowOf(record(LineRel, 0, 1, 1)), rowOf(record(Loop, 1, 5)),
                   rowOf(record(EndLoop, 2)), rowOf(record(EndLoop, 1)), rowOf(record(EndLoop, 0))}
        << L({"2 GroupNotAssigned", "4 LoopTailWithoutHead"});

    // Lists and kinds.
    QTest::newRow("kind codes outside 0 to 28")
        << Program{fileRow(29, 0), fileRow(-1, 0), fileRow(65539, 0), rowOf(record(CircleStatus, 3))}
        << L({"1 KindUnknown", "2 KindUnknown", "3 KindUnknown",
                       "4 GroupSettingNotAssigned"});
    // Inputs go from 0 to 31 but OC outputs only to 15, so the limit follows the kind of the row.
    // A channel inside its list does not excuse the state: row 7 has channel 31 and state -1. The
    // objects of Jump, Delay and Task on the last three rows mean nothing to the check and give no
    // finding.
    QTest::newRow("axes, channels and levels outside their lists")
        << Program{fileRow(P_Rel, 8, 10), fileRow(Home, 65535), rowOf(record(Axis_Status, 0, 4)),
                   fileRow(In_Status, 32, 1), rowOf(record(In_Status, 0, 2)), fileRow(OC_Out, 16, 0),
                   fileRow(Optic_Out, 31, -1), fileRow(HighJump, 32, 1), fileRow(Jump, 5, 1),
                   fileRow(Delay, 9, 1), fileRow(Task, 3)}
        << L({"1 AxisOutOfList", "2 AxisOutOfList", "3 StateOutOfList",
                       "4 ChannelOutOfList", "5 StateOutOfList", "6 ChannelOutOfList",
                       "7 StateOutOfList", "8 ChannelOutOfList"});
}

// Compares the findings of the walk only; many of these programs move without parameters, which
// timeFindings() judges.
void TestProgramCheck::findings()
{
    QFETCH(Program, program);
    QFETCH(QStringList, expected);
    QCOMPARE(findingsOf(program), expected);
}

// What only time reveals, on the model of docs/simulation.md: "row code
// ~other x y" with x an axis (or MissingRates bits) and y a time in
// microseconds (-1: never). Axis parameters a = d = 20000, v = 5000: 10000
// pulses take 2.25 s, 1000 pulses 0.447214 s.
void TestProgramCheck::timeFindings_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QStringList>("expected");

    const auto R = [](int kind, int object = 0, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0) {
        return rowOf(record(kind, object, v1, v2, v3));
    };
    // With these rates an axis needs 0.25 s and 625 pulses to reach full speed, and the same to
    // stop. 10000 pulses leave 8750 at 5000 a second, 1.75 s, so 2.25 s in all. 1000 pulses never
    // reach full speed: 500 up and 500 down, each sqrt(2 × 500 / 20000) = 0.223607 s.
    const ProgramRow rates0 = R(Params, 0, 20000, 20000, 5000);
    const ProgramRow rates1 = R(Params, 1, 20000, 20000, 5000);
    const ProgramRow lineRates = R(LineParams, 0, 20000, 20000, 5000);

    QTest::newRow("moves waited for") << Program{rates0, R(P_Rel, 0, 10000), R(Axis_Status, 0, 0),
                                                 R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
                                      << L({});
    // Row 3 is reached at time 0, since a move does not hold up the task; only a wait does. The
    // finding names the move still running and the time at which that move ends, not the time of
    // the clash.
    QTest::newRow("a move on a moving axis")
        << Program{rates0, R(P_Rel, 0, 10000), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
        << L({"3 MotionWhileMoving ~2 0 2250000"});
    // The move of 0 on row 4 needs no parameters and keeps axis 1 free. Row 8 gives no finding
    // though row 7 drives the axis: changing the speed of a speed mode is ordinary use, while
    // leaving a move for a speed mode is not.
    QTest::newRow("homing and a speed change on a moving axis")
        << Program{rates0, R(P_Rel, 0, 10000), R(Home, 0, -100), R(P_Rel, 1, 0), rates1,
                   R(P_Rel, 1, 1000), R(V_Abs, 1, 10), R(V_Abs, 1, 0), R(Axis_Status, 1, 0),
                   R(Axis_Status, 0, 0)}
        << L({"3 MotionWhileMoving ~2 0 2250000", "7 MotionWhileMoving ~6 1 447214"});
    // Row 6 moves axis 1 by 0, but a line uses both axes of its group, so it meets row 5. It is
    // taken to start when row 5 ends, at 0.447214 s, and runs for 2.25 s; that is why row 7 finds
    // axis 0 busy until 2.697214 s.
    QTest::newRow("an interpolated move on an axis a single-axis move drives, and back")
        << Program{rates0, line0(), lineRates, rates1, R(P_Rel, 1, 1000), R(LineRel, 0, 10000, 0),
                   R(P_Rel, 0, 1000), R(LineStatus, 0), R(Axis_Status, 0, 0)}
        << L({"6 MixedWhileMoving ~5 1 447214", "7 MixedWhileMoving ~6 0 2697214"});
    // A speed mode other than 0 has no end, so the time is -1. The end of the task names the
    // waiting move on row 3 itself, not the speed mode that holds it up.
    QTest::newRow("a move behind a speed mode never starts")
        << Program{R(Params, 0, 1000, 1000, 5000), R(V_Abs, 0, 500), R(P_Rel, 0, 100)}
        << L({"3 MotionWhileMoving ~2 0 -1", "3 TaskEndsMoving ~3 0 -1"});
    // The second task's move at 0.5 s, while the first task's runs to 2.25 s.
    QTest::newRow("two tasks on one axis")
        << Program{R(Task), rates0, R(P_Rel, 0, 10000), R(Axis_Status, 0, 0), R(Task), R(Delay, 0, 500),
                   rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(Task), rates1, R(P_Rel, 1, 1000),
                   R(Axis_Status, 1, 0)}
        << L({"8 AxisSharedByTasks ~3 0 500000"});
    // All tasks count time from 0. The first move ends at 0.447214 s, before the second task has
    // passed its delay of 0.5 s, so the axis is free.
    QTest::newRow("two tasks on one axis, one after the other")
        << Program{R(Task), rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(Task), R(Delay, 0, 500),
                   rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
        << L({});
    // Ten runs of 0.447214 s: the runs the check leaves out still drive the
    // axis, until 4.472136 s; the other task's move at 3 s meets them.
    QTest::newRow("two tasks on one axis, in the runs of a loop")
        << Program{R(Task), rates0, R(Loop, 0, 10), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(EndLoop, 0),
                   R(Task), R(Delay, 0, 3000), rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
        << L({"10 AxisSharedByTasks ~4 0 3000000"});
    // Tasks that start together: each later one meets the first, the longest
    // of those that began before it (a tie in time: the earlier task first).
    QTest::newRow("three tasks starting together on one axis")
        << Program{R(Task), rates0, R(P_Rel, 0, 10000), R(Axis_Status, 0, 0), R(Task), rates0,
                   R(P_Rel, 0, 10000), R(Axis_Status, 0, 0), R(Task), rates0, R(P_Rel, 0, 1000),
                   R(Axis_Status, 0, 0)}
        << L({"7 AxisSharedByTasks ~3 0 0", "11 AxisSharedByTasks ~3 0 0"});
    // At 0.3 s the moves of rows 3 and 7 are both under way. Row 7 runs to 2.25 s and row 3 only
    // to 0.447214 s, so row 12 names row 7. Each move gets one finding, however many others it
    // meets.
    QTest::newRow("the longest-running of the tasks still on the axis is named")
        << Program{R(Task), rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(Task), rates0,
                   R(P_Rel, 0, 10000), R(Axis_Status, 0, 0), R(Task), R(Delay, 0, 300), rates0,
                   R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
        << L({"7 AxisSharedByTasks ~3 0 0", "12 AxisSharedByTasks ~7 0 300000"});
    // The finding stands on the move that begins later in time, not on the later row: row 4 starts
    // at 0.5 s, row 8 at 0.
    QTest::newRow("a later task that began earlier is named")
        << Program{R(Task), R(Delay, 0, 500), rates0, R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(Task),
                   rates0, R(P_Rel, 0, 10000), R(Axis_Status, 0, 0)}
        << L({"4 AxisSharedByTasks ~8 0 500000"});
    // The groups share axes 0 and 1, but the pair of moves gives one finding and not one per axis.
    QTest::newRow("two tasks' lines on the same two axes: the first axis is named")
        << Program{R(Task), line0(), lineRates, R(LineRel, 0, 10000, 0), R(LineStatus, 0), R(Task), line0(),
                   lineRates, R(LineRel, 0, 10000, 0), R(LineStatus, 0)}
        << L({"9 AxisSharedByTasks ~4 0 0"});
    // Row 10 moves from 1 s to 1.447214 s, in the middle of the speed mode that row 3 began. By
    // the time row 5 brings the speed to 0, at 2 s, that move is over, so row 5 meets nothing.
    QTest::newRow("a speed mode in one task, a move in another")
        << Program{R(Task), R(Params, 0, 1000, 1000, 0), R(V_Abs, 0, 100), R(Delay, 0, 2000),
                   R(V_Abs, 0, 0), R(Axis_Status, 0, 0), R(Task), R(Delay, 0, 1000), rates0,
                   R(P_Rel, 0, 1000), R(Axis_Status, 0, 0)}
        << L({"10 AxisSharedByTasks ~3 0 1000000"});
    // Bit 1 in x says that no parameter row came before the move, and so no other row is named. At
    // the end of the task several axes are still moving, but only one finding is given, for axis
    // 0.
    QTest::newRow("no parameters")
        << Program{R(P_Rel, 0, 100), R(Delay, 0, 1), R(LineID, 0, 2, 3), R(LineRel, 0, 5, 5), R(V_Rel, 4, 10)}
        << L({"1 MotionNeverEnds 1 0", "4 MotionNeverEnds 1 0", "5 MotionNeverEnds 1 0",
              "5 TaskEndsMoving ~1 0 -1"});
    // 10 is 2 for the acceleration plus 8 for the maximum speed; the deceleration of 100 is fine,
    // so its bit, 4, is not set. The other row is the one that set the parameters.
    QTest::newRow("parameters at 0 or below")
        << Program{R(Params, 0, 0, 100, -5), R(P_Abs, 0, 70), R(Axis_Status, 0, 0)}
        << L({"2 MotionNeverEnds ~1 10 0", "3 WaitsForever ~2 0 0"});
    // Speeding up needs the acceleration, slowing down the deceleration.
    QTest::newRow("a speed change without the rate it needs")
        << Program{R(Params, 0, 1000, 0, 0), R(V_Abs, 0, 100), R(Delay, 0, 500), R(V_Abs, 0, 0),
                   R(Params, 1, 0, 1000, 0), R(V_Abs, 1, -100)}
        << L({"4 MotionNeverEnds ~1 4 0", "6 MotionNeverEnds ~5 2 0", "6 TaskEndsMoving ~4 0 -1"});
    // A distance of 0, or a speed the axis already has, takes no time at all, so missing rates do
    // no harm.
    QTest::newRow("moves of 0 need no parameters")
        << Program{R(P_Rel, 0, 0), line0(), R(LineRel, 0, 0, 0), R(V_Abs, 3, 0)} << L({});
    // In a WaitsForever finding, x is the axis, or -1 when a group is waited for; y is 1 for an
    // axis in speed mode and 0 for a move without end. A task stuck like this never reaches its
    // last row, so no TaskEndsMoving follows.
    QTest::newRow("waits for ever")
        << Program{R(Params, 2, 1000, 1000, 0), R(V_Abs, 2, 500), R(Axis_Status, 2, 0), R(Task), line0(),
                   R(LineRel, 0, 10, 0), R(LineStatus, 0), R(Delay, 0, 5)}
        << L({"3 WaitsForever ~2 2 1", "6 MotionNeverEnds 1 0", "7 WaitsForever ~6 -1 0"});
    QTest::newRow("a speed mode brought to 0 is waited for")
        << Program{R(Params, 2, 1000, 1000, 0), R(V_Abs, 2, 500), R(V_Abs, 2, 0), R(Axis_Status, 2, 0)}
        << L({});
    // The finding stands on the last row of the task and names the row that started the motion.
    // The time counts from the start of the program: row 10 comes after a delay of 1 s, but the
    // end is still given as 2.25 s.
    QTest::newRow("tasks that end while their axes move")
        << Program{rates0, R(P_Rel, 0, 10000), R(Task), R(Params, 1, 1000, 1000, 0), R(V_Abs, 1, 500),
                   R(Task), R(Params, 2, 20000, 20000, 5000), R(P_Rel, 2, 10000), R(Delay, 0, 1000),
                   R(Jump, 0, 5)}
        << L({"2 TaskEndsMoving ~2 0 2250000", "5 TaskEndsMoving ~5 1 -1", "10 TaskEndsMoving ~8 2 2250000"});
    // The loop's first run starts its move at once; the second finds the
    // axis still moving; the finding is given once.
    QTest::newRow("a loop's moves without a wait")
        << Program{rates0, R(Loop, 0, 4), R(P_Rel, 0, 10000), R(EndLoop, 0), R(Axis_Status, 0, 0)}
        << L({"3 MotionWhileMoving ~3 0 2250000"});
}

// The same comparison as findings(), for the other half of the findings, with their x and y.
void TestProgramCheck::timeFindings()
{
    QFETCH(Program, program);
    QFETCH(QStringList, expected);
    QCOMPARE(findingsOf(program, Of::Time), expected);
}

// A program may give several findings, so a row either names the code it is about or takes the
// last finding of the walk. The sentences are compared to the letter: a change in wording or in
// the number of decimals must be made here as well.
void TestProgramCheck::sentencesNameTheValues_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("code");     // of the finding; empty: the last of the walk's
    QTest::addColumn<QString>("sentence");

    // The row holds the distances 2000 and 0, but the sentence gives positions: the arc starts at
    // (0, 100), where row 2 left the axes, and ends at (2000, 100).
    QTest::newRow("short radius")
        << Program{circle0(), rowOf(record(P_Abs, 1, 100)), rowOf(record(CircleCWRel, 0, 2000, 0, 500))}
        << QString() << QStringLiteral("半径500短于起点(0, 100)到终点(2000, 100)距离的一半(1000.0)，这样的圆弧不存在");
    // 10^9 runs of five moves of 2^31 - 1 pulses: past the largest 64-bit
    // position, where the axis stays.
    QTest::newRow("position beyond 64 bits")
        << Program{circle0(), rowOf(record(Loop, 0, 1000)), rowOf(record(Loop, 1, 1000)),
                   rowOf(record(Loop, 2, 1000)), rowOf(record(P_Rel, 0, 2147483647)),
                   rowOf(record(P_Rel, 0, 2147483647)), rowOf(record(P_Rel, 0, 2147483647)),
                   rowOf(record(P_Rel, 0, 2147483647)), rowOf(record(P_Rel, 0, 2147483647)),
                   rowOf(record(EndLoop, 2)), rowOf(record(EndLoop, 1)), rowOf(record(EndLoop, 0)),
                   rowOf(record(CircleCWAbs, 0, 0, 0, 1))}
        << QString() << QStringLiteral("半径1短于起点(9223372036854775807, 0)到终点(0, 0)距离的一半"
                          "(4611686018427387904.0)，这样的圆弧不存在");
    QTest::newRow("group 5 never assignable")
        << Program{rowOf(record(CircleCCWRel, 5, 1, 1, 1))}
        << QString() << QStringLiteral("第5组圆弧插补在本任务中此前没有圆弧插补轴指令分配插补轴，"
                          "无法确定它移动哪两个轴（圆弧插补轴只能分配第0组到第3组）");
    // The head on row 2 is never closed and has a finding too, but the crossing stands on row 3,
    // so it is the last of the list and the one that is checked.
    QTest::newRow("crossing names the other row")
        << Program{rowOf(record(Loop, 2, 2)), rowOf(record(Loop, 0, 2)), rowOf(record(EndLoop, 2))}
        << QString() << QStringLiteral("第2层循环尾与第2行打开的循环交叉：那个循环在它之后才开始，应先结束");
    QTest::newRow("count from a file")
        << Program{fileRow(Loop, 1, 5000), rowOf(record(EndLoop, 1))}
        << QString() << QStringLiteral("第1层循环头的循环次数为5000，不在1到1000之内");
    QTest::newRow("equal axes")
        << Program{rowOf(record(LineID, 3, 6, 6))}
        << QString() << QStringLiteral("第3组直线插补的插补轴0与插补轴1都是第6轴");
    QTest::newRow("axis 1 outside")
        << Program{fileRow(CircleID, 0, 1, 12)}
        << QString() << QStringLiteral("插补轴1为第12轴，不在第0轴到第7轴之内");
    QTest::newRow("OC channel")
        << Program{fileRow(OC_Out, 16, 0)}
        << QString() << QStringLiteral("对象为第16通道，不在第0通道到第15通道之内");
    QTest::newRow("unknown kind")
        << Program{fileRow(40, 0)}
        << QString() << QStringLiteral("命令代码40不是0到28之间的命令，编辑器不能编辑这一行");

    // What only time reveals (axis parameters a = d = 20000, v = 5000).
    const ProgramRow rates0 = rowOf(record(Params, 0, 20000, 20000, 5000));
    // Times are found in microseconds and shown in seconds with three decimals: 2250000 becomes
    // 2.250, and 447214 in the next row 0.447.
    QTest::newRow("a move on a moving axis")
        << Program{rates0, rowOf(record(P_Rel, 0, 10000)), rowOf(record(P_Rel, 0, 1000))} << QStringLiteral("MotionWhileMoving")
        << QStringLiteral("第0轴还在运动：第2行开始的运动到2.250秒才结束；这里假定本行等它结束后才开始"
                          "（控制器也可能拒绝本行，或以本行取代它）");
    QTest::newRow("an interpolated move on an axis a single-axis move drives")
        << Program{rowOf(record(Params, 1, 20000, 20000, 5000)), line0(),
                   rowOf(record(LineParams, 0, 20000, 20000, 5000)), rowOf(record(P_Rel, 1, 1000)),
                   rowOf(record(LineRel, 0, 100, 100)), rowOf(record(LineStatus, 0))}
        << QStringLiteral("MixedWhileMoving")
        << QStringLiteral("第1轴上第4行的单轴运动到0.447秒才结束，本行的插补运动又要用到它；"
                          "这里假定本行等它结束后才开始（控制器也可能拒绝本行，或以本行取代它）");
    QTest::newRow("two tasks on one axis")
        << Program{rowOf(record(Task)), rates0, rowOf(record(P_Rel, 0, 10000)), rowOf(record(Axis_Status, 0, 0)),
                   rowOf(record(Task)), rowOf(record(Delay, 0, 500)), rates0, rowOf(record(P_Rel, 0, 1000)),
                   rowOf(record(Axis_Status, 0, 0))}
        << QStringLiteral("AxisSharedByTasks") << QStringLiteral("第0轴在0.500秒时同时由另一个任务的第3行驱动：两个任务不应同时移动同一个轴");
    // Row 2 has a finding of its own, MotionNeverEnds, for the same cause; the code picks out the
    // one on the wait.
    QTest::newRow("waiting for a move without parameters")
        << Program{line0(), rowOf(record(LineRel, 0, 10, 0)), rowOf(record(LineStatus, 0))} << QStringLiteral("WaitsForever")
        << QStringLiteral("第0组直线插补在第2行开始的移动永远不会结束：本任务在这里永远等待");
    QTest::newRow("no parameters for the group, never ends")
        << Program{line0(), rowOf(record(LineRel, 0, 10, 0))} << QStringLiteral("MotionNeverEnds")
        << QStringLiteral("第0组直线插补在本任务中此前没有直线参数指令，加速度、减速度和最大速度都当作0，"
                          "这一移动永远不会结束");
    // Only the rates at fault are named: acceleration 0 and maximum speed -5, but not the
    // deceleration of 100. Compare the row above, where no parameters were given and all three
    // count as 0.
    QTest::newRow("parameters at 0")
        << Program{rowOf(record(Params, 3, 0, 100, -5)), rowOf(record(P_Abs, 3, 70)),
                   rowOf(record(Delay, 0, 1))}
        << QStringLiteral("MotionNeverEnds")
        << QStringLiteral("第1行为第3轴设定的加速度、最大速度为0或负数，这一移动永远不会结束");
    // The other form of WaitsForever: a speed mode has no end to wait for, so the sentence speaks
    // of the speed and not of a move.
    QTest::newRow("speed mode waited for")
        << Program{rowOf(record(Params, 2, 1000, 1000, 0)), rowOf(record(V_Abs, 2, 500)),
                   rowOf(record(Axis_Status, 2, 0))}
        << QStringLiteral("WaitsForever") << QStringLiteral("第2轴自第2行起处于速度模式，速度不为0，不会停止：本任务在这里永远等待");
    QTest::newRow("a task that ends while its axis moves")
        << Program{rates0, rowOf(record(P_Rel, 0, 10000)), rowOf(record(Jump, 0, 0))} << QStringLiteral("TaskEndsMoving")
        << QStringLiteral("本任务执行完这一行时，第0轴还在运动：第2行开始的运动到2.250秒才结束");
}

void TestProgramCheck::sentencesNameTheValues()
{
    QFETCH(Program, program);
    ProgramTable t;
    t.replaceAll(program);
    QFETCH(QString, code);
    std::vector<Finding> found = checkProgram(t);
    // With no code given, only the findings of time are dropped; otherwise everything but the
    // named code goes. The order of the rest is unchanged, so back() is the one furthest down the
    // program.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Finding &f) {
                                   return code.isEmpty() ? isTimeFinding(f.code)
                                                         : QLatin1String(kCodeNames[int(f.code)]) != code;
                               }),
                found.end());
    // Must come before the next line: back() of an empty vector is undefined, and a finding that
    // went missing should fail the test, not crash it.
    QVERIFY(!found.empty());
    QTEST(findingText(found.back(), t.row(found.back().row)), "sentence");
}

// Random programs of moves, nested loops and group assignments on two
// groups of each family, with a stray loop head or tail now and then: the
// check (each body run twice) must find exactly what a pass that runs every
// repetition finds. A body that moves a group to other axes starts its
// second run differently from its later ones.
void TestProgramCheck::twoRunsFindWhatEveryRunFinds()
{
    // The fixed seed gives the same programs each time the same build runs, so the round named in
    // a failure can be looked at again.
    QRandomGenerator random(20261231);
    const auto pick = [&](std::initializer_list<int> from) {
        return from.begin()[random.bounded(int(from.size()))];
    };
    // A std::function, because the body calls itself for a nested loop. The depth also serves as
    // the level of the loop, so properly nested loops never reuse a level that is open around
    // them.
    std::function<void(Program &, int)> body = [&](Program &p, int depth) {
        const int n = 1 + random.bounded(5);
        for (int i = 0; i < n; ++i) {
            // At depth 3 the draw stops at 9 and can no longer open a nested loop. This ends the
            // recursion and keeps the levels at 0 to 2.
            const int what = random.bounded(depth < 3 ? 11 : 10);
            // Few and round values on purpose: arcs that end where they start, or whose radius is
            // exactly half the chord, turn up often, as with a distance of 100 and radius 50.
            // Values from a wide range would hardly ever hit these limits.
            const int a = pick({-200, -100, 0, 100, 200}), b = pick({-200, -100, 0, 100, 200});
            const int radius = pick({-200, -100, -50, 50, 100, 200, 150, -150});
            const int group = random.bounded(2);
            switch (what) {
            case 0: p << rowOf(record(LineRel, group, a, b)); break;
            case 1: p << rowOf(record(LineAbs, group, a, b)); break;
            case 2: p << rowOf(record(pick({CircleCWRel, CircleCCWRel}), group, a, b, radius)); break;
            case 3: p << rowOf(record(pick({CircleCWAbs, CircleCCWAbs}), group, a, b, radius)); break;
            case 4: p << rowOf(record(P_Rel, random.bounded(4), a)); break;
            case 5: p << rowOf(record(P_Abs, random.bounded(4), a)); break;
            case 6: p << rowOf(record(Home, random.bounded(4), 1)); break;
            case 7: p << rowOf(record(Delay, 0, 5)); break;
            case 8: // to other axes (now and then equal ones: unusable)
                p << rowOf(record(pick({LineID, CircleID}), group, random.bounded(4), random.bounded(4)));
                break;
            // A stray tail may close the loop around it too early, and a stray head may reopen a
            // level or cross another loop, so both passes must also agree on programs whose loops
            // do not match up.
            case 9: p << rowOf(record(pick({Loop, EndLoop}), random.bounded(3), 1 + random.bounded(3))); break;
            default:
                // Counts of 1 and 2 are run in full by the check as well. From 3 on it leaves runs
                // out and has to work out their effect, which is what this test is about.
                p << rowOf(record(Loop, depth, 1 + random.bounded(6)));
                body(p, depth + 1);
                p << rowOf(record(EndLoop, depth));
            }
        }
    };
    for (int round = 0; round < 20000; ++round) {
        // All four groups start out assigned, so that most moves are followed and not just
        // reported as unassigned. The groups overlap in their axes: line group 1 uses axis 1 of
        // circle group 0 and axis 2 of circle group 1, so a move of one shifts where an arc of
        // another starts.
        Program program{circle0(), line0(), rowOf(record(CircleID, 1, 2, 3)), rowOf(record(LineID, 1, 1, 2))};
        body(program, 0);
        ProgramTable t;
        t.replaceAll(program);
        // followProgram runs each repetition and serves as the standard. Both lists are described
        // as walk findings, so the findings of time are not compared, but the order is. The first
        // round that differs ends the test.
        QVERIFY2(described(followProgram(t).findings) == described(checkProgram(t)),
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// The level depends on the code alone, not on the row or its values. The first three lines check
// the words shown for it, the others the level itself.
void TestProgramCheck::levels()
{
    QCOMPARE(severityText(severityOf(FindingCode::GroupSettingNotAssigned)), QStringLiteral("提示"));
    QCOMPARE(severityText(severityOf(FindingCode::GroupNotAssigned)), QStringLiteral("错误"));
    QCOMPARE(severityText(severityOf(FindingCode::ArcRadiusTooShort)), QStringLiteral("错误"));
    // What the controller may well do on its own is a hint; what goes wrong in any case an error.
    QCOMPARE(severityOf(FindingCode::MotionWhileMoving), Severity::Hint);
    QCOMPARE(severityOf(FindingCode::TaskEndsMoving), Severity::Hint);
    QCOMPARE(severityOf(FindingCode::MixedWhileMoving), Severity::Error);
    QCOMPARE(severityOf(FindingCode::AxisSharedByTasks), Severity::Error);
    QCOMPARE(severityOf(FindingCode::MotionNeverEnds), Severity::Error);
    QCOMPARE(severityOf(FindingCode::WaitsForever), Severity::Error);
}

// No application object is needed, since the checks work on plain data without events or windows.
// The moc file included after it holds the code for Q_OBJECT, which a class defined in a .cpp file
// needs.
QTEST_APPLESS_MAIN(TestProgramCheck)
#include "tst_programcheck.moc"
