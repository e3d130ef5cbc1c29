// The model of the controller in time against times worked by hand: each
// row's start and the end of what it starts, to the microsecond.
//
// Profiles (s distance, a acceleration, d deceleration, v maximum speed):
// a trapezoid when s ≥ v²/2a + v²/2d, T = s/v + v/2a + v/2d; a triangle
// otherwise, T = √(2s(a+d)/(ad)) at the peak √(2sad/(a+d)). With the axis
// parameters used below, a = d = 20000 and v = 5000, the ramps take
// v²/2a + v²/2d = 625 + 625 = 1250 pulses, so
//   10000 pulses: 10000/5000 + 0.125 + 0.125 = 2.25 s;
//    4000 pulses: 0.8 + 0.25 = 1.05 s;  5000 pulses: 1.25 s;
//    1000 pulses: triangle, √(2·1000·40000/4e8) = √0.2 = 0.4472136 s, peak √2e7 = 4472.136;
// and with d = 10000 (ramps 625 + 1250 = 1875 pulses)
//    1000 pulses: √(2·1000·30000/2e8) = √0.3 = 0.5477226 s, peak √(4e11/30000) = 3651.484.
#include "core/analysis/Timing.h"
#include "core/analysis/TimingSettings.h"
#include "core/files/IniFile.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QtTest>

using testing::record;
using testing::rowOf;

Q_DECLARE_METATYPE(TimingAssumptions)

namespace {

using Program = QList<ProgramRow>;

ProgramRow R(int kind, int object = 0, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0)
{
    return rowOf(record(kind, object, v1, v2, v3));
}

// Axis parameters a = d = 20000, v = 5000.
ProgramRow axisRates(int axis) { return R(Params, axis, 20000, 20000, 5000); }

QString seconds(double t)
{
    if (std::isinf(t))
        return QStringLiteral("inf");
    if (std::isnan(t))
        return QStringLiteral("-");
    return QString::number(t, 'f', 6);
}

// "start end" per row, then a letter per assumption the row rests on.
QString described(const RowTiming &t)
{
    QString s = seconds(t.start) + QLatin1Char(' ') + seconds(t.end);
    const char letters[] = "HPSIJQN"; // the bits of TimingAssumption, in order
    QString marks;
    for (int bit = 0; bit < 7; ++bit)
        if (t.assumptions & (1 << bit))
            marks += QLatin1Char(letters[bit]);
    if (!marks.isEmpty())
        s += QLatin1Char(' ') + marks;
    return s;
}

// "pass time", " repeats", " forever@N" (N the grid's row number).
QString described(const TaskTiming &t)
{
    QString s = seconds(t.passTime);
    if (t.repeats)
        s += QStringLiteral(" repeats");
    if (t.foreverRow >= 0)
        s += QStringLiteral(" forever@%1").arg(t.foreverRow + 1);
    return s;
}

TimingResult timed(const Program &rows, const TimingAssumptions &assume = {})
{
    ProgramTable t;
    t.replaceAll(rows);
    return timeProgram(t, assume);
}

QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

class TestTiming : public QObject
{
    Q_OBJECT

private slots:
    void profiles_data();
    void profiles();
    void speedChanges_data();
    void speedChanges();
    void rowTimes_data();
    void rowTimes();
    void theUsersValuesAreKeptInTheSettings();
};

void TestTiming::profiles_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<double>("peak");
    QTest::addColumn<MotionShape>("shape");

    QTest::newRow("trapezoid") << 10000.0 << 20000.0 << 20000.0 << 5000.0 << "2.250000" << 5000.0
                               << MotionShape::Trapezoid;
    QTest::newRow("triangle") << 1000.0 << 20000.0 << 20000.0 << 5000.0 << "0.447214" << 4472.136
                              << MotionShape::Triangle;
    QTest::newRow("triangle, slower deceleration") << 1000.0 << 20000.0 << 10000.0 << 5000.0
                                                   << "0.547723" << 3651.484 << MotionShape::Triangle;
    // Exactly the ramps' 1250 pulses: the maximum speed is just reached, 0.25 s.
    QTest::newRow("ramps only") << 1250.0 << 20000.0 << 20000.0 << 5000.0 << "0.500000" << 5000.0
                                << MotionShape::Trapezoid;
    QTest::newRow("backwards: the distance's sign does not matter")
        << -10000.0 << 20000.0 << 20000.0 << 5000.0 << "2.250000" << 5000.0 << MotionShape::Trapezoid;
    QTest::newRow("no distance") << 0.0 << 0.0 << 0.0 << 0.0 << "0.000000" << 0.0 << MotionShape::None;
    QTest::newRow("maximum speed 0: never ends") << 10.0 << 20000.0 << 20000.0 << 0.0 << "inf" << 0.0
                                                 << MotionShape::None;
    QTest::newRow("negative deceleration: never ends")
        << 10.0 << 20000.0 << -1.0 << 5000.0 << "inf" << 0.0 << MotionShape::None;
}

