// The loop start (Loop) and loop end (EndLoop), and the count field.

#include "core/record/AppError.h"
#include "dialogs/flow/EndLoop.h"
#include "dialogs/flow/Loop.h"
#include "dialogs/flow/NumericEdit.h"
#include "support/DialogFixture.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QtTest>

using namespace testing;

namespace {
// Gives both loop dialogs under their shared type. Tests must remember that edt_Count is null for
// EndLoop.
std::unique_ptr<TLoopLevelFrm> makeLoopDialog(int kind)
{
    return makeDialogAs<TLoopLevelFrm>(kind);
}

// The user's locale for the length of a test.
struct LocaleScope
{
    // Initialised with the default locale in force, before the constructor body replaces it. The
    // destructor then restores it even if a failed check leaves the test early.
    QLocale before;
    explicit LocaleScope(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(before); }
};

// Clears the count and types into it, the focus in the field.
void typeCount(TLoopLevelFrm &d, const QString &typed)
{
    // The keys go through the field's own key handling, so its filter applies, which setText would
    // bypass.
    d.edt_Count->setFocus();
    d.edt_Count->selectAll();
    // Needed for the empty case: with nothing typed afterwards, only this key empties the field.
    QTest::keyClick(d.edt_Count, Qt::Key_Backspace);
    QTest::keyClicks(d.edt_Count, typed);
}

// How the user leaves the count and confirms.
void confirm(TLoopLevelFrm &d, const QString &how)
{
    // A real mouse click on the button, made while the count still has the focus.
    if (how == "click") {
        QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
    } else if (how == "tab") {
        // Tab takes the focus out of the count first, so the text is already in range when OK is
        // triggered. click() doesn't move the focus itself, so the two steps stay separate.
        QTest::keyClick(d.edt_Count, Qt::Key_Tab);
        QVERIFY(!d.edt_Count->hasFocus());
        d.Btn_OK->click();
    } else {
        // Any other word means Enter. The focus must still be in the count, because this way is
        // meant to confirm without leaving the field first.
        QVERIFY(d.edt_Count->hasFocus());
        QTest::keyClick(d.edt_Count, Qt::Key_Return);
    }
}
} // namespace

