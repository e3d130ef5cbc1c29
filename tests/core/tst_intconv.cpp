/*
 * Checks how StrToInt turns text into a 32-bit int and which text it refuses. Qt Test calls
 * accepts and rejects once for each row added by the function of the same name ending in _data, so
 * a new case is one more row. Refusals arrive as an AppError, whose wording is also checked
 * directly through invalidIntegerMessage.
 */
#include "core/record/AppError.h"
#include "core/record/IntConv.h"

#include <QtTest>

class TestIntConv : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("one leading space") << " 12" << 12;
        QTest::newRow("many leading spaces") << "   12" << 12;
        QTest::newRow("plus") << "+12" << 12;
        QTest::newRow("leading zeros") << "0012" << 12;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus zero") << "-0" << 0;
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("x hex") << "x1F" << 31;
        QTest::newRow("X hex") << "X1f" << 31;
        QTest::newRow("0x hex") << "0x1f" << 31;
        QTest::newRow("0X hex") << "0X1F" << 31;
        QTest::newRow("negated hex") << "-$10" << -16;
        QTest::newRow("all ones is -1") << "$FFFFFFFF" << -1;
        // Hex digits give the 32-bit pattern and the minus is applied afterwards: $FFFFFFFF is -1,
        // so its negation is 1.
        QTest::newRow("negated all ones") << "-$FFFFFFFF" << 1;
        QTest::newRow("hex sign bit") << "$80000000" << int(0x80000000u);
        QTest::newRow("hex leading zeros") << "$0000000000FF" << 255;
        QTest::newRow("max") << "2147483647" << 2147483647;
        // 2147483648 does not fit an int, so the lowest value is written as -2147483647 - 1.
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("space then sign") << " -7" << -7;
    }
    void accepts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(StrToInt(text), value);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "   ";
        QTest::newRow("trailing space") << "12 ";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("lone plus") << "+";
        QTest::newRow("lone dollar") << "$";
        QTest::newRow("lone 0x") << "0x";
        // This value needs 33 bits. The longer $0000000000FF is accepted above because the value
        // counts, not the number of digits.
        QTest::newRow("hex beyond 32 bits") << "$100000000";
        QTest::newRow("max + 1") << "2147483648";
        QTest::newRow("min - 1") << "-2147483649";
        QTest::newRow("grouping") << "1,000";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("digits then letter") << "12a";
        // Plain spaces may lead, but a tab or a no-break space may not.
        QTest::newRow("leading tab") << "\t12";
        QTest::newRow("no-break space") << QString(QChar(0x00A0)) + "12";
        QTest::newRow("sign after space after sign") << "- 5";
        QTest::newRow("double sign") << "--5";
        QTest::newRow("full-width digits") << QString::fromUtf8("１２");
        QTest::newRow("hex digit beyond f") << "$1G";
        QTest::newRow("very long decimal") << QString(40, QLatin1Char('9'));
    }
    void rejects()
    {
        QFETCH(QString, text);
        // QFAIL leaves the slot when StrToInt returns normally; an exception of another type would
        // not be caught here.
        try {
            StrToInt(text);
            QFAIL("accepted");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), "''" + text + "'' is not a valid integer value");
        }
    }

    void messageKeepsPercentSigns()
    {
        // The text must go in literally: a later arg() call on the message would replace its %1.
        QCOMPARE(invalidIntegerMessage("%1 %s"), QString("''%1 %s'' is not a valid integer value"));
    }
};

QTEST_APPLESS_MAIN(TestIntConv)
#include "tst_intconv.moc"
