#include "editor/ProjectFile.h"
#include "model/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <limits>

Q_DECLARE_METATYPE(QList<ProgramRow>)

namespace {

constexpr qint32 Min = std::numeric_limits<qint32>::min();
constexpr qint32 Max = std::numeric_limits<qint32>::max();

ProgramRow row(qint32 id, qint32 object, const QString &caption, std::optional<qint32> color,
               qint32 v1, qint32 v2, qint32 v3)
{
    ProgramRow r;
    r.CmdID = id;
    r.ObjectID = object;
    r.CmdCaption = caption;
    r.CmdColor = color;
    r.Value = v1;
    r.Value2 = v2;
    r.Value3 = v3;
    return r;
}

const QByteArray kColumns =
    "[\"CmdID\", \"ObjectID\", \"CmdCaption\", \"CmdColor\", \"Value\", \"Value2\", \"Value3\"]";

} // namespace

// The file format on its own: what is written and what a reader accepts.
// Refused files are checked through the open action, where the user sees them.
class TestProjectFormat : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QList<ProgramRow>>("rows");
        QTest::newRow("empty table") << QList<ProgramRow>{};
        QTest::newRow("ends of the 32-bit range in every integer column")
            << QList<ProgramRow>{row(Min, Min, "a", Min, Min, Min, Min),
                                 row(Max, Max, "b", Max, Max, Max, Max),
                                 row(-1, 65535, "c", 0, -1, 0, 1)};
        QTest::newRow("CmdColor absent and present")
            << QList<ProgramRow>{row(0, 0, "x", std::nullopt, 0, 0, 0), row(0, 0, "x", 0, 0, 0, 0),
                                 row(0, 0, "x", std::nullopt, 0, 0, 0)};
        QTest::newRow("Chinese captions")
            << QList<ProgramRow>{row(0, 0, "任务开始", std::nullopt, 0, 0, 0),
                                 row(5, 2, "[第2轴][相对移动调整量=500]", std::nullopt, 500, 0, 0),
                                 row(7, 0, "", std::nullopt, 0, 0, 0)};
        QTest::newRow("quotes, backslashes, line breaks, control characters")
            << QList<ProgramRow>{row(0, 0, "say \"hi\" ] , [", std::nullopt, 0, 0, 0),
                                 row(0, 0, "C:\\prog\\n \\\"", std::nullopt, 0, 0, 0),
                                 row(0, 0, "one\ntwo\r\nthree\rfour", std::nullopt, 0, 0, 0),
                                 row(0, 0, QString("\t\b\f") + QChar(0) + QChar(1) + QChar(0x1F)
                                               + QChar(0x7F) + QChar(0x2028),
                                     std::nullopt, 0, 0, 0)};
        QTest::newRow("surrogate pairs")
            << QList<ProgramRow>{row(0, 0, QString::fromUtf8("𠀀😀[第1轴]"), 3, 0, 0, 0)};
        QList<ProgramRow> large;
        for (int i = 0; i < 100000; ++i)
            large.append(row(i % 29, i % 8, QStringLiteral("[第%1轴][位置=%2]").arg(i % 8).arg(i),
                             std::nullopt, i, -i, i * 7));
        QTest::newRow("100000 rows") << large;
    }
    void roundTrip()
    {
        QFETCH(QList<ProgramRow>, rows);
        const QByteArray bytes = ProjectFile::write(rows);
        QVERIFY(QJsonDocument::fromJson(bytes).isObject());
        QCOMPARE(ProjectFile::read(bytes), rows);
    }

    // One row per line, each line valid JSON on its own (after its comma), so
    // a diff of two programs shows the rows that changed.
    void oneRowPerLine()
    {
        const QList<ProgramRow> rows{row(0, 0, "任务开始", std::nullopt, 0, 0, 0),
                                     row(5, 2, "two\nlines \"q\"", 9, 500, -1, Max)};
        const QList<QByteArray> lines = ProjectFile::write(rows).split('\n');
        QCOMPARE(lines.value(0), QByteArray("{\"format\": \"bvx\", \"version\": 1,"));
        QCOMPARE(lines.value(1), " \"columns\": " + kColumns + ",");
        QCOMPARE(lines.value(2), QByteArray(" \"rows\": ["));
        QCOMPARE(lines.value(3), QByteArray("  [0, 0, \"任务开始\", null, 0, 0, 0],"));
        QCOMPARE(lines.value(4), QByteArray("  [5, 2, \"two\\nlines \\\"q\\\"\", 9, 500, -1, 2147483647]"));
        QCOMPARE(lines.value(5), QByteArray(" ]}"));
        QCOMPARE(lines.size(), 7); // the file ends with a line break
        QCOMPARE(ProjectFile::write({}), "{\"format\": \"bvx\", \"version\": 1,"
                                         "\n \"columns\": " + kColumns + ",\n \"rows\": []}\n");
    }

    void readerAcceptsOtherLayouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray rowText = "[7, 1, \"延时\", null, 1000, 0, 0]";
        QTest::newRow("all on one line")
            << QByteArray("{\"format\":\"bvx\",\"version\":1,\"columns\":" + kColumns + ",\"rows\":["
                          + rowText + "]}");
        QTest::newRow("other key order, tabs and CRLF")
            << QByteArray("{\r\n\t\"rows\" : [\r\n\t\t" + rowText + "\r\n\t],\r\n\t\"columns\":"
                          + kColumns + ",\r\n\t\"version\" : 1, \"format\" : \"bvx\"\r\n}\r\n");
        QTest::newRow("extra top-level keys")
            << QByteArray("{\"format\": \"bvx\", \"version\": 1, \"saved by\": \"后来的版本\", \"grid\": {\"w\": [1]},"
                          "\"columns\": " + kColumns + ", \"rows\": [" + rowText + "], \"z\": null}");
        QTest::newRow("whole numbers written as 1000.0 and 1e3")
            << QByteArray("{\"format\": \"bvx\", \"version\": 1.0, \"columns\": " + kColumns
                          + ", \"rows\": [[7, 1, \"延时\", null, 1e3, 0.0, -0]]}");
        QTest::newRow("UTF-8 byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                          + ", \"rows\": [" + rowText + "]}");
    }
    void readerAcceptsOtherLayouts()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(ProjectFile::read(bytes),
                 (QList<ProgramRow>{row(7, 1, "延时", std::nullopt, 1000, 0, 0)}));
    }

    // Whatever the bytes, reading ends in rows or in an AppError: every cut
    // of a sound file is refused, and so is nesting far beyond any project.
    void brokenBytesAreRefusedCleanly()
    {
        const QByteArray whole = ProjectFile::write(
            {row(0, 0, "任务开始", std::nullopt, 0, 0, 0), row(5, 2, "a\"b\\c\n", 1, 500, -1, Min)});
        const QByteArray body = whole.trimmed();
        for (int length = 0; length < body.size(); ++length) {
            try {
                ProjectFile::read(body.left(length));
                QFAIL(qPrintable(QString("a cut at byte %1 was accepted").arg(length)));
            } catch (const AppError &e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
        QCOMPARE(ProjectFile::read(body).size(), 2);

        QByteArray deep = "{\"format\": \"bvx\", \"version\": 1, \"rows\": ";
        deep += QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
        QVERIFY_THROWS_EXCEPTION(AppError, ProjectFile::read(deep));
    }

    // The integer check itself, at the edges a double-based parser blurs.
    void integerColumnEdges_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("max") << QByteArray("2147483647") << true;
        QTest::newRow("min") << QByteArray("-2147483648") << true;
        QTest::newRow("max + 1") << QByteArray("2147483648") << false;
        QTest::newRow("min - 1") << QByteArray("-2147483649") << false;
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << false;
        QTest::newRow("1e10") << QByteArray("1e10") << false;
        QTest::newRow("1.5") << QByteArray("1.5") << false;
        QTest::newRow("-0.5") << QByteArray("-0.5") << false;
        QTest::newRow("1e-300") << QByteArray("1e-300") << false;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("[1]") << QByteArray("[1]") << false;
    }
    void integerColumnEdges()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, accepted);
        for (int column : {0, 1, 4, 5, 6}) {
            QList<QByteArray> cells{"0", "0", "\"x\"", "null", "0", "0", "0"};
            cells[column] = number;
            const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                + ", \"rows\": [[" + cells.join(", ") + "]]}";
            bool ok = true;
            try {
                const QList<ProgramRow> rows = ProjectFile::read(bytes);
                QCOMPARE(rows.size(), 1);
            } catch (const AppError &e) {
                ok = false;
                QVERIFY2(e.message().contains(QStringLiteral("第1行")), qPrintable(e.message()));
            }
            QVERIFY2(ok == accepted, qPrintable(QString("column %1").arg(column)));
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectFormat)
#include "tst_projectformat.moc"
