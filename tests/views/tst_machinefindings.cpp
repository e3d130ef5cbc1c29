// Small programs on a described machine against the findings the check
// gives: moves beyond an axis's travel (in loops too) and groups whose two
// axes have different scales; and the sentences, in the axes' units.
#include "core/analysis/CheckFindings.h"
#include "core/analysis/MachineFindings.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "support/CommandRows.h"

#include <QtTest>

using testing::record;
using testing::rowOf;

namespace {

using Program = QList<ProgramRow>;

ProgramRow cmd(int kind, int object = 0, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0)
{
    return rowOf(record(kind, object, v1, v2, v3));
}

// 第0轴 "X": 1.8°, 16 microsteps, 5 mm a revolution: 640 pulses a mm, travel
// 0 to 100 mm (0 to 64000 pulses). 第1轴 "Y": the same scale, travel -20 to
// 20 mm (±12800). 第2轴: a rotary table, 1.8°, 8, ratio 1: 1600 pulses a
// turn, 40/9 a degree, no travel. 第3轴 is unknown.
Machine machineOfTests()
{
    Machine m;
    MachineAxis &x = m.axes[0];
    x.name = QStringLiteral("X");
    x.scaled = true;
    x.division = 16;
    x.pitch = 5;
    x.travelMin = 0;
    x.travelMax = 100;
    MachineAxis &y = m.axes[1];
    y.name = QStringLiteral("Y");
    y.scaled = true;
    y.division = 16;
    y.pitch = 5;
    y.travelMin = -20;
    y.travelMax = 20;
    MachineAxis &turn = m.axes[2];
    turn.unit = AxisUnit::Degree;
    turn.scaled = true;
    return m;
}

// "row code axis position [~loop head]", rows counted from 1.
QStringList findingsOf(const Program &rows, const Machine &m = machineOfTests())
{
    ProgramTable t;
    t.replaceAll(rows);
    t.exchangeMachine(m);
    QStringList out;
    for (const Finding &f : checkProgram(t)) {
        if (!isMachineFinding(f.code))
            continue;
        QString s = QStringLiteral("%1 %2 %3 %4")
                        .arg(f.row + 1)
                        .arg(f.code == FindingCode::TravelExceeded ? QStringLiteral("Travel") : QStringLiteral("Scales"))
                        .arg(f.x)
                        .arg(f.y);
        if (f.otherRow >= 0)
            s += QStringLiteral(" ~%1").arg(f.otherRow + 1);
        out << s;
    }
    return out;
}

} // namespace

