// The machine part of a project file: written only when a machine is
// described, read back equal, and refused, naming what is wrong, when any
// of its values is not sound.
#include "core/editing/EditFlow.h"
#include "core/format/MachineFormat.h"
#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"
#include "core/table/ProgramTable.h"
#include "support/FakeAsker.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// QVERIFY cannot be used here, since it returns without a value and this function must return
// bytes. A missing fixture therefore aborts the whole test program.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(PROJECT_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return f.readAll();
}

// Fields not set here, such as the colour, keep the defaults of ProgramRow.
ProgramRow row(qint32 kind, qint32 object, qint32 value, const QString &caption)
{
    ProgramRow r;
    r.CmdID = kind;
    r.ObjectID = object;
    r.Value = value;
    r.CmdCaption = caption;
    return r;
}

// Covers three ways to describe an axis: scaled with a travel range, scaled in degrees without
// one, and by name alone. The other axes stay undescribed. machineRoundTrips compares the written
// form with machine_described.bvx byte for byte, so a change here needs the same change in that
// fixture.
Machine sampleMachine()
{
    Machine m;
    MachineAxis &x = m.axes[0];
    x.name = QStringLiteral("X轴");
    x.scaled = true;
    x.stepAngle = 1.8;
    x.division = 16;
    x.pitch = 5;
    x.travelMin = 0;
    x.travelMax = 300;
    MachineAxis &turn = m.axes[3];
    turn.name = QStringLiteral("转台");
    turn.unit = AxisUnit::Degree;
    turn.scaled = true;
    turn.stepAngle = 0.9;
    turn.division = 16;
    turn.pitch = 3;
    m.axes[5].name = QStringLiteral("夹爪");
    return m;
}

