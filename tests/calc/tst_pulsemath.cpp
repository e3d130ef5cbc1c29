/*
 * Checks the parts of the calculator that need no window: parsing text into an extended-precision
 * number, rounding it to a 64-bit count, limiting that count to 32 bits, and reading and updating
 * one section of an ini file. Each stage is called directly, so a failure points to the stage and
 * not to the form. The ini tests compare whole byte arrays, which exposes a change to a foreign
 * line, a line end or the encoding.
 */
#include "core/files/CalcStore.h"
#include "core/files/IniFile.h"
#include "core/pulses/PulseMath.h"
#include "core/record/AppError.h"
#include "support/FileBytes.h"

#include <QtTest>
#include <cmath>

// Needed because Extended is used as the type of a QTest column further down.
Q_DECLARE_METATYPE(Extended)

namespace {
// TEXT as UTF-16 bytes without a byte-order mark.
QByteArray utf16(const char16_t *text, bool bigEndian)
{
    QByteArray out;
    for (const char16_t *c = text; *c; ++c) {
        const char high = char(*c >> 8), low = char(*c & 0xFF);
        // The length 1 is passed explicitly because a single char has no terminator, and because
        // the zero half of an ASCII unit has to be kept as a byte.
        out += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return out;
}
} // namespace

class TestPulseMath : public QObject
{
    Q_OBJECT

private slots:
    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        // The decimal separator is handed to the parser with each row, so the results do not
        // depend on the system's locale.
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value"); // compared where ok

        QTest::newRow("integer") << "12" << "." << true << 12.0;
        QTest::newRow("fraction") << "1.8" << "." << true << 1.8;
        QTest::newRow("signs") << "-2.5" << "." << true << -2.5;
        QTest::newRow("plus") << "+0.9" << "." << true << 0.9;
        QTest::newRow("blanks around") << "  45  " << "." << true << 45.0;
        QTest::newRow("no integer digits") << ".5" << "." << true << 0.5;
        QTest::newRow("no fraction digits") << "5." << "." << true << 5.0;
        QTest::newRow("exponent") << "1.5e3" << "." << true << 1500.0;
        QTest::newRow("negative exponent") << "25E-1" << "." << true << 2.5;
        // 1e4000 lies beyond the double limit of about 1.8e308 but within the extended one of
        // about 1.2e4932. The column cannot hold it, so HUGE_VAL marks the row for a separate
        // check.
        QTest::newRow("beyond double, inside extended") << "1e4000" << "." << true << HUGE_VAL;
        QTest::newRow("locale comma") << "2,5" << "," << true << 2.5;