class TestMachineFindings : public QObject
{
    Q_OBJECT

private slots:
    void findings_data()
    {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("inside the travel") << Program{cmd(Task), cmd(P_Rel, 0, 64000), cmd(P_Rel, 0, -64000)} << QStringList{};
        QTest::newRow("half a pulse past the end is inside")
            << Program{cmd(P_Abs, 0, 64000), cmd(P_Abs, 1, -12800)} << QStringList{};
        QTest::newRow("relative past the end")
            << Program{cmd(Task), cmd(P_Rel, 0, 60000), cmd(P_Rel, 0, 4001)} << QStringList{"3 Travel 0 64001"};
        QTest::newRow("absolute below the start") << Program{cmd(P_Abs, 0, -1)} << QStringList{"1 Travel 0 -1"};
        QTest::newRow("homing puts the axis at 0 again")
            << Program{cmd(P_Rel, 0, 60000), cmd(Home, 0, 100), cmd(P_Rel, 0, 60000)} << QStringList{};
        QTest::newRow("each task from 0")
            << Program{cmd(Task), cmd(P_Rel, 0, 60000), cmd(Task), cmd(P_Rel, 0, 60000)} << QStringList{};
        QTest::newRow("axes without travel are not judged")
            << Program{cmd(P_Rel, 2, 99999999), cmd(P_Rel, 3, -99999999)} << QStringList{};
        QTest::newRow("a line beyond both axes")
            << Program{cmd(LineID, 0, 0, 1), cmd(LineRel, 0, 70000, -20000)}
            << QStringList{"2 Travel 0 70000", "2 Travel 1 -20000"};
        // A counter-clockwise half circle of radius 10000 from (10000, 0) to
        // (30000, 0) on X and Y bulges to y = -10000 (inside ±12800); of
        // radius 20000 from (20000, 0) to (60000, 0), to y = -20000: outside,
        // though both its ends are inside.
        QTest::newRow("an arc that stays inside")
            << Program{cmd(CircleID, 0, 0, 1), cmd(P_Abs, 0, 10000), cmd(CircleCCWRel, 0, 20000, 0, 10000)}
            << QStringList{};
        QTest::newRow("an arc that bulges out")
            << Program{cmd(CircleID, 0, 0, 1), cmd(P_Abs, 0, 20000), cmd(CircleCCWRel, 0, 40000, 0, 20000)}
            << QStringList{"3 Travel 1 -20000"};
        // Ten runs of +10000 reach 100000 on the last; the check runs two and
        // judges the last from them.
        QTest::newRow("a loop's last run")
            << Program{cmd(Loop, 0, 10), cmd(P_Rel, 0, 10000), cmd(EndLoop, 0)} << QStringList{"2 Travel 0 100000 ~1"};
        QTest::newRow("a loop that goes back each run stays inside")
            << Program{cmd(Loop, 0, 1000), cmd(P_Rel, 0, 60000), cmd(P_Rel, 0, -60000), cmd(EndLoop, 0)} << QStringList{};
        QTest::newRow("an absolute move in the body: every run the same")
            << Program{cmd(Loop, 0, 1000), cmd(P_Abs, 0, 0), cmd(P_Rel, 0, 30000), cmd(EndLoop, 0)} << QStringList{};
        QTest::newRow("nested loops")
            << Program{cmd(Loop, 0, 3), cmd(Loop, 1, 4), cmd(P_Rel, 1, 1500), cmd(EndLoop, 1), cmd(EndLoop, 0)}
            << QStringList{"3 Travel 1 18000 ~1"};
        QTest::newRow("groups on axes of one scale") << Program{cmd(LineID, 0, 0, 0 + 1)} << QStringList{};
        QTest::newRow("groups of two scales")
            << Program{cmd(LineID, 0, 0, 2), cmd(CircleID, 1, 1, 2), cmd(LineID, 2, 0, 3), cmd(LineID, 3, 2, 2)}
            << QStringList{"1 Scales 0 2", "2 Scales 1 2"};
    }

    void findings()
    {
        QFETCH(Program, program);
        QTEST(findingsOf(program), "expected");
    }

    void noMachineNoFindings()
    {
        const Program p{cmd(Loop, 0, 10), cmd(P_Rel, 0, 10000), cmd(EndLoop, 0), cmd(LineID, 0, 0, 2)};
        QCOMPARE(findingsOf(p, Machine()), QStringList{});
        ProgramTable t;
        t.replaceAll(p);
        const std::vector<Finding> without = checkProgram(t);
        Machine names;
        names.axes[0].name = QStringLiteral("X");
        t.exchangeMachine(names); // named, not scaled: the same findings
        QCOMPARE(checkProgram(t).size(), without.size());
    }

    void sentences_data()
    {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("level");
        QTest::newRow("travel") << Program{cmd(P_Rel, 0, 64640)}
                                << "本行使第0轴（X）到达101.000 mm（64640脉冲），超出它的行程范围 0.000 mm 到 100.000 mm" << "错误";
        QTest::newRow("loop") << Program{cmd(Loop, 0, 10), cmd(P_Rel, 1, -2000), cmd(EndLoop, 0)}
                              << "第1行开始的循环最后一次执行时，本行使第1轴（Y）到达-31.250 mm（-20000脉冲），超出它的行程范围 -20.000 mm 到 20.000 mm"
                              << "错误";
        QTest::newRow("scales") << Program{cmd(LineID, 1, 0, 2)}
                                << "第1组直线插补的插补轴0 第0轴（X） 每 1 mm 为 640 脉冲，插补轴1 第2轴 每 1 ° 为 4.44444 脉冲："
                                   "两个轴的比例不同，插补的速度和加速度在两个轴上的含义不同"
                                << "提示";
    }

    void sentences()
    {
        QFETCH(Program, program);
        ProgramTable t;
        t.replaceAll(program);
        t.exchangeMachine(machineOfTests());
        std::vector<Finding> found = checkProgram(t); // with the timing's, of moves without parameters
        found.erase(std::remove_if(found.begin(), found.end(), [](const Finding &f) { return !isMachineFinding(f.code); }),
                    found.end());
        QCOMPARE(found.size(), std::size_t(1));
        const Finding &f = found.front();
        QTEST(findingText(f, t.row(f.row), t.machine()), "sentence");
        QTEST(severityText(severityOf(f.code)), "level");
    }
};

QTEST_GUILESS_MAIN(TestMachineFindings)
#include "tst_machinefindings.moc"
