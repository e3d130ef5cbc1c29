/*
 * Drives the delay dialog and the task-start dialog and checks the records and texts they give. A
 * record goes in through SetCmd and comes out through GetCmd, while GetName gives the display
 * text. The modal tests register a callback with onNextModal before they call ShowModal, since
 * ShowModal returns only once the dialog has ended; the callback is what ends it. Every test
 * builds its own dialogs, so nothing carries over from one to the next. A slot ending in _data
 * fills the table from which Qt Test runs the slot of the same name once per row.
 */
#include "core/record/AppError.h"
#include "dialogs/flow/Delay.h"
#include "dialogs/flow/Task.h"
#include "support/ModalDriver.h"
#include "widgets/UiFont.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

using testing::onNextModal;

class TestTaskDelay : public QObject
{
    Q_OBJECT

private slots:
    // Reads both dialogs without showing them, so the sizes compared are the ones set during
    // construction.
    void frameAsTheUserSeesIt()
    {
        TDelayFrm d;
        QCOMPARE(d.objectName(), QString("DelayFrm"));
        QCOMPARE(d.windowTitle(), QString::fromUtf8("延时等待"));
        QCOMPARE(d.size(), QSize(306, 268));
        QCOMPARE(d.minimumSize(), d.maximumSize()); // fixed border
        // The hint combines the minimize and the maximize flag, so the negated mask fails if
        // either one is set.
        QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Tahoma where it is installed, and only faces that are, one of them
        // writing Chinese. Windows has its three of its own; Wine, which runs
        // the Windows tests, has none of them.
        const QStringList asked = d.font().families();
        const QStringList installed = QFontDatabase::families();
        QCOMPARE(asked, uiFontFamilies());
#ifndef Q_OS_WIN
        for (const QString &family : asked)
            QVERIFY2(installed.contains(family, Qt::CaseInsensitive), qPrintable(family));
        // Asked only where some Simplified Chinese font is installed; without one no requested
        // family could meet the condition.
        if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const QString &family) {
                return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
            }));