        QTest::newRow("comma where point") << "2,5" << "." << false << 0.0;
        QTest::newRow("point where comma") << "2.5" << "," << false << 0.0;
        QTest::newRow("empty") << "" << "." << false << 0.0;
        QTest::newRow("blanks only") << "   " << "." << false << 0.0;
        QTest::newRow("letters") << "abc" << "." << false << 0.0;
        QTest::newRow("trailing letter") << "1.8x" << "." << false << 0.0;
        QTest::newRow("lone sign") << "-" << "." << false << 0.0;
        QTest::newRow("lone point") << "." << "." << false << 0.0;
        QTest::newRow("empty exponent") << "1e" << "." << false << 0.0;
        QTest::newRow("blank inside") << "1 000" << "." << false << 0.0;
        QTest::newRow("grouping") << "1,000.5" << "." << false << 0.0;
        // The C library's strtold accepts hexadecimal floats, inf, nan and a leading tab, so these
        // rows would fail if the text were simply passed on to it.
        QTest::newRow("hex float") << "0x1p3" << "." << false << 0.0;
        QTest::newRow("inf") << "inf" << "." << false << 0.0;
        QTest::newRow("nan") << "nan" << "." << false << 0.0;
        QTest::newRow("tab is no blank") << "\t1" << "." << false << 0.0;
        QTest::newRow("beyond extended") << "1e5000" << "." << false << 0.0;
        // Unicode classes this character as a digit, and QChar::isDigit() agrees; only ASCII
        // digits may count here.
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << "." << false << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, point);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // A marker that no row yields, so a failed parse that still writes to its output is
        // noticed.
        Extended read = -7;
        QCOMPARE(TryTextToExtended(text, point, read), ok);
        // The infinite marker is tested first because the number read is finite and has no double
        // to compare with. The other rows are narrowed to double, which is precise enough here;
        // the next test checks the last bits.
        if (!ok)
            QCOMPARE(read, Extended(-7)); // untouched
        else if (std::isinf(value))
            QVERIFY(std::isfinite(read) && read > 1e3999L);
        else
            QCOMPARE(double(read), value);
    }

    void textIsRoundedToTheFullSignificand()
    {
        // 1 + 1e-19 is 1 + 2^-63 in a 64-bit significand, plain 1 in a double.
        Extended v = 0;
        // The last place after 1 is 2^-63, about 1.08e-19. The added 1e-19 is 0.92 of that and
        // rounds up to one whole unit, while a double's last place, 2^-52, is far too coarse to
        // show it.
        QVERIFY(TryTextToExtended("1.0000000000000000001", ".", v));
        QCOMPARE(v - 1, std::ldexp(1.0L, -63));
        // 0.1 correctly rounded: 0xCCCCCCCCCCCCCCCD * 2^-67, not the double 0.1 widened.
        QVERIFY(TryTextToExtended("0.1", ".", v));
        // Scaling by a power of two is exact, so it turns the significand into an integer that can
        // be compared bit for bit.
        QCOMPARE(std::ldexp(v, 67), Extended(0xCCCCCCCCCCCCCCCDull));
        // And the processor computes in that significand too.
        volatile Extended one = 1, tiny = std::ldexp(1.0L, -63);
        QCOMPARE((one + tiny) - one, std::ldexp(1.0L, -63));
    }

    void errorTextNamesTheTextAsTyped()
    {
        try {
            // Unlike TryTextToExtended(), this function reports bad text by throwing. The leading
            // blank must appear in the message even though parsing allows blanks around a number.
            StrToExtended(" 1,5x");
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QString("' 1,5x' is not a valid floating point value"));
        }
    }

    void roundingHalvesToEven_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<qint64>("n");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("below half") << 4.444 << qint64(4);
        QTest::newRow("above half") << -3.51 << qint64(-4);
        // The lowest qint64 is a power of two and therefore exact in a double. Its positive
        // counterpart, 2^63, is already out of range and belongs to the next table.
        QTest::newRow("-2^63") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
    }
    void roundingHalvesToEven()
    {
        QFETCH(double, p);
        QFETCH(qint64, n);
        QCOMPARE(roundHalfEven(p), n);
    }

    void roundingBeyond64Bits_data()
    {
        QTest::addColumn<Extended>("p");
        QTest::newRow("2^63") << std::ldexp(1.0L, 63);
        // 2^63 + 1 needs all 64 bits of the significand. In a double it would collapse to 2^63,
        // and the negative value would wrongly be in range.
        QTest::newRow("-2^63 - 1") << -std::ldexp(1.0L, 63) - 1;
        QTest::newRow("1e30") << Extended(1e30L);
    }
    void roundingBeyond64Bits()
    {
        QFETCH(Extended, p);
        try {
            roundHalfEven(p);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QString("Invalid floating point operation"));
        }
        // The largest accepted value, one below the first failing row; it too is exact only with a
        // 64-bit significand.
        QCOMPARE(roundHalfEven(std::ldexp(1.0L, 63) - 1), std::numeric_limits<qint64>::max());
    }

    void countMustFitAnEdit()
    {
        QCOMPARE(countForEdit(2147483647), 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot
        // be spelled as a negated int literal.
        QCOMPARE(countForEdit(-2147483648LL), qint32(-2147483647 - 1));
        // The first count beyond each limit; the message has to quote it in full.
        for (qint64 count : {2147483648LL, -2147483649LL}) {
            try {
                countForEdit(count);
                QFAIL("no error");
            } catch (const AppError &e) {
                QCOMPARE(e.message(),
                         QString::fromUtf8("计算结果 %1 超出了 -2147483648 … 2147483647 的范围，不能填入")
                             .arg(count));
            }
        }
    }

    void storedCheckStates()
    {
        // Case and surrounding blanks do not matter. Other texts give an empty optional, which
        // differs from false: the caller can leave the button as it is.
        QCOMPARE(calcstore::checkStateFromText("True"), std::optional<bool>(true));
        QCOMPARE(calcstore::checkStateFromText(" false "), std::optional<bool>(false));
        QCOMPARE(calcstore::checkStateFromText("1"), std::optional<bool>());
        QCOMPARE(calcstore::checkStateFromText("Yes"), std::optional<bool>());
        QCOMPARE(calcstore::checkStateFromText(""), std::optional<bool>());
        QStringList keys;
        for (const auto &p : calcstore::storedProperties())
            keys << p.key();
        // The order matters: the circle state comes before the line state, so a checked line
        // button wins, and missing keys are appended to the file in this order.
        QCOMPARE(keys, QStringList({"rb_Circle.Checked", "rb_Line.Checked", "edt_Div.Text",
                                    "edt_Pitch.Text", "edt_Calc.Text"}));
    }

    void iniUpdate_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray five = "A=1\nb=2\n";

        // A new file gets the platform's line ends, any other keeps its own.
        QTest::newRow("new file") << QByteArray()
                                  << testing::withLineEnds("[S]\nA=1\nb=2\n", testing::platformLineEnd());
        // The old last line gets a line break first; otherwise the new section header would be
        // glued to x=1.
        QTest::newRow("section added after others, last line without break")
            << QByteArray("; mine\n[Other]\nx=1") << QByteArray("; mine\n[Other]\nx=1\n[S]\n" + five);
        // What stands up to the equals sign is kept and what follows is replaced, so "B = old"
        // becomes "B =2" without the blank after the sign.
        QTest::newRow("updated in place, any case, others untouched")
            << QByteArray("[Other]\na=9\n[s]\n; note\nB = old\nkeep=me\na=old\n\n[Next]\nA=7\n")
            << QByteArray("[Other]\na=9\n[s]\n; note\nB =2\nkeep=me\na=1\n\n[Next]\nA=7\n");
        QTest::newRow("missing key appended after the last key, before blank and comment")
            << QByteArray("[S]\nb=old\n\n; about Next\n[Next]\n")
            << QByteArray("[S]\nb=2\nA=1\n\n; about Next\n[Next]\n");
        QTest::newRow("empty section")
            << QByteArray("[S]\n[Next]\n") << QByteArray("[S]\nA=1\nb=2\n[Next]\n");
        QTest::newRow("CRLF and byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[S]\r\nz=0\r\n") << QByteArray("\xEF\xBB\xBF[S]\r\nz=0\r\nA=1\r\nb=2\r\n");
        // Only the first [S] and the first copy of a key in it are used. The b of the second
        // section does not count, so b is added to the first one.
        QTest::newRow("first of two sections, second copy of a key left")
            << QByteArray("[S]\nA=x\nA=y\n[S]\nb=z\n") << QByteArray("[S]\nA=1\nA=y\nb=2\n[S]\nb=z\n");
        QTest::newRow("commented key is no key")
            << QByteArray("[S]\nb=0\n;A=x\n") << QByteArray("[S]\nb=2\nA=1\n;A=x\n");
        QTest::newRow("name and blanks before '=' kept, unchanged line untouched")
            << QByteArray("[S]\n  a  =\told\nB =2\n") << QByteArray("[S]\n  a  =1\nB =2\n");
        // "k=a\rA=x" is one line with the key k, so its A is not found and A=1 is appended. The
        // line of b is replaced as a whole, including the part after its CR.
        QTest::newRow("lone CR is no line break, in others' lines or ours")
            << QByteArray("[S]\nk=a\rA=x\nb=3\rA=0\n") << QByteArray("[S]\nk=a\rA=x\nb=2\nA=1\n");
        QTest::newRow("UTF-16LE without a mark") << utf16(u"[S]\r\nA=0\r\n", false)
                                                 << utf16(u"[S]\r\nA=1\r\nb=2\r\n", false);
        QTest::newRow("UTF-16BE without a mark, Chinese kept") << utf16(u"[S]\n一=二\n", true)
                                                               << utf16(u"[S]\n一=二\nA=1\nb=2\n", true);
        // Kept as an array because a QByteArray made from a plain pointer would end at the first
        // NUL; sizeof counts the terminator, hence the - 1.
        static const char noText[] = "[S]\nA=0\0\0\n";
        QTest::newRow("NUL bytes that make no UTF-16: left alone")
            << QByteArray(noText, sizeof noText - 1) << QByteArray(noText, sizeof noText - 1);
        static const char strayNul[] = "[S]\nA=0\n; a NUL \0 in a comment\n";
        QTest::newRow("a stray NUL in 8-bit text: left alone")
            << QByteArray(strayNul, sizeof strayNul - 1) << QByteArray(strayNul, sizeof strayNul - 1);
        // The NULs stand at offsets 7, 8 and 10. ASCII text in UTF-16 has them on one side only,
        // at odd offsets in little-endian and at even ones in big-endian.
        static const char bothSides[] = "[S]\nA=0\0\0\n\0";
        QTest::newRow("NULs on both sides: left alone")
            << QByteArray(bothSides, sizeof bothSides - 1) << QByteArray(bothSides, sizeof bothSides - 1);
    }
    void iniUpdate()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(ini::updateSection(before, "S", {{"A", "1"}, {"b", "2"}}), after);
    }

    // What the calculator does at every exit: write back what it read. Not a
    // byte of the file changes.
    void iniWritesBackWhatItReadUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Reading must keep the blanks and the tab after the equals sign; a trimmed value would
        // differ and cause the line to be rewritten.
        QTest::newRow("blanks around '='") << QByteArray("[S]\nA = 1\r\nb =\t x \n");
        // The value of b is a single CR. A newly written value would have it replaced by a blank,
        // so an unchanged value must leave its line alone.
        QTest::newRow("lone CR in a value") << QByteArray("[S]\nA=1\r2\nb=\r\r\n");
        QTest::newRow("UTF-16LE without a mark") << utf16(u"[S]\nA= 毫米\nb=2", false);
        QTest::newRow("UTF-16LE with its mark") << QByteArray("\xFF\xFE") + utf16(u"[S]\nA=1\nb=2\n", false);
    }
    void iniWritesBackWhatItReadUnchanged()
    {
        QFETCH(QByteArray, content);
        const auto read = ini::readSection(content, "S");
        QCOMPARE(read.size(), 2);
        // readSection() returns its keys in lower case, so the value of A is fetched as "a".
        QCOMPARE(ini::updateSection(content, "S", {{"A", read.value("a")}, {"b", read.value("b")}}), content);
    }

    void iniValuesStandAsWritten()
    {
        const QByteArray text = ini::updateSection({}, "S", {{"k", QString::fromUtf8(" 1,5 毫米")},
                                                             {"two", "a\nb"}});
        const QByteArray eol = testing::platformLineEnd();
        QCOMPARE(text, testing::withLineEnds("[S]\nk= 1,5 毫米\ntwo=a b\n", eol));
        // A CR inside a line may stay, but CR LF becomes one blank, and so does a CR at the end,
        // which would otherwise merge with the line break. A NUL is replaced too, since a file
        // containing one may no longer be taken for 8-bit text.
        QCOMPARE(ini::updateSection({}, "S", {{"cr", "a\rb\r\nc\r"}, {"nul", QString(QChar(0))}}),
                 testing::withLineEnds("[S]\ncr=a\rb c \nnul= \n", eol));
        // The section name is matched in any case, and reading stops at [T], so its k does not
        // replace the first one.
        const auto read = ini::readSection(text + "[T]\nk=other\n", "s");
        QCOMPARE(read.value("k"), QString::fromUtf8(" 1,5 毫米"));
        QCOMPARE(read.value("two"), QString("a b"));
        QCOMPARE(read.size(), 2);
        // The first copy of a key counts when reading, just as it is the first copy that an update
        // changes.
        QCOMPARE(ini::readSection("[S]\r\nK=first\r\nk=second\r\n", "S").value("k"), QString("first"));
        QVERIFY(ini::readSection("[T]\nk=1\n", "S").isEmpty());
    }
};

// No application object is created, because nothing here uses widgets or an event loop.
QTEST_APPLESS_MAIN(TestPulseMath)
#include "tst_pulsemath.moc"