// The count field has three moments that the tests keep apart: SetCmd writes plain decimal,
// gaining the focus shows the grouped form, and leaving limits the number to 1 to 1000. GetCmd and
// GetName then work on whatever text is in the field, so the expected results depend on whether
// the focus ever got there. Most tests act inside ShowModal through onNextModal and check after it
// has returned.
class TestLoops : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests. The expected texts such as "1,000" need a comma as the
    // group separator, so the locale must not depend on the machine. groupingFollowsLocale
    // switches it and returns to this one.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void freshDialogAsTheUserSeesIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("loop start") << int(Loop) << "TLoopFrm" << "循环"
                                    << QStringList{"Label2", "cbb_Object", "Label3", "edt_Count"};
        QTest::newRow("loop end") << int(EndLoop) << "TEndLoopFrm" << "结束循环"
                                  << QStringList{"Label2", "cbb_Object"};
    }
    void freshDialogAsTheUserSeesIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QStringList, controls);
        auto d = makeLoopDialog(kind);
        QVERIFY(d);
        QCOMPARE(QString(d->metaObject()->className()), className);
        QCOMPARE(d->objectName(), className.mid(1));
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), QSize(310, 256));
        QCOMPARE(d->grp_Input->title(), QString("输入选择"));
        // These dialogs have no description: the shared pointer must be null and no such control
        // may exist.
        QVERIFY(!d->mmo_Description);
        QVERIFY(!d->findChild<QPlainTextEdit *>());
        QCOMPARE(inputControls(*d), controls);
        QCOMPARE(d->findChild<QLabel *>("Label2")->text(), QString("循环层"));
        QCOMPARE(items(d->cbb_Object), (QStringList{"第一层循环", "第二层循环", "第三层循环"}));
        QCOMPARE(d->cbb_Object->currentIndex(), 0);
        QVERIFY(!d->cbb_Object->isEditable());
        // The loop end has no count, so the row stops before edt_Count would be used.
        if (kind == EndLoop) {
            QVERIFY(!d->edt_Count);
            return;
        }
        QCOMPARE(d->findChild<QLabel *>("Label3")->text(), QString("循环次数(1-10000)"));
        QCOMPARE(d->edt_Count->text(), QString("1"));
        QVERIFY(d->edt_Count->alignment() & Qt::AlignRight);
    }

    // Rows loaded by SetCmd (or the fresh dialog), confirmed without the
    // count being touched: its text stays as SetCmd wrote it.
    void loadedRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("load");
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("storedObject");
        QTest::addColumn<int>("storedValue");
        QTest::addColumn<QString>("name");
        // Nothing is loaded here, so the object and value columns are ignored. The stored 1 comes
        // from the initial text of the count.
        QTest::newRow("fresh start") << int(Loop) << false << 0 << 0 << 0 << 1 << "[第0层循环头][循环次数=1]";
        QTest::newRow("third level 25") << int(Loop) << true << 2 << 25 << 2 << 25 << "[第2层循环头][循环次数=25]";
        // No separator in the name, since the text is still the one SetCmd wrote; compare the
        // "1,000" in typedCountIsBroughtIntoRange.
        QTest::newRow("1000 plain") << int(Loop) << true << 0 << 1000 << 0 << 1000 << "[第0层循环头][循环次数=1000]";
        // Above the limit of 1000, yet kept, because the limit is applied only when the focus
        // leaves the count.
        QTest::newRow("5000 as loaded") << int(Loop) << true << 1 << 5000 << 1 << 5000 << "[第1层循环头][循环次数=5000]";
        QTest::newRow("negative as loaded") << int(Loop) << true << 0 << -5 << 0 << -5 << "[第0层循环头][循环次数=-5]";
        // The list has the levels 0 to 2, so 3 selects nothing. The index -1 is stored as 65535 in
        // the unsigned 16-bit object, while the name prints it as -1.
        QTest::newRow("level 3") << int(Loop) << true << 3 << 7 << 65535 << 7 << "[第-1层循环头][循环次数=7]";
        QTest::newRow("fresh end") << int(EndLoop) << false << 0 << 0 << 0 << 0 << "[第0层循环尾]";
        // The loop end has no field for the loaded 99 and must store 0.
        QTest::newRow("second level end") << int(EndLoop) << true << 1 << 99 << 1 << 0 << "[第1层循环尾]";
        QTest::newRow("end level 3") << int(EndLoop) << true << 3 << 0 << 65535 << 0 << "[第-1层循环尾]";
    }
    void loadedRows()
    {
        QFETCH(int, kind);
        QFETCH(bool, load);
        QFETCH(int, object);
        QFETCH(int, value);
        QFETCH(int, storedObject);
        QFETCH(int, storedValue);
        QFETCH(QString, name);
        auto d = makeLoopDialog(kind);
        if (load)
            d->SetCmd(loadedRecord(object, value));
        // 65535 stands for no selection, which the list shows as an empty text.
        if (storedObject == 65535)
            QCOMPARE(d->cbb_Object->currentText(), QString());

        // Must be set up before ShowModal, which returns only when the dialog has been closed. OK
        // makes it return true.
        onNextModal([&](QWidget *) { QTest::mouseClick(d->Btn_OK, Qt::LeftButton); });
        QVERIFY(d->ShowModal());
        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        // The whole record is compared: the two further values must be 0 and the caption must keep
        // what it held before GetCmd.
        QCOMPARE(cmd, (TRunCmd{quint16(kind), quint16(storedObject), storedValue, 0, 0,
                               usedRecord().CmdCaption}));
        QCOMPARE(d->GetName(), name);
    }

    // Whatever the user types, leaving the field brings it into 1 to 1000,
    // and confirming with Enter while the count has the focus gives the same
    // command as leaving it first.
    void typedCountIsBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        // Numbers outside the range go to the nearer end: "5000" to 1000, "0" and "-5" to 1. Texts
        // without a number become 1 as well. "(5)" is the display form of -5, hence also 1, and
        // the twenty-digit text must end at the upper limit although it fits no int.
        const struct { const char *typed, *shown; int value; } cases[] = {
            {"25", "25", 25}, {"999", "999", 999}, {"1000", "1,000", 1000}, {"5000", "1,000", 1000},
            {"0", "1", 1}, {"-5", "1", 1}, {"", "1", 1}, {"-", "1", 1}, {"(5)", "1", 1},
            {"+7", "7", 7}, {"12345678901234567890", "1,000", 1000},
        };
        // Three ways to confirm times eleven texts make 33 rows, each with the same expected
        // result whatever the way.
        for (const char *how : {"click", "enter", "tab"})
            for (const auto &c : cases)
                QTest::addRow("%s '%s'", how, c.typed) << QString(c.typed) << QString(c.shown) << c.value;
    }
    void typedCountIsBroughtIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, value);
        // Takes the part before the first blank, so the row "enter '5000'" gives "enter". A way
        // with a blank in its name would be cut short.
        const QString how = QString(QTest::currentDataTag()).section(' ', 0, 0);
        auto d = makeLoopDialog(Loop);
        d->cbb_Object->setCurrentIndex(1);
        QString beforeLeaving;
        onNextModal([&](QWidget *) {
            typeCount(*d, typed);
            // Read before confirming, to show that the field doesn't correct the number while it
            // is being typed. It is compared only after ShowModal, since a failing check in the
            // handler would return from the handler alone and leave the dialog open.
            beforeLeaving = d->edt_Count->text();
            confirm(*d, how);
        });
        QVERIFY(d->ShowModal());
        QCOMPARE(beforeLeaving, typed);
        QCOMPARE(d->edt_Count->text(), shown);
        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        // 15 is the number the record carries for Loop, written out here, and 1 is the level
        // picked above.
        QCOMPARE(cmd, (TRunCmd{15, 1, value, 0, 0, usedRecord().CmdCaption}));
        // The name takes the text of the field, not the number, so 1000 appears as "1,000".
        QCOMPARE(d->GetName(), QString("[第1层循环头][循环次数=%1]").arg(shown));
    }

    // Gaining the focus shows the text in the display form; leaving it
    // brings it into the range.
    void focusReformatsLoadedCount_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("whileFocused");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("1000") << 1000 << "1,000" << "1,000";
        // Gaining the focus only changes the form, so 5000 is still visible as "5,000". The limit
        // follows on leaving.
        QTest::newRow("5000") << 5000 << "5,000" << "1,000";
        // Negative numbers are displayed in parentheses without a minus sign; leaving then lifts
        // them to 1.
        QTest::newRow("-5") << -5 << "(5)" << "1";
        QTest::newRow("-12345") << -12345 << "(12,345)" << "1";
        QTest::newRow("30") << 30 << "30" << "30";
    }
    void focusReformatsLoadedCount()
    {
        QFETCH(int, loaded);
        QFETCH(QString, whileFocused);
        QFETCH(QString, afterwards);
        auto d = makeLoopDialog(Loop);
        // Writes plain digits such as "1000", so any separator seen later comes from the change of
        // focus.
        d->SetCmd(loadedRecord(0, loaded));
        QString seen;
        onNextModal([&](QWidget *) {
            // The focus moves (and the text is reformatted) only in the active window.
            (void)QTest::qWaitForWindowActive(d.get());
            d->edt_Count->setFocus();
            seen = d->edt_Count->text();
            // Moving to the list is what makes the count lose the focus before OK is clicked.
            d->cbb_Object->setFocus();
            QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
        });
        QVERIFY(d->ShowModal());
        QCOMPARE(seen, whileFocused);
        QCOMPARE(d->edt_Count->text(), afterwards);
    }

    // The display and the reading follow the user's locale.
    void groupingFollowsLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("Swiss") << QLocale(QLocale::German, QLocale::Switzerland);
    }
    void groupingFollowsLocale()
    {
        QFETCH(QLocale, locale);
        // Set before the dialog is made, and restored after the dialog is gone because scope is
        // declared first.
        LocaleScope scope(locale);
        // Built from the locale's own separator, so the test holds whatever character that is.
        const QString shown = "1" + locale.groupSeparator() + "000";
        auto d = makeLoopDialog(Loop);
        onNextModal([&](QWidget *) {
            // 2500 is cut to 1000, the smallest number in this range that needs a separator.
            // GetCmd must then read the grouped text back as 1000, which covers both display and
            // reading.
            typeCount(*d, "2500");
            confirm(*d, "enter");
        });
        QVERIFY(d->ShowModal());
        QCOMPARE(d->edt_Count->text(), shown);
        TRunCmd cmd;
        d->GetCmd(cmd);
        QCOMPARE(cmd.CmdValue, 1000);
        QCOMPARE(d->GetName(), "[第0层循环头][循环次数=" + shown + "]");
    }

    // From the keyboard the count takes digits, a sign at its start and
    // parentheses; nothing else gets into the text.
    void keyboardTakesOnlyNumberKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "1a2b3" << "123";
        QTest::newRow("leading minus") << "-5" << "-5";
        QTest::newRow("leading plus") << "+5" << "+5";
        // A sign counts only as the first character, so both later ones are dropped and 5 and 6
        // remain.
        QTest::newRow("sign later") << "5-6+" << "56";
        QTest::newRow("parentheses") << "(7)" << "(7)";
        // Comma, point and blank are dropped, which leaves the digits 1, 0, 0, 0.
        QTest::newRow("separators and blanks") << "1,0.0 0" << "1000";
    }
    void keyboardTakesOnlyNumberKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        auto d = makeLoopDialog(Loop);
        // The initial "1" has to go, otherwise a typed sign would not stand at the start.
        d->edt_Count->clear();
        QTest::keyClicks(d->edt_Count, typed);
        QCOMPARE(d->edt_Count->text(), text);
    }

    // A text the conversion rejects can only come from outside the keyboard
    // rules; it raises the conversion error and stays in the field.
    void rejectedCountRaisesAndStays()
    {
        auto d = makeLoopDialog(Loop);
        // setText passes by the key filter, and the focus never leaves the field, so nothing turns
        // the text into 1 as it does in typedCountIsBroughtIntoRange. The conversion in GetCmd
        // meets the parentheses themselves.
        d->edt_Count->setText("(5)");
        TRunCmd cmd;
        try {
            d->GetCmd(cmd);
            QFAIL("the text was accepted");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QString("''(5)'' is not a valid integer value"));
        }
        QCOMPARE(d->edt_Count->text(), QString("(5)"));
    }

    // The loop start keeps its level and count for the next use; the loop
    // end keeps its own level.
    void stateKeptBetweenUsesNotSharedWithLoopEnd()
    {
        auto start = makeLoopDialog(Loop);
        // Made before the loop start is used, so a state shared by the two would show up at the
        // end.
        auto end = makeLoopDialog(EndLoop);
        onNextModal([&](QWidget *) {
            start->cbb_Object->setCurrentIndex(1);
            typeCount(*start, "25");
            QTest::mouseClick(start->Btn_OK, Qt::LeftButton);
        });
        QVERIFY(start->ShowModal());

        // -1 is no level the list offers, so the check below also fails if the handler never ran.
        int shownLevel = -1;
        QString shownCount;
        onNextModal([&](QWidget *) {
            shownLevel = start->cbb_Object->currentIndex();
            shownCount = start->edt_Count->text();
            // Escape ends the use without a command, so ShowModal must return false. The level and
            // count were read before it.
            QTest::keyClick(start.get(), Qt::Key_Escape);
        });
        QVERIFY(!start->ShowModal());
        QCOMPARE(shownLevel, 1);
        QCOMPARE(shownCount, QString("25"));

        onNextModal([&](QWidget *) { QTest::mouseClick(end->Btn_OK, Qt::LeftButton); });
        QVERIFY(end->ShowModal());
        TRunCmd cmd;
        end->GetCmd(cmd);
        // The loop end is still on its first level although the loop start was moved to the
        // second.
        QCOMPARE(cmd.CmdObject, quint16(0));
        QCOMPARE(end->GetName(), QString("[第0层循环尾]"));
    }
};

// Runs the class in an application with widget support; the moc output must follow in this file as
// the class is defined here.
QTEST_MAIN(TestLoops)
#include "tst_loops.moc"