#endif
        // Qt tries the families in list order, so Tahoma has to come first to be the face in use.
        if (installed.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
            QCOMPARE(asked.first(), QString("Tahoma"));
        QCOMPARE(d.font().pointSize(), 8);
        QCOMPARE(d.grp_Var->layout()->itemAt(0)->widget(), d.Btn_OK); // OK on the left
        QCOMPARE(d.grp_Var->layout()->itemAt(1)->widget(), d.btn_NO);
        QCOMPARE(d.Btn_OK->text(), QString::fromUtf8("确定"));
        QCOMPARE(d.btn_NO->text(), QString::fromUtf8("取消"));
        // Enter in the edit reaches OK through the default button, which the "enter" row of the
        // modal test depends on.
        QVERIFY(d.Btn_OK->isDefault());
        QVERIFY(!d.Btn_OK->icon().isNull());
        QVERIFY(!d.btn_NO->icon().isNull());
        QVERIFY(d.grp_Input->title().isEmpty());
        QVERIFY(d.grp_Var->title().isEmpty());
        // Found by object name, so renaming the label shows up here at run time and not when
        // building.
        auto *label = d.findChild<QLabel *>("Label1");
        QVERIFY(label);
        QCOMPARE(label->text(), QString::fromUtf8("延时时间(ms)"));
        QCOMPARE(label->buddy(), d.edt_Value);
        QCOMPARE(d.mmo_Description->toPlainText(), QString::fromUtf8("延迟指定的时间后执行本任务下一条指令"));
        QVERIFY(!d.mmo_Description->isReadOnly());

        TTaskFrm t;
        QCOMPARE(t.objectName(), QString("TaskFrm"));
        QCOMPARE(t.windowTitle(), QString::fromUtf8("任务开始"));
        QCOMPARE(t.size(), QSize(306, 247));
        // toPlainText reports hard line breaks and not soft wrapping, so the break before the last
        // character belongs to the text itself.
        QCOMPARE(t.mmo_Description->toPlainText(),
                 QString::fromUtf8("新任务开始，多任务的各个任务为并行执\n行"));
    }

    // The fields set here hold other values beforehand, so the zeros at the end show that GetCmd
    // overwrote them: 9, 4 and 77 all become 0.
    void taskStartIsAlwaysTheSameMarker()
    {
        TTaskFrm t;
        TRunCmd cmd;
        cmd.CmdID = 9;
        cmd.CmdObject = 4;
        cmd.CmdValue = cmd.CmdValue2 = cmd.CmdValue3 = 77;
        t.SetCmd(cmd);
        t.GetCmd(cmd);
        // The extra parentheses keep the commas inside the braces from being read as macro
        // argument separators.
        QCOMPARE(cmd, (TRunCmd{0, 0, 0, 0, 0, QString()}));
        QCOMPARE(t.GetName(), QString::fromUtf8("任务开始"));
    }

    // The record gets the converted number while the name repeats the text as typed: "$10" stores
    // 1 * 16 + 0 = 16 but is still named $10.
    void delayTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("initial") << "1000" << 1000 << QString::fromUtf8("[延时=1000ms]");
        QTest::newRow("zero") << "0" << 0 << QString::fromUtf8("[延时=0ms]");
        QTest::newRow("negative") << "-5" << -5 << QString::fromUtf8("[延时=-5ms]");
        QTest::newRow("leading space kept") << " 250" << 250 << QString::fromUtf8("[延时= 250ms]");
        QTest::newRow("hex as typed") << "$10" << 16 << QString::fromUtf8("[延时=$10ms]");
    }
    void delayTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, name);
        TDelayFrm d;
        // The "initial" row leaves the edit alone, so it checks the dialog's own starting text
        // instead of one typed by the test.
        if (text != "1000")
            d.edt_Value->setText(text);
        TRunCmd cmd;
        // Leftovers that GetCmd has to clear: a delay uses only CmdValue, and the object and the
        // other two values must come out as 0.
        cmd.CmdValue2 = cmd.CmdValue3 = 5;
        cmd.CmdObject = 3;
        d.GetCmd(cmd);
        QCOMPARE(cmd.CmdID, quint16(7));
        QCOMPARE(cmd.CmdObject, quint16(0));
        QCOMPARE(cmd.CmdValue, value);
        QCOMPARE(cmd.CmdValue2, 0);
        QCOMPARE(cmd.CmdValue3, 0);
        QCOMPARE(d.GetName(), name);
    }

    // 2147483648 is one more than the largest signed 32-bit number, so it has to be refused and
    // not wrapped to a negative delay.
    void delayRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("beyond 32 bits") << "2147483648";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("empty") << "";
    }
    void delayRejects()
    {
        QFETCH(QString, text);
        TDelayFrm d;
        d.edt_Value->setText(text);
        TRunCmd cmd;
        QVERIFY_THROWS_EXCEPTION(AppError, d.GetCmd(cmd));
        QCOMPARE(d.edt_Value->text(), text); // kept for the next use
    }

    void setCmdShowsCanonicalDecimal()
    {
        TDelayFrm d;
        TRunCmd cmd;
        cmd.CmdValue = -1;
        d.SetCmd(cmd);
        QCOMPARE(d.edt_Value->text(), QString("-1"));
        // The smallest 32-bit value is written as a subtraction because the literal 2147483648
        // does not fit an int.
        cmd.CmdValue = -2147483647 - 1;
        d.SetCmd(cmd);
        QCOMPARE(d.edt_Value->text(), QString("-2147483648"));
    }

    void focusStartsInTheInputAndTabGoesOnToTheButtons()
    {
        TDelayFrm d;
        QStringList order;
        onNextModal([&](QWidget *) {
            QWidget *w = QApplication::focusWidget();
            // Each name is noted before Tab is pressed, so the place the fourth Tab leads to is
            // not recorded. If focus is lost the loop stops early and the shorter list fails the
            // comparison.
            for (int i = 0; i < 4 && w; ++i) {
                order << w->objectName();
                QTest::keyClick(w, Qt::Key_Tab);
                w = QApplication::focusWidget();
            }
            d.reject();
        });
        d.ShowModal();
        QCOMPARE(order, QStringList({"edt_Value", "mmo_Description", "Btn_OK", "btn_NO"}));

        // Without inputs the dialog starts on OK, so Enter confirms at once.
        TTaskFrm t;
        // Compared only after ShowModal returns, because a failing QCOMPARE would return from the
        // callback alone.
        QString focused;
        onNextModal([&](QWidget *) {
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(t.ShowModal());
        QCOMPARE(focused, QString("Btn_OK"));
    }

    void modalRunEndsInOkOnlyThroughOk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK button") << "ok" << true;
        QTest::newRow("Enter in the edit") << "enter" << true;
        QTest::newRow("Cancel button") << "cancel" << false;
        // A focused Cancel takes Enter for itself, although OK is the default button.
        QTest::newRow("Enter on a focused Cancel") << "enter on cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("close box") << "close" << false;
    }
    void modalRunEndsInOkOnlyThroughOk()
    {
        QFETCH(QString, how);
        QFETCH(bool, ok);
        TDelayFrm d;
        onNextModal([&](QWidget *w) {
            QCOMPARE(w, &d);
            if (how == "ok")
                d.Btn_OK->click();
            else if (how == "cancel")
                d.btn_NO->click();
            else if (how == "enter") {
                // Focus is set first because it decides which button Enter presses.
                d.edt_Value->setFocus();
                QTest::keyClick(d.edt_Value, Qt::Key_Return);
            } else if (how == "enter on cancel") {
                d.btn_NO->setFocus();
                QTest::keyClick(d.btn_NO, Qt::Key_Return);
            } else if (how == "esc")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(d.ShowModal(), ok);
        // However the run ends, the dialog is hidden while the object lives on.
        QVERIFY(!d.isVisible());
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
QTEST_MAIN(TestTaskDelay)
#include "tst_taskdelay.moc"