void TestTiming::profiles()
{
    QFETCH(double, s);
    QFETCH(double, a);
    QFETCH(double, d);
    QFETCH(double, v);
    const Profile p = pointToPoint(s, a, d, v);
    QTEST(seconds(p.seconds), "seconds");
    QFETCH(double, peak);
    QVERIFY2(std::abs(p.peak - peak) < 1e-3, qPrintable(QString::number(p.peak)));
    QTEST(p.shape, "shape");
}

void TestTiming::speedChanges_data()
{
    QTest::addColumn<double>("v0");
    QTest::addColumn<double>("v1");
    QTest::addColumn<QString>("seconds");

    // a = 1000, d = 500: up with a, down with d, through 0 both.
    QTest::newRow("up") << 0.0 << 2000.0 << "2.000000";
    QTest::newRow("down") << 2000.0 << 0.0 << "4.000000";
    QTest::newRow("down to a lower speed") << -2000.0 << -1000.0 << "2.000000";
    QTest::newRow("turn") << 1000.0 << -1000.0 << "3.000000"; // 1000/500 + 1000/1000
    QTest::newRow("no change") << 700.0 << 700.0 << "0.000000";
}

void TestTiming::speedChanges()
{
    QFETCH(double, v0);
    QFETCH(double, v1);
    QTEST(seconds(speedChange(v0, v1, 1000, 500).seconds), "seconds");
    QCOMPARE(seconds(speedChange(0, 10, 0, 500).seconds), QStringLiteral("inf"));
}

