/*
 * Checks that a function queued with answerNextMessageBox() is handed the next box once it is
 * visible and modal. It returns true when it has dealt with the box, or false to pass it to the
 * next function waiting. Queueing comes first, because askOkCancel() and showMessageBox() return
 * only after the box has closed.
 */
#include "widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

// The message-box module answers a box for a test the moment it is up.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void answerGetsTheBoxWhileItIsUp_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("okIsDefault");
        QTest::addColumn<bool>("result");
        // The button pressed is never the default one, so the result can only come from the press.
        QTest::newRow("OK") << int(QMessageBox::Ok) << false << true;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << true << false;
    }
    void answerGetsTheBoxWhileItIsUp()
    {
        QFETCH(int, pressed);
        QFETCH(bool, okIsDefault);
        QFETCH(bool, result);
        QWidget owner;
        bool wasShown = false;
        bool wasModal = false;
        QWidget *parent = nullptr;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        answerNextMessageBox([&](QMessageBox &box) {
            wasShown = box.isVisible();
            wasModal = QApplication::activeModalWidget() == &box;
            parent = box.parentWidget();
            defaultButton = box.standardButton(box.defaultButton());
            // The click closes the box, so everything about it is read before this line.
            box.button(QMessageBox::StandardButton(pressed))->click();
            return true;
        });
        QCOMPARE(askOkCancel(&owner, QStringLiteral("t"), QStringLiteral("?"), okIsDefault), result);
        QVERIFY(wasShown);
        QVERIFY(wasModal);
        QCOMPARE(parent, &owner);
        QCOMPARE(defaultButton, okIsDefault ? QMessageBox::Ok : QMessageBox::Cancel);
    }

    // An answer that no longer wants a box hands it to the next one waiting.
    void declinedBoxGoesToTheNextAnswer()
    {
        int asked = 0;
        QString seen;
        // Declines without pressing anything, so the box is still up for the second function.
        answerNextMessageBox([&](QMessageBox &) {
            ++asked;
            return false;
        });
        answerNextMessageBox([&](QMessageBox &box) {
            ++asked;
            seen = box.text();
            box.button(QMessageBox::Ok)->click();
            return true;
        });
        showMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("text"),
                       "WarningBox");
        QCOMPARE(asked, 2);
        QCOMPARE(seen, QStringLiteral("text"));

        // Nothing is left waiting: the next box is answered by no one but
        // the answer given for it.
        bool answered = false;
        answerNextMessageBox([&](QMessageBox &box) {
            answered = true;
            // Closes the box without a button. That counts as Cancel, so askOkCancel() gives false
            // although OK is the default.
            box.reject();
            return true;
        });
        QVERIFY(!askOkCancel(nullptr, QStringLiteral("t"), QStringLiteral("?"), true));
        QVERIFY(answered);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