// An empty result means that the file was accepted, which fails the callers' checks for a message.
// Only AppError is caught; another exception would escape into the test.
QString refusal(const QByteArray &bytes)
{
    try {
        ProjectFile::readProject(bytes);
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

// A file of no rows with MACHINE as its machine part.
QByteArray withMachinePart(const QByteArray &machine)
{
    // The two bytes cut off are the closing brace and the line feed, which the return puts back
    // after the new key. The machine text goes in as it stands, so a caller can pass a wrong type
    // or even broken JSON.
    QByteArray file = ProjectFile::write({});
    file.chop(2);
    return file + ",\n \"machine\": " + machine + "}\n";
}

} // namespace

class TestMachineFormat : public QObject
{
    Q_OBJECT

private slots:
    void withoutMachineTheFileIsAsBefore()
    {
        ProgramTable table;
        table.insertRows(0, {row(0, 0, 0, QStringLiteral("任务开始")), row(5, 2, 500, QStringLiteral("[第2轴][相对移动调整量=500]"))});
        const QByteArray before = ProjectFile::write(table.rows());
        // Only the joined pieces are compared, so where the writer divides them is free to change.
        QList<QByteArray> pieces = ProjectFile::writeTablePieces(table);
        QCOMPARE(pieces.join(), before);
        QCOMPARE(ProjectFile::writeProject(table.rows(), Machine()), before);
        // A file written before opens unchanged, with no machine, and saves byte for byte.
        const QByteArray old = fixture(QStringLiteral("three_rows.bvx"));
        const ProjectFile::Project p = ProjectFile::readProject(old);
        QVERIFY(p.machine.isEmpty());
        QCOMPARE(p.rows, ProjectFile::read(old));
        // Writing back what was read must give the old bytes, so neither an empty machine part nor
        // a change of layout may slip in.
        QCOMPARE(ProjectFile::writeProject(p.rows, p.machine), old);
    }

    void machineRoundTrips()
    {
        const Machine m = sampleMachine();
        // These rows and sampleMachine together make up the content of the fixture compared below.
        const QList<ProgramRow> rows{row(0, 0, 0, QStringLiteral("任务开始")), row(5, 0, 6400, QStringLiteral("[第0轴][相对移动调整量=6400]"))};
        const QByteArray bytes = ProjectFile::writeProject(rows, m);
        // The layout the format's documentation shows, as the sample fixture holds it.
        QCOMPARE(bytes, fixture(QStringLiteral("machine_described.bvx")));
        const ProjectFile::Project back = ProjectFile::readProject(bytes);
        QCOMPARE(back.rows, rows);
        QVERIFY(back.machine == m);
        // The rows alone, as an editor that knows no machine reads them.
        QCOMPARE(ProjectFile::read(bytes), rows);
        // The table's own save writes its machine.
        ProgramTable table;
        table.insertRows(0, rows);
        // Puts the machine into the table directly, with no editing flow and so no undo step
        // involved.
        table.exchangeMachine(m);
        QCOMPARE(ProjectFile::writeTablePieces(table).join(), bytes);
    }

    void badMachineRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("says");
        // Lets the rows name a fixture briefly; the other rows build their file in place with
        // withMachinePart.
        auto file = [](const char *name) { return fixture(QString::fromLatin1(name)); };
        // The second column is a fragment that the message must contain, not the whole message.
        // The opening words common to these refusals are checked once, in the test itself.
        QTest::newRow("division a fraction") << file("machine_bad_division.bvx") << QStringLiteral("division 应为1 到 2147483647 之间的整数，文件中是 8.5");
        QTest::newRow("travel reversed") << file("machine_travel_reversed.bvx") << QStringLiteral("第2轴的行程范围的最小值应小于最大值");
        QTest::newRow("axis twice") << file("machine_axis_twice.bvx") << QStringLiteral("第0轴出现了不止一次");
        QTest::newRow("not an object") << file("machine_not_object.bvx") << QStringLiteral("有误：应为对象，文件中是 数组");
        // A simple value is quoted in the message as the file writes it, while the array of the
        // row above is named by its kind.
        QTest::newRow("a number") << withMachinePart("5") << QStringLiteral("有误：应为对象，文件中是 5");
        QTest::newRow("null") << withMachinePart("null") << QStringLiteral("有误：应为对象，文件中是 null");
        QTest::newRow("no axes") << withMachinePart("{}") << QStringLiteral("缺少轴的列表 \"axes\"");
        QTest::newRow("axes not array") << withMachinePart("{\"axes\": 3}") << QStringLiteral("\"axes\" 应为数组，文件中是 3");
        QTest::newRow("entry not object") << withMachinePart("{\"axes\": [5]}") << QStringLiteral("\"axes\" 的第1项应为对象，文件中是 5");
        QTest::newRow("no axis number") << withMachinePart("{\"axes\": [{\"name\": \"X\"}]}") << QStringLiteral("缺少轴号 \"axis\"");
        // Axis numbers run from 0 to 7, so 8 is the first one too high.
        QTest::newRow("axis 8") << withMachinePart("{\"axes\": [{\"axis\": 8}]}") << QStringLiteral("axis 应为0 到 7 之间的整数，文件中是 8");
        QTest::newRow("axis as text") << withMachinePart("{\"axes\": [{\"axis\": \"0\"}]}") << QStringLiteral("文件中是 \"0\"");
        // The number is judged as written: 1.0 equals a whole number but is refused, and the
        // message keeps its decimal point.
        QTest::newRow("axis 1.0") << withMachinePart("{\"axes\": [{\"axis\": 1.0}]}") << QStringLiteral("文件中是 1.0");
        QTest::newRow("unknown key") << withMachinePart("{\"axes\": [{\"axis\": 0, \"pitchh\": 5}]}") << QStringLiteral("不认识的键 \"pitchh\"");
        QTest::newRow("unknown part key") << withMachinePart("{\"axes\": [], \"speed\": 1}") << QStringLiteral("不认识的键 \"speed\"");
        QTest::newRow("empty name") << withMachinePart("{\"axes\": [{\"axis\": 0, \"name\": \"\"}]}") << QStringLiteral("第0轴的名称是空的");
        QTest::newRow("name a number") << withMachinePart("{\"axes\": [{\"axis\": 0, \"name\": 7}]}") << QStringLiteral("name 应为文本，文件中是 7");
        // The name has 21 characters, one more than the limit of 20.
        QTest::newRow("name too long") << withMachinePart("{\"axes\": [{\"axis\": 0, \"name\": \"123456789012345678901\"}]}") << QStringLiteral("名称超过20个字");
        // The doubled backslash leaves \t in the file, a valid JSON escape that decodes to a tab.
        // The refusal thus comes from the rule for names and not from the JSON reader.
        QTest::newRow("name control") << withMachinePart("{\"axes\": [{\"axis\": 0, \"name\": \"a\\tb\"}]}") << QStringLiteral("名称含有控制字符");
        QTest::newRow("figures without unit") << withMachinePart("{\"axes\": [{\"axis\": 0, \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5}]}") << QStringLiteral("缺少单位 \"unit\"");
        QTest::newRow("unit unknown") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"inch\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5}]}") << QStringLiteral("文件中是 \"inch\"");
        // An axis in degrees takes ratio where one in millimetres takes pitch, so the wrong key is
        // refused even though its value would be sound.
        QTest::newRow("pitch on rotary") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"deg\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5}]}") << QStringLiteral("应给出 ratio，而不是 pitch");
        // The figures of a scale are given together or not at all; here division is left out.
        QTest::newRow("figure missing") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"pitch\": 5}]}") << QStringLiteral("应同时给出 stepAngle、division 和 pitch");
        QTest::newRow("step angle 0") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 0, \"division\": 8, \"pitch\": 5}]}") << QStringLiteral("步距角应大于0且不大于360");
        QTest::newRow("step angle text") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": \"1.8\", \"division\": 8, \"pitch\": 5}]}") << QStringLiteral("stepAngle 应为数字，文件中是 \"1.8\"");
        QTest::newRow("division 0") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 0, \"pitch\": 5}]}") << QStringLiteral("文件中是 0");
        QTest::newRow("pitch negative") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": -5}]}") << QStringLiteral("螺距应大于0");
        QTest::newRow("ratio 0") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"deg\", \"stepAngle\": 1.8, \"division\": 8, \"ratio\": 0}]}") << QStringLiteral("传动比应大于0");
        // A travel range needs the figures of the scale beside it, so a range alone is refused
        // although 0 to 10 is in order.
        QTest::newRow("travel without scale") << withMachinePart("{\"axes\": [{\"axis\": 0, \"travel\": [0, 10]}]}") << QStringLiteral("有行程范围但没有步距角");
        QTest::newRow("travel of one") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5, \"travel\": [0]}]}") << QStringLiteral("文件中是含 1 项的数组");
        QTest::newRow("travel null") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5, \"travel\": [null, 5]}]}") << QStringLiteral("文件中是 null");
        QTest::newRow("travel far") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5, \"travel\": [0, 1e12]}]}") << QStringLiteral("行程范围应在");
        // The lower end must be strictly below the upper one, so a range of no length is refused
        // like a reversed one.
        QTest::newRow("travel equal") << withMachinePart("{\"axes\": [{\"axis\": 0, \"unit\": \"mm\", \"stepAngle\": 1.8, \"division\": 8, \"pitch\": 5, \"travel\": [5, 5]}]}") << QStringLiteral("最小值应小于最大值");
    }

    void badMachineRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, says);
        const QString message = refusal(file);
        // Also fails when the file was accepted, since the message is then empty.
        QVERIFY2(message.startsWith(QStringLiteral("工程文件的机床设置（\"machine\"）有误：")), qPrintable(message));
        QVERIFY2(message.contains(says), qPrintable(message));
    }

    void faultsElsewhereComeFirst()
    {
        // A bad row is named before a bad machine part; broken JSON in the
        // machine part is a fault of the JSON.
        QByteArray file = withMachinePart("{\"axes\": [{\"axis\": 9}]}");
        // Relies on the exact text that the writer gives for an empty row list. If that spacing
        // changed, nothing would be replaced, the bad axis would be named instead, and the next
        // check would fail.
        file.replace("\"rows\": []", "\"rows\": [[1]]");
        QVERIFY(refusal(file).startsWith(QStringLiteral("第1行")));
        QVERIFY(refusal(withMachinePart("{\"axes\": [,]}")).contains(QStringLiteral("不是有效的 JSON")));
    }

    void lastMachineKeyCountsAndKeysAnyOrder()
    {
        // The first machine part holds axis 9, which would be refused if it were judged, so the
        // read succeeds only when the later duplicate replaces it before judging. That first part
        // also stands ahead of "format" and "version", which shows that the order of keys is free.
        const QByteArray file = "{\"machine\": {\"axes\": [{\"axis\": 9}]}, \"format\": \"bvx\", \"version\": 1,"
                                " \"columns\": [\"CmdID\", \"ObjectID\", \"CmdCaption\", \"CmdColor\", \"Value\", \"Value2\", \"Value3\"],"
                                " \"rows\": [], \"machine\": {\"axes\": [{\"axis\": 4, \"name\": \"Z\"}]}}";
        const ProjectFile::Project p = ProjectFile::readProject(file);
        QCOMPARE(p.machine.axes[4].name, QStringLiteral("Z"));
    }

    void machineKeptBesideALaterVersionsLargeKey()
    {
        // A later version's key of a great many values is skimmed, not
        // indexed; the machine part beside it is still read, and still judged.
        QByteArray many = "[0";
        many.reserve(3 * 1024 * 1024);
        // Each pass adds two bytes, so the text reaches 3145728 bytes and holds 1572864 zeros.
        while (many.size() < 3 * 1024 * 1024)
            many += ",0";
        many += "]";
        QByteArray file = withMachinePart("{\"axes\": [{\"axis\": 6, \"name\": \"Z\"}]}");
        // Position 1 is just after the opening brace, so the large key comes before the others and
        // the reader must get past it to reach the machine part.
        file.insert(1, "\"later\": " + many + ", ");
        QCOMPARE(ProjectFile::readProject(file).machine.axes[6].name, QStringLiteral("Z"));
        // Turns axis 6 into axis 60 in the same large file, to show that skimming the other key
        // does not skip the checks of this one.
        file.replace("\"axis\": 6", "\"axis\": 60");
        QVERIFY(refusal(file).contains(QStringLiteral("axis 应为0 到 7 之间的整数，文件中是 60")));
    }

    void changingTheMachineIsOneStep()
    {
        ProgramTable table;
        // Inserted into the table before the flow exists, so this row is not a step and the counts
        // below concern the machine alone.
        table.insertRows(0, {row(0, 0, 0, QStringLiteral("任务开始"))});
        EditFlow flow(table);
        QSignalSpy changed(&flow, &EditFlow::historyChanged);
        flow.ChangeMachine(sampleMachine());
        QCOMPARE(changed.count(), 1);
        QVERIFY(table.machine() == sampleMachine());
        flow.ChangeMachine(sampleMachine()); // unchanged: no step
        QCOMPARE(changed.count(), 1);
        // The history holds one step after two calls, since the second call brought an equal
        // machine.
        QCOMPARE(flow.history().doneCount(), std::size_t(1));
        flow.Undo();
        QVERIFY(table.machine().isEmpty());
        // The undo takes back the machine only; the row put in beforehand stays.
        QCOMPARE(table.RecordCount(), 1);
        flow.Redo();
        QVERIFY(table.machine() == sampleMachine());

        // Opening a project takes its machine, in the same step as its rows.
        flow.OpenProject({row(7, 0, 5, QStringLiteral("[延时=5ms]"))}, Machine());
        QVERIFY(table.machine().isEmpty());
        flow.Undo();
        QVERIFY(table.machine() == sampleMachine());
        // The kind is 0 again and not 7, so one undo brought back the rows as well as the machine.
        QCOMPARE(table.row(0).CmdID, 0);

        // A new project describes no machine; undone, the old one is back
        // with its rows. With no rows, clearing the machine is a step still.
        testing::FakeAsker yes;
        flow.setAsker(&yes);
        QVERIFY(flow.NewProject());
        QVERIFY(table.machine().isEmpty());
        QCOMPARE(table.RecordCount(), 0);
        flow.Undo();
        QVERIFY(table.machine() == sampleMachine());
        QCOMPARE(table.RecordCount(), 1);
        // Empties the rows past the flow, which leaves the machine in place. The count is taken
        // afterwards, so the comparison below sees only what NewProject adds.
        table.replaceAll({});
        const std::size_t done = flow.history().doneCount();
        QVERIFY(flow.NewProject());
        QVERIFY(table.machine().isEmpty());
        QCOMPARE(flow.history().doneCount(), done + 1);
        // The asker was declared after the flow and is destroyed before it, so the flow must let
        // go of the pointer first.
        flow.setAsker(nullptr);
    }
};

// Runs with a core application only, so nothing in these tests may create a widget or a pixmap.
QTEST_GUILESS_MAIN(TestMachineFormat)
#include "tst_machineformat.moc"