void TestTiming::rowTimes_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<TimingAssumptions>("assume");
    QTest::addColumn<QStringList>("rows");  // per row: start, end, assumption letters
    QTest::addColumn<QStringList>("tasks"); // per task: its time of one pass

    const TimingAssumptions defaults;

    // The profiles on a row each (see the top of the file).
    QTest::newRow("trapezoid") << Program{axisRates(0), R(P_Rel, 0, 10000)} << defaults
                               << L({"0.000000 0.000000", "0.000000 2.250000"}) << L({"2.250000"});
    QTest::newRow("triangle") << Program{axisRates(0), R(P_Rel, 0, -1000)} << defaults
                              << L({"0.000000 0.000000", "0.000000 0.447214"}) << L({"0.447214"});
    QTest::newRow("triangle, slower deceleration")
        << Program{R(Params, 0, 20000, 10000, 5000), R(P_Rel, 0, 1000)} << defaults
        << L({"0.000000 0.000000", "0.000000 0.547723"}) << L({"0.547723"});

    // A move starts and the task goes on at once; 等待停止 holds it until
    // its axis stands still; the output changes then.
    QTest::newRow("moves go on at once, 等待停止 holds")
        << Program{axisRates(0), R(P_Rel, 0, 10000), axisRates(1), R(P_Rel, 1, 1000),
                   R(Axis_Status, 0, 0), R(OC_Out, 3, 1)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 2.250000", "0.000000 0.000000", "0.000000 0.447214",
              "0.000000 2.250000", "2.250000 2.250000"})
        << L({"2.250000"});
    // The first absolute move comes from a position the task does not
    // know (taken as 0: 4000 pulses, 1.05 s); the second from 4000 to 3000
    // (1000 pulses): 1.05 + 0.4472136 = 1.4972136.
    QTest::newRow("absolute moves")
        << Program{axisRates(0), R(P_Abs, 0, 4000), R(Axis_Status, 0, 0), R(P_Abs, 0, 3000)} << defaults
        << L({"0.000000 0.000000", "0.000000 1.050000 P", "0.000000 1.050000", "1.050000 1.497214"})
        << L({"1.497214"});
    // A negative delay holds its task for no time.
    QTest::newRow("delays") << Program{R(Delay, 0, 1500), R(Delay, 0, -20), R(Delay, 0, 250)} << defaults
                            << L({"0.000000 1.500000", "1.500000 1.500000", "1.500000 1.750000"})
                            << L({"1.750000"});
    // Each task on the same clock from 0: the second waits 0.5 s, then its
    // 1000 pulses take 0.4472136 s: 0.9472136.
    QTest::newRow("parallel tasks")
        << Program{R(Task), axisRates(0), R(P_Rel, 0, 10000), R(Axis_Status, 0, 0), R(Task),
                   R(Delay, 0, 500), axisRates(1), R(P_Rel, 1, 1000), R(Axis_Status, 1, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 2.250000", "0.000000 2.250000",
              "0.000000 0.000000", "0.000000 0.500000", "0.500000 0.500000", "0.500000 0.947214",
              "0.500000 0.947214"})
        << L({"2.250000", "0.947214"});
    // A move on an axis still moving runs after the earlier one: 2.25 + 0.4472136.
    QTest::newRow("a move while its axis moves waits for it")
        << Program{axisRates(0), R(P_Rel, 0, 10000), R(P_Rel, 0, 1000)} << defaults
        << L({"0.000000 0.000000", "0.000000 2.250000", "0.000000 2.697214 Q"}) << L({"2.697214"});

    // A loop of 5 runs of 0.4472136 + 0.1 = 0.5472136 s. The check's pass
    // runs the body twice (to 1.0944272); the 3 runs left out take as long
    // as the second: the row after the loop runs at 5 × 0.5472136 = 2.736068.
    QTest::newRow("loop")
        << Program{axisRates(0), R(Loop, 0, 5), R(P_Rel, 0, 1000), R(Axis_Status, 0, 0), R(Delay, 0, 100),
                   R(EndLoop, 0), R(OC_Out, 0, 1)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.447214", "0.000000 0.447214",
              "0.447214 0.547214", "0.547214 0.547214", "2.736068 2.736068"})
        << L({"2.736068"});
    // Inner: 4 runs of 0.25 s (two run, two left out) = 1 s, then 1 s of
    // delay; the outer loop runs that 3 times: 6 s.
    QTest::newRow("nested loops")
        << Program{R(Loop, 0, 3), R(Loop, 1, 4), R(Delay, 0, 250), R(EndLoop, 1), R(Delay, 0, 1000),
                   R(EndLoop, 0), R(Delay, 0, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.250000", "0.250000 0.250000",
              "1.000000 2.000000", "2.000000 2.000000", "6.000000 6.000000"})
        << L({"6.000000"});
    // Without a wait each run's move waits for the last: 4 × 2.25 = 9 s
    // until the axis stands still (the second run's move is the one that waits).
    QTest::newRow("a loop's moves wait for each other")
        << Program{axisRates(0), R(Loop, 0, 4), R(P_Rel, 0, 10000), R(EndLoop, 0), R(Axis_Status, 0, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 2.250000 Q", "0.000000 0.000000",
              "0.000000 9.000000"})
        << L({"9.000000"});

    // Speed mode (a = 1000, d = 500; the maximum speed does not count): up to
    // 2000 in 2 s; 3 s later down by 2000 to 0 in 2000/500 = 4 s.
    QTest::newRow("speed mode")
        << Program{R(Params, 0, 1000, 500, 0), R(V_Abs, 0, 2000), R(Delay, 0, 3000), R(V_Rel, 0, -2000),
                   R(Axis_Status, 0, 0), R(OC_Out, 0, 1)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 2.000000", "0.000000 3.000000", "3.000000 7.000000",
              "3.000000 7.000000", "7.000000 7.000000"})
        << L({"7.000000"});
    // From 1000 (taken as reached) to -1000: down in 2 s, up the other way in 1 s.
    QTest::newRow("speed mode turns")
        << Program{R(Params, 0, 1000, 500, 0), R(V_Abs, 0, 1000), R(V_Abs, 0, -1000)} << defaults
        << L({"0.000000 0.000000", "0.000000 1.000000", "0.000000 3.000000"}) << L({"0.000000"});
    QTest::newRow("等待停止 in speed mode waits for ever")
        << Program{R(Params, 0, 1000, 500, 0), R(V_Abs, 0, 2000), R(Axis_Status, 0, 0), R(OC_Out, 0, 1)}
        << defaults << L({"0.000000 0.000000", "0.000000 2.000000", "0.000000 inf", "inf inf"})
        << L({"inf forever@3"});

    // The fast axis (10000 pulses) runs the group's profile: 2.25 s, not
    // the 10440 pulses of the diagonal; the axis parameters do not count.
    QTest::newRow("linear interpolation")
        << Program{R(Params, 0, 1, 1, 1), R(LineID, 0, 0, 1), R(LineParams, 0, 20000, 20000, 5000),
                   R(LineRel, 0, 3000, 10000), R(LineStatus, 0), R(LineRel, 0, -10000, -4000),
                   R(Axis_Status, 0, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.000000", "0.000000 2.250000",
              "0.000000 2.250000", "2.250000 4.500000", "2.250000 4.500000"})
        << L({"4.500000"});
    // Along the path at the group's speed: a quarter circle of radius 1000,
    // 1570.796 pulses: 0.3141593 + 0.25 = 0.5641593 s; the major arc over
    // the same chord, 4712.389 pulses: 0.9424778 + 0.25 = 1.1924778 s (ends
    // at 1.7566371); a quarter of radius 100, 157.08 pulses, a triangle:
    // √(2·157.08·40000/4e8) = √(π/100) = 0.1772454 s (ends at 1.9338824).
    QTest::newRow("arcs")
        << Program{R(CircleID, 0, 0, 1), R(CircleParams, 0, 20000, 20000, 5000),
                   R(CircleCCWRel, 0, 1000, 1000, 1000), R(CircleStatus, 0),
                   R(CircleCWRel, 0, 1000, 1000, -1000), R(CircleStatus, 0), R(CircleCCWRel, 0, 100, 100, 100),
                   R(CircleStatus, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.564159", "0.000000 0.564159",
              "0.564159 1.756637", "0.564159 1.756637", "1.756637 1.933882", "1.756637 1.933882"})
        << L({"1.933882"});
    // A radius of half the chord: half a circle, 1000π = 3141.593 pulses,
    // 0.6283185 + 0.25 = 0.8783185 s; from a start the task does not know.
    QTest::newRow("half circle") << Program{R(CircleID, 0, 0, 1), R(CircleParams, 0, 20000, 20000, 5000),
                                            R(CircleCCWAbs, 0, 2000, 0, 1000)}
                                 << defaults
                                 << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.878319 P"})
                                 << L({"0.878319"});
    QTest::newRow("an arc that cannot exist takes no time")
        << Program{R(CircleID, 0, 0, 1), R(CircleParams, 0, 20000, 20000, 5000),
                   R(CircleCCWRel, 0, 2000, 0, 500)}
        << defaults << L({"0.000000 0.000000", "0.000000 0.000000", "0.000000 0.000000 N"})
        << L({"0.000000"});
    QTest::newRow("a group without axes takes no time")
        << Program{R(LineParams, 0, 20000, 20000, 5000), R(LineRel, 0, 100, 100)} << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000 N"}) << L({"0.000000"});
    QTest::newRow("without parameters a move never ends")
        << Program{R(P_Rel, 0, 100), R(Axis_Status, 0, 0), R(Delay, 0, 100)} << defaults
        << L({"0.000000 inf", "0.000000 inf", "inf inf"}) << L({"inf forever@2"});
    QTest::newRow("a move of 0 needs no parameters")
        << Program{R(P_Rel, 0, 0), R(Axis_Status, 0, 0)} << defaults
        << L({"0.000000 0.000000", "0.000000 0.000000"}) << L({"0.000000"});

    // Homing from 5000 towards 0 at 1000 pulses/s: 5 s.
    QTest::newRow("homing from a known position")
        << Program{axisRates(0), R(P_Abs, 0, 5000), R(Axis_Status, 0, 0), R(Home, 0, -1000),
                   R(Axis_Status, 0, 0)}
        << defaults
        << L({"0.000000 0.000000", "0.000000 1.250000 P", "0.000000 1.250000", "1.250000 6.250000 H",
              "1.250000 6.250000"})
        << L({"6.250000"});
    QTest::newRow("homing away from 0 or from an unknown position takes no time")
        << Program{R(Home, 1, -1000), axisRates(0), R(P_Abs, 0, 5000), R(Axis_Status, 0, 0),
                   R(Home, 0, 1000)}
        << defaults
        << L({"0.000000 0.000000 H", "0.000000 0.000000", "0.000000 1.250000 P", "0.000000 1.250000",
              "1.250000 1.250000 H"})
        << L({"1.250000"});
    TimingAssumptions given;
    given.homingSeconds[0] = 3;
    given.inputWaitSeconds[4] = 1.5;
    given.switchWaitSeconds[2] = 0.75;
    QTest::newRow("times the user gives")
        << Program{R(Home, 0, -1000), R(Axis_Status, 0, 0), R(In_Status, 4, 1), R(Axis_Status, 2, 1),
                   R(In_Status, 5, 1), R(Axis_Status, 3, 3)}
        << given
        << L({"0.000000 3.000000 H", "0.000000 3.000000", "3.000000 4.500000 I", "4.500000 5.250000 S",
              "5.250000 5.250000 I", "5.250000 5.250000 S"})
        << L({"5.250000"});
    // Jumps are not followed; a task whose last command is an unconditional
    // jump repeats, and its pass is its cycle: 0.1 + 0.1 s.
    QTest::newRow("jumps")
        << Program{R(Delay, 0, 100), R(HighJump, 0, 0), R(LowJump, 1, 7), R(Jump, 0, 2), R(Delay, 0, 100),
                   R(Jump, 0, 0), R(Task), axisRates(0), R(P_Rel, 0, 10000), R(Jump, 0, 7)}
        << defaults
        << L({"0.000000 0.100000", "0.100000 0.100000 J", "0.100000 0.100000 J", "0.100000 0.100000 J",
              "0.100000 0.200000", "0.200000 0.200000", "0.000000 0.000000", "0.000000 0.000000",
              "0.000000 2.250000", "0.000000 0.000000"})
        << L({"0.200000 repeats", "2.250000 repeats"});
}

