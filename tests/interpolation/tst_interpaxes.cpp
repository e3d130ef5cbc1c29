// The axis-group dialogs: the two axes must differ, and the dialog stays
// open on the user's choice until they do or the user cancels.

#include "support/DialogFixture.h"

#include "core/record/Kinds.h"
#include "support/ModalDriver.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testing;

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }

// Notices every message box that is shown while it lives; with `dismiss` it
// also closes them, so a box nobody expected cannot hang the test.
class BoxWatcher : public QObject
{
public:
    explicit BoxWatcher(bool dismiss) : m_dismiss(dismiss) { qApp->installEventFilter(this); }

    int shown = 0;
    QWidget *owner = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            ++shown;
            owner = box->parentWidget();
            if (m_dismiss)
                QMetaObject::invokeMethod(box, [box] { box->done(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_dismiss;
};

struct Axes
{
    QComboBox *group;
    QComboBox *axis0;
    QComboBox *axis1;
};

Axes axesOf(const TCmdFrm &d)
{
    return {child<QComboBox>(&d, "cbb_Ch"), child<QComboBox>(&d, "cbb_Motor"),
            child<QComboBox>(&d, "cbb_Motor2")};
}

// Presses OK with the button or with Enter on a list. Callers cancel a
// dialog that is still open afterwards, so a wrong refusal fails the test
// instead of hanging it.
void pressOk(TCmdFrm &d, const QString &how)
{
    if (how == "enter") {
        auto *list = child<QComboBox>(&d, "cbb_Motor2");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        d.Btn_OK->click();
    }
}
} // namespace

class TestInterpAxes : public QObject
{
    Q_OBJECT

private slots:
    void differentAxesAreAccepted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("axis0");
        QTest::addColumn<int>("axis1");
        QTest::addColumn<QString>("name");
        QTest::newRow("unsorted 7 and 0") << 18 << 0 << 7 << 0 << u("[第0组直线插补][第7轴][第0轴]");
        QTest::newRow("last linear group") << 18 << 3 << 0 << 1 << u("[第3组直线插补][第0轴][第1轴]");
        QTest::newRow("last circular group") << 22 << 3 << 6 << 2 << u("[第3组圆弧插补][第6轴][第2轴]");
    }
    void differentAxesAreAccepted()
    {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(int, axis0);
        QFETCH(int, axis1);
        QFETCH(QString, name);
        auto d = makeDialog(kind);
        Axes a = axesOf(*d);
        a.group->setCurrentIndex(group);
        a.axis0->setCurrentIndex(axis0);
        a.axis1->setCurrentIndex(axis1);
        BoxWatcher boxes(true);
        onNextModal([&](QWidget *) {
            pressOk(*d, "button");
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(d->ShowModal());
        QCOMPARE(boxes.shown, 0);
        TRunCmd cmd = record(Task, 0, 0, 0, 99);
        d->GetCmd(cmd);
        QCOMPARE(cmd, record(kind, group, axis0, axis1, 0));
        QCOMPARE(d->GetName(), name);
    }

    // Equal axes: the notice, the dialog still open with all three choices,
    // then the user corrects axis 1 and OK goes through.
    void equalAxesAreRefusedUntilCorrected_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::newRow("linear, OK button") << 18 << "button";
        QTest::newRow("linear, Enter") << 18 << "enter";
        QTest::newRow("circular, OK button") << 22 << "button";
    }
    void equalAxesAreRefusedUntilCorrected()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        auto d = makeDialog(kind);
        Axes a = axesOf(*d);
        a.group->setCurrentIndex(2);
        a.axis0->setCurrentIndex(5);
        a.axis1->setCurrentIndex(5);

        BoxWatcher boxes(false);
        SeenBox seen;
        bool openAfterNotice = false;
        QList<int> choicesAfterNotice;
        onNextModal([&](QWidget *w) {
            if (w != d.get())
                return;
            answerNextBox(QMessageBox::Ok, &seen);
            pressOk(*d, how);
            openAfterNotice = d->isVisible();
            choicesAfterNotice = {a.group->currentIndex(), a.axis0->currentIndex(),
                                  a.axis1->currentIndex()};
            a.axis1->setCurrentIndex(2);
            pressOk(*d, how);
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(d->ShowModal());

        QVERIFY(seen.shown);
        QCOMPARE(boxes.shown, 1);
        QCOMPARE(boxes.owner, d.get());
        QCOMPARE(seen.title, QString("Tip"));
        QCOMPARE(seen.text, u("插补轴不得相同"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(openAfterNotice);
        QCOMPARE(choicesAfterNotice, (QList<int>{2, 5, 5}));

        TRunCmd cmd;
        d->GetCmd(cmd);
        QCOMPARE(cmd, record(kind, 2, 5, 2, 0));
    }

    // Leaving the dialog any other way runs no check and shows no notice.
    void cancelSkipsTheCheck_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void cancelSkipsTheCheck()
    {
        QFETCH(QString, how);
        auto d = makeDialog(LineID);
        Axes a = axesOf(*d);
        a.axis0->setCurrentIndex(3);
        a.axis1->setCurrentIndex(3);
        BoxWatcher boxes(true);
        onNextModal([&](QWidget *) {
            if (how == "cancel")
                d->btn_NO->click();
            else if (how == "esc")
                QTest::keyClick(a.axis0, Qt::Key_Escape);
            else
                d->close();
        });
        QVERIFY(!d->ShowModal());
        QVERIFY(!d->isVisible());
        QCOMPARE(boxes.shown, 0);
        QCOMPARE(a.axis0->currentIndex(), 3); // kept for the next use
        QCOMPARE(a.axis1->currentIndex(), 3);
    }

    // Tab walks axis 0, the description, axis 1, then the group.
    void tabOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("linear") << 18;
        QTest::newRow("circular") << 22;
    }
    void tabOrder()
    {
        QFETCH(int, kind);
        auto d = makeDialog(kind);
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        auto *first = child<QComboBox>(d.get(), "cbb_Motor");
        first->setFocus();
        QStringList walked{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, (QStringList{"cbb_Motor", "mmo_Description", "cbb_Motor2", "cbb_Ch", "Btn_OK"}));
        QVERIFY(d->mmo_Description->toPlainText().indexOf('\t') < 0); // Tab moved on, typed nothing
    }

    // Editing a row and pressing OK at once gives the row back unchanged.
    void editedRowComesBack()
    {
        auto d = makeDialog(CircleID);
        const TRunCmd row = record(22, 3, 7, 4, 0, "row text");
        d->SetCmd(row);
        onNextModal([&](QWidget *) {
            d->Btn_OK->click();
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(d->ShowModal());
        TRunCmd cmd = row;
        d->GetCmd(cmd);
        QCOMPARE(cmd, row);
        QCOMPARE(d->GetName(), u("[第3组圆弧插补][第7轴][第4轴]"));
    }
};

QTEST_MAIN(TestInterpAxes)
#include "tst_interpaxes.moc"
