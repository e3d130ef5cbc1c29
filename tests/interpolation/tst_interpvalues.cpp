// What the parameter, move and wait dialogs write for the values a user
// chooses and types, what they refuse, and what an edited row gets back.

#include "support/DialogFixture.h"

#include "core/record/AppError.h"
#include "core/record/Kinds.h"

#include <climits>

using namespace testing;

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }
} // namespace

class TestInterpValues : public QObject
{
    Q_OBJECT

private slots:
    // The user picks a group and types the values; descriptions keep the
    // texts as typed while the record holds the numbers.
    void typedValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<TRunCmd>("expected");
        QTest::addColumn<QString>("name");

        QTest::newRow("last linear parameter group") << 17 << 7 << QStringList{"0", "0", "0"}
            << record(17, 7, 0, 0, 0) << u("[第7组直线插补][加速度=0][减速度=0][最大速度=0]");
        QTest::newRow("last circular parameter group") << 21 << 7 << QStringList{"1", "2", "3"}
            << record(21, 7, 1, 2, 3) << u("[第7组圆弧插补][加速度=1][减速度=2][最大速度=3]");
        QTest::newRow("negative, sign, zeros, hex") << 17 << 0 << QStringList{"-500", "+0012", "$10"}
            << record(17, 0, -500, 12, 16) << u("[第0组直线插补][加速度=-500][减速度=+0012][最大速度=$10]");
        QTest::newRow("relative line on group 2") << 19 << 2 << QStringList{"-1000", "2500"}
            << record(19, 2, -1000, 2500, 0) << u("[第2组直线插补][相对移动][插补轴0=-1000][插补轴1=2500]");
        QTest::newRow("absolute line, last group") << 20 << 3 << QStringList{" 5", "0x1f"}
            << record(20, 3, 5, 31, 0) << u("[第3组直线插补][绝对移动][插补轴0= 5][插补轴1=0x1f]");
        QTest::newRow("zero move on both axes") << 19 << 0 << QStringList{"0", "0"}
            << record(19, 0, 0, 0, 0) << u("[第0组直线插补][相对移动][插补轴0=0][插补轴1=0]");
        QTest::newRow("ccw absolute arc, major") << 26 << 3 << QStringList{"1000", "0", "-500"}
            << record(26, 3, 1000, 0, -500) << u("[第3组圆弧插补][逆时针绝对][插补轴0=1000][插补轴1=0][半径=-500]");
        QTest::newRow("cw relative arc, radius 0") << 23 << 7 << QStringList{"100", "-100", "0"}
            << record(23, 7, 100, -100, 0) << u("[第7组圆弧插补][顺时针相对][插补轴0=100][插补轴1=-100][半径=0]");
        QTest::newRow("cw absolute arc") << 24 << 3 << QStringList{"-2147483648", "2147483647", "$FFFFFFFF"}
            << record(24, 3, INT_MIN, INT_MAX, -1)
            << u("[第3组圆弧插补][顺时针绝对][插补轴0=-2147483648][插补轴1=2147483647][半径=$FFFFFFFF]");
        QTest::newRow("ccw relative arc, last group") << 25 << 7 << QStringList{"1", "2", "3"}
            << record(25, 7, 1, 2, 3) << u("[第7组圆弧插补][逆时针相对][插补轴0=1][插补轴1=2][半径=3]");
        QTest::newRow("linear wait, last group") << 27 << 3 << QStringList()
            << record(27, 3, 0, 0, 0) << u("[等待第3组直线插补结束]");
        QTest::newRow("circular wait, last group") << 28 << 3 << QStringList()
            << record(28, 3, 0, 0, 0) << u("[等待第3组圆弧插补结束]");
        QTest::newRow("circular wait, group 1") << 28 << 1 << QStringList()
            << record(28, 1, 0, 0, 0) << u("[等待第1组圆弧插补结束]");
    }
    void typedValues()
    {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(QStringList, texts);
        QFETCH(TRunCmd, expected);
        QFETCH(QString, name);
        auto d = makeDialog(kind);
        groupList(d.get())->setCurrentIndex(group);
        QVERIFY(typeValues(d.get(), texts));
        TRunCmd cmd;
        d->GetCmd(cmd);
        QCOMPARE(cmd, expected);
        QCOMPARE(d->GetName(), name);
    }

    // A text the integer conversion refuses: the first bad edit is named and
    // every text stays in the dialog for its next showing.
    void refusedTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty maximum speed") << 17 << QStringList{"100", "200", ""}
                                             << "'''' is not a valid integer value";
        QTest::newRow("first of two bad") << 21 << QStringList{"1", "1.5", "abc"}
                                          << "''1.5'' is not a valid integer value";
        QTest::newRow("trailing blank on axis 1") << 19 << QStringList{"0", "12 "}
                                                  << "''12 '' is not a valid integer value";
        QTest::newRow("grouped digits") << 20 << QStringList{"1,000", "x"}
                                        << "''1,000'' is not a valid integer value";
        QTest::newRow("radius out of range") << 26 << QStringList{"0", "0", "2147483648"}
                                             << "''2147483648'' is not a valid integer value";
        QTest::newRow("radius in letters") << 23 << QStringList{"5", "-5", "r"}
                                           << "''r'' is not a valid integer value";
    }
    void refusedTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        auto d = makeDialog(kind);
        QVERIFY(typeValues(d.get(), texts));
        TRunCmd cmd;
        try {
            d->GetCmd(cmd);
            QFAIL("GetCmd accepted a text that is not an integer");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(child<QLineEdit>(d.get(), ValueEdits[i])->text(), texts[i]);
    }

    // Editing a row: SetCmd loads it, the user presses OK (or changes a
    // value), and GetCmd writes into the row's own record. The linear moves
    // have no third value and leave the stored one alone.
    void editedRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TRunCmd>("row");
        QTest::addColumn<QString>("retype");  // new text for edt_Value, empty: OK at once
        QTest::addColumn<TRunCmd>("expected");
        QTest::addColumn<QString>("name");
        const QString c = "row text";
        QTest::newRow("parameters") << 17 << record(17, 5, 100, -200, 300, c) << QString()
            << record(17, 5, 100, -200, 300, c) << u("[第5组直线插补][加速度=100][减速度=-200][最大速度=300]");
        QTest::newRow("parameters, canonical after +0012") << 21 << record(21, 0, 12, 0, 0, c) << QString()
            << record(21, 0, 12, 0, 0, c) << u("[第0组圆弧插补][加速度=12][减速度=0][最大速度=0]");
        QTest::newRow("relative line keeps Value3") << 19 << record(19, 1, -7, 8, 1234, c) << QString()
            << record(19, 1, -7, 8, 1234, c) << u("[第1组直线插补][相对移动][插补轴0=-7][插补轴1=8]");
        QTest::newRow("relative line retyped keeps Value3") << 19 << record(19, 1, -7, 8, 1234, c) << "55"
            << record(19, 1, 55, 8, 1234, c) << u("[第1组直线插补][相对移动][插补轴0=55][插补轴1=8]");
        QTest::newRow("absolute line keeps Value3") << 20 << record(20, 3, INT_MIN, INT_MAX, -9, c) << "0"
            << record(20, 3, 0, INT_MAX, -9, c) << u("[第3组直线插补][绝对移动][插补轴0=0][插补轴1=2147483647]");
        QTest::newRow("cw absolute arc") << 24 << record(24, 2, 1, 2, -3, c) << QString()
            << record(24, 2, 1, 2, -3, c) << u("[第2组圆弧插补][顺时针绝对][插补轴0=1][插补轴1=2][半径=-3]");
        QTest::newRow("ccw relative arc retyped") << 25 << record(25, 6, 1, 2, -3, c) << "-1"
            << record(25, 6, -1, 2, -3, c) << u("[第6组圆弧插补][逆时针相对][插补轴0=-1][插补轴1=2][半径=-3]");
        QTest::newRow("wait clears stray values") << 27 << record(27, 2, 5, 6, 7, c) << QString()
            << record(27, 2, 0, 0, 0, c) << u("[等待第2组直线插补结束]");
    }
    void editedRow()
    {
        QFETCH(int, kind);
        QFETCH(TRunCmd, row);
        QFETCH(QString, retype);
        QFETCH(TRunCmd, expected);
        QFETCH(QString, name);
        auto d = makeDialog(kind);
        // Whatever the last use left behind.
        groupList(d.get())->setCurrentIndex(1);
        typeValues(d.get(), {"+0012"}); // the wait has no edit
        d->SetCmd(row);
        if (!retype.isEmpty())
            QVERIFY(typeValues(d.get(), {retype}));
        TRunCmd cmd = row;
        d->GetCmd(cmd);
        QCOMPARE(cmd, expected);
        QCOMPARE(d->GetName(), name);
    }

    // The four arc dialogs live side by side for the whole run; what one of
    // them was given must not show up in another.
    void arcsKeepTheirOwnState()
    {
        const int arcs[] = {CircleCWRel, CircleCWAbs, CircleCCWRel, CircleCCWAbs};
        std::unique_ptr<TCmdFrm> dialogs[4];
        for (int i = 0; i < 4; ++i)
            dialogs[i] = makeDialog(arcs[i]);
        for (int i = 0; i < 4; ++i)
            dialogs[i]->SetCmd(record(arcs[i], i, 10 * (i + 1), 20 * (i + 1), -(i + 1)));
        // A linear move alive at the same time does not disturb them either.
        auto line = makeDialog(LineRel);
        line->SetCmd(record(LineRel, 3, 999, 999, 999));
        for (int i = 0; i < 4; ++i) {
            TRunCmd cmd;
            dialogs[i]->GetCmd(cmd);
            QCOMPARE(cmd, record(arcs[i], i, 10 * (i + 1), 20 * (i + 1), -(i + 1)));
        }
        auto fresh = makeDialog(CircleCCWRel);
        QCOMPARE(fresh->GetName(), u("[第0组圆弧插补][逆时针相对][插补轴0=0][插补轴1=0][半径=0]"));
    }
};

QTEST_MAIN(TestInterpValues)
#include "tst_interpvalues.moc"