void TestTiming::rowTimes()
{
    QFETCH(Program, program);
    QFETCH(TimingAssumptions, assume);
    const TimingResult result = timed(program, assume);
    QStringList rows;
    for (const RowTiming &t : result.rows)
        rows << described(t);
    QTEST(rows, "rows");
    QStringList tasks;
    for (const TaskTiming &t : result.tasks)
        tasks << described(t);
    QTEST(tasks, "tasks");
}

void TestTiming::theUsersValuesAreKeptInTheSettings()
{
    TimingAssumptions a;
    a.homingSeconds[2] = 3.25;
    a.switchWaitSeconds[7] = 0.5;
    a.inputWaitSeconds[31] = 12;
    // Beside another section, which stays as it was.
    const QByteArray before = "[CalcFrm_Properties]\nrb_Length.Checked=True\n";
    const QByteArray after = ini::updateSection(before, timingSettingsSection(), timingSettingsEntries(a));
    QVERIFY(after.startsWith(before));
    QVERIFY(after.contains("Homing2=3.25"));
    QVERIFY(after.contains("Homing0=\n")); // worked out from the position
    const TimingAssumptions back = timingSettingsFrom(ini::readSection(after, timingSettingsSection()));
    QCOMPARE(back.homingSeconds, a.homingSeconds);
    QCOMPARE(back.switchWaitSeconds, a.switchWaitSeconds);
    QCOMPARE(back.inputWaitSeconds, a.inputWaitSeconds);

    // A value that is no number of seconds of 0 or more keeps the default.
    const QByteArray bad = "[RunTimeFrm_Assumptions]\nHoming1=abc\nSwitchWait0=-1\nInputWait3=\nInputWait4=1e400\n";
    const TimingAssumptions d = timingSettingsFrom(ini::readSection(bad, timingSettingsSection()));
    QCOMPARE(d.homingSeconds[1], -1.0);
    QCOMPARE(d.switchWaitSeconds[0], 0.0);
    QCOMPARE(d.inputWaitSeconds[3], 0.0);
    QCOMPARE(d.inputWaitSeconds[4], 0.0);
}

QTEST_GUILESS_MAIN(TestTiming)
#include "tst_timing.moc"
