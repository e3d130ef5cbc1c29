// What each of the twelve interpolation dialogs shows when it is first
// opened, what a fresh dialog writes, and how a record the lists cannot show
// comes through.

#include "support/DialogFixture.h"

#include "core/record/AppError.h"
#include "core/record/Kinds.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testing;

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }

// Expected description of the relative arcs, kinds 23 and 25, with one entry per line. The lines
// break in the middle of sentences, and layout() joins them with newlines, so the position of each
// break is checked too.
const QStringList RelArc = {u("相对当前的位置圆弧插补到相对的偏移量"),
                            u("，偏移量可正可负，半径可正可负，正半"),
                            u("径为劣弧（小弧），负半径为优弧（大弧"), u("）")};
// The same for the absolute arcs, kinds 24 and 26.
const QStringList AbsArc = {u("圆弧插补到指定的位置，位置可正可负，"),
                            u("半径可正可负，正半径为劣弧（小弧），"), u("负半径为优弧（大弧"),
                            u("）")};
} // namespace

// Covers kinds 17 to 28 with shared tables: the kind number picks the dialog through makeDialog,
// and controls are found by object name. layout() looks at a new dialog, freshCommand() at the
// record and name it gives untouched, and recordOutsideTheLists() at a record passed through
// SetCmd and back out of GetCmd. A renamed control therefore fails at run time, not when building.
class TestInterpFrames : public QObject
{
    Q_OBJECT

private slots:
    // Each row is named after its kind. The group count differs between dialogs: the parameter
    // dialogs and the relative arcs list 8 groups, the others 4.
    void layout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("labels");  // "name=text", top to bottom
        QTest::addColumn<int>("groups");           // items of the group list
        QTest::addColumn<QString>("lastGroup");
        QTest::addColumn<int>("edits");            // edt_Value.., each "0" with its "计算"
        QTest::addColumn<QStringList>("memo");     // empty: no description box

        // The object names do not follow the order on screen, since Label2 stands above Label1.
        // The same name also carries different texts: lbl_11 is the top speed here, the group in
        // the axis dialogs and the radius in the arcs.
        const QStringList params = {"Label2=对象", "Label1=加速度", "lbl_1=减速度", "lbl_11=最大移动速度"};
        const QStringList axes = {"lbl_11=直线插补组", "Label2=插补轴0", "lbl_1=插补轴1"};
        const QStringList line = {"Label2=对象", "Label1=插补轴0", "lbl_1=插补轴1"};
        // An arc has the three labels of a linear move with the radius added below them.
        const QStringList arc = line + QStringList{"lbl_11=插补半径"};

        QTest::newRow("17") << 17 << "TLineParamsFrm" << u("直线插补运动参数") << QSize(306, 415)
                            << params << 8 << u("第7组直线插补") << 3 << QStringList{u("参数为快轴的速度")};
        QTest::newRow("21") << 21 << "TCircleParamsFrm" << u("圆弧运动参数") << QSize(306, 415)
                            << params << 8 << u("第7组圆弧插补") << 3 << QStringList{u("速度为合成线速度")};
        QTest::newRow("18") << 18 << "TLineIDFrm" << u("直线插补轴") << QSize(306, 317) << axes << 4
                            << u("第3组直线插补") << 0 << QStringList{u("插补轴序号，不得相同")};
        QTest::newRow("22") << 22 << "TCircleIDFrm" << u("圆弧插补轴") << QSize(306, 317) << axes << 4
                            << u("第3组圆弧插补") << 0 << QStringList{u("插补轴序号，不得相同")};
        QTest::newRow("19") << 19 << "TLineRelFrm" << u("相对式直线插补") << QSize(306, 365) << line
                            << 4 << u("第3组直线插补") << 2
                            << QStringList{u("相对当前位置按指定的偏移量进行插补，"), u("偏移量可正可负")};
        QTest::newRow("20") << 20 << "TLineAbsFrm" << u("绝对式直线插补") << QSize(306, 365) << line
                            << 4 << u("第3组直线插补") << 2
                            << QStringList{u("直线插补到指定的位置，指定位置可正可"), u("负")};
        QTest::newRow("23") << 23 << "TCircleCWRelFrm" << u("相对式顺时针圆弧插补") << QSize(306, 436)
                            << arc << 8 << u("第7组圆弧插补") << 3 << RelArc;
        QTest::newRow("24") << 24 << "TCircleCWAbsFrm" << u("绝对式顺时针圆弧插补") << QSize(306, 436)
                            << arc << 4 << u("第3组圆弧插补") << 3 << AbsArc;
        QTest::newRow("25") << 25 << "TCircleCCWRelFrm" << u("相对式逆时针圆弧插补") << QSize(306, 436)
                            << arc << 8 << u("第7组圆弧插补") << 3 << RelArc;
        QTest::newRow("26") << 26 << "TCircleCCWAbsFrm" << u("绝对式逆时针圆弧插补") << QSize(306, 436)
                            << arc << 4 << u("第3组圆弧插补") << 3 << AbsArc;
        // The two waits have only the group list. Their empty label list, zero edits and empty
        // memo make layout() check that those controls are absent.
        QTest::newRow("27") << 27 << "TLineStatusFrm" << u("等待直线插补停止") << QSize(310, 256)
                            << QStringList() << 4 << u("第3组直线插补") << 0 << QStringList();
        QTest::newRow("28") << 28 << "TCircleStatusFrm" << u("等待圆弧插补停止") << QSize(310, 256)
                            << QStringList() << 4 << u("第3组圆弧插补") << 0 << QStringList();
    }
    void layout()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QStringList, labels);
        QFETCH(int, groups);
        QFETCH(QString, lastGroup);
        QFETCH(int, edits);
        QFETCH(QStringList, memo);

        auto d = makeDialog(kind);
        QVERIFY(d);
        QCOMPARE(QString(d->metaObject()->className()), className);
        // The object name is the class name without its leading T, so TLineIDFrm gives LineIDFrm.
        QCOMPARE(d->objectName(), className.mid(1));
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), size);
        QVERIFY(d->grp_Input->title().isEmpty());

        // Labels in the order they stand, and no others.
        QList<QLabel *> shown = d->grp_Input->findChildren<QLabel *>();
        // The equal count rules out extra labels; the loop below then finds each expected one by
        // name.
        QCOMPARE(shown.size(), labels.size());
        // Starts below zero so that a first label at y = 0 still passes the strict comparison.
        int above = -1;
        d->show(); // lays the controls out
        for (const QString &entry : labels) {
            const QString name = entry.section('=', 0, 0);
            auto *label = child<QLabel>(d.get(), name.toLatin1().constData());
            QVERIFY2(label, qPrintable(name));
            // Takes everything after the first equals sign, so a text that contains one itself
            // would stay whole.
            QCOMPARE(label->text(), entry.section('=', 1));
            QVERIFY2(label->y() > above, qPrintable(name));
            above = label->y();
        }

        // The group list, filled once at creation: placeholders gone, first item chosen.
        QComboBox *list = groupList(d.get());
        QVERIFY(list);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->count(), groups);
        // Swaps the single digit at position 1 for 0, turning 第3组直线插补 into 第0组直线插补. This holds
        // only while group numbers have one digit.
        QCOMPARE(list->itemText(0), lastGroup.left(1) + "0" + lastGroup.mid(2));
        QCOMPARE(list->itemText(groups - 1), lastGroup);
        QCOMPARE(list->currentIndex(), 0);

        // Each numeric edit starts at "0" with its calculate button to its right.
        const char *const buttons[] = {"btn_Calc", "btn_Calc2", "btn_Calc3"};
        // Runs over all three names whatever the dialog has, so missing controls are checked as
        // well: with edits = 2, the third edit and its button must not exist.
        for (int i = 0; i < 3; ++i) {
            auto *edit = child<QLineEdit>(d.get(), ValueEdits[i]);
            auto *button = child<QPushButton>(d.get(), buttons[i]);
            QCOMPARE(edit != nullptr, i < edits);
            QCOMPARE(button != nullptr, i < edits);
            // The pointers are null from here on for controls the dialog does not have.
            if (i >= edits)
                continue;
            QCOMPARE(edit->text(), QString("0"));
            QCOMPARE(button->text(), u("计算"));
            // A calculate button that was the default would take Enter away from OK.
            QVERIFY(!button->isDefault());
            // x() and y() are relative to the parent widget, so the position checks below mean
            // something only if edit and button share one.
            QCOMPARE(button->parentWidget(), d->grp_Input);
            QVERIFY(button->x() >= edit->geometry().right());
            // The strip is as high as the edit and wide enough to reach any button, so this asks
            // for vertical overlap and not for equal tops, which may differ by a few pixels.
            QVERIFY(button->geometry().intersects(QRect(0, edit->y(), 10000, edit->height())));
        }

        // Searched by type without a name, so a text box under any other name would also be
        // noticed in the waits.
        auto *box = d->findChild<QPlainTextEdit *>();
        QCOMPARE(box != nullptr, !memo.isEmpty());
        if (box) {
            QCOMPARE(box->objectName(), QString("mmo_Description"));
            QCOMPARE(box->toPlainText(), memo.join('\n'));
        }
    }

    // A fresh dialog confirmed at once. The working record comes with a kind
    // and caption of its own: GetCmd writes its kind and never the caption.
    void freshCommand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TRunCmd>("expected");
        QTest::addColumn<QString>("name");
        const QString keep = "kept";
        QTest::newRow("17") << 17 << record(17, 0, 0, 0, 0, keep) << u("[第0组直线插补][加速度=0][减速度=0][最大速度=0]");
        QTest::newRow("21") << 21 << record(21, 0, 0, 0, 0, keep) << u("[第0组圆弧插补][加速度=0][减速度=0][最大速度=0]");
        // The axis dialogs start on axes 0 and 1, not 0 and 0, so confirming at once already meets
        // the rule that the two axes differ.
        QTest::newRow("18") << 18 << record(18, 0, 0, 1, 0, keep) << u("[第0组直线插补][第0轴][第1轴]");
        QTest::newRow("22") << 22 << record(22, 0, 0, 1, 0, keep) << u("[第0组圆弧插补][第0轴][第1轴]");
        QTest::newRow("19") << 19 << record(19, 0, 0, 0, 0, keep) << u("[第0组直线插补][相对移动][插补轴0=0][插补轴1=0]");
        QTest::newRow("20") << 20 << record(20, 0, 0, 0, 0, keep) << u("[第0组直线插补][绝对移动][插补轴0=0][插补轴1=0]");
        QTest::newRow("23") << 23 << record(23, 0, 0, 0, 0, keep) << u("[第0组圆弧插补][顺时针相对][插补轴0=0][插补轴1=0][半径=0]");
        QTest::newRow("24") << 24 << record(24, 0, 0, 0, 0, keep) << u("[第0组圆弧插补][顺时针绝对][插补轴0=0][插补轴1=0][半径=0]");
        QTest::newRow("25") << 25 << record(25, 0, 0, 0, 0, keep) << u("[第0组圆弧插补][逆时针相对][插补轴0=0][插补轴1=0][半径=0]");
        QTest::newRow("26") << 26 << record(26, 0, 0, 0, 0, keep) << u("[第0组圆弧插补][逆时针绝对][插补轴0=0][插补轴1=0][半径=0]");
        QTest::newRow("27") << 27 << record(27, 0, 0, 0, 0, keep) << u("[等待第0组直线插补结束]");
        QTest::newRow("28") << 28 << record(28, 0, 0, 0, 0, keep) << u("[等待第0组圆弧插补结束]");
    }
    void freshCommand()
    {
        QFETCH(int, kind);
        QFETCH(TRunCmd, expected);
        QFETCH(QString, name);
        auto d = makeDialog(kind);
        TRunCmd cmd = record(Task, 0, 0, 0, 0, "kept");
        // The dialog is never shown here; GetCmd and GetName work from the state its controls were
        // created with.
        d->GetCmd(cmd);
        QCOMPARE(cmd, expected);
        QCOMPARE(d->GetName(), name);
    }

    // Only a project file can bring an index the dialog's lists do not have.
    // The list is then left without a selection instead of showing some
    // other group or axis, and confirming stores "no selection".
    void recordOutsideTheLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TRunCmd>("row");
        QTest::addColumn<QString>("emptyList");
        QTest::addColumn<TRunCmd>("expected");
        QTest::addColumn<QString>("name");
        // Group 8 is one past the last of 8 groups, 0 to 7. The empty selection is index -1, which
        // becomes 65535 in the unsigned 16-bit CmdObject.
        QTest::newRow("parameters, group 8") << 17 << record(17, 8, 1, 2, 3) << "cbb_Motor"
                                             << record(17, 65535, 1, 2, 3) << u("[][加速度=1][减速度=2][最大速度=3]");
        // An absolute arc lists only groups 0 to 3, so 4 is already outside.
        QTest::newRow("absolute arc, group 4") << 24 << record(24, 4, 1, 2, 3) << "cbb_Motor"
                                               << record(24, 65535, 1, 2, 3) << u("[][顺时针绝对][插补轴0=1][插补轴1=2][半径=3]");
        // The stored form of "no selection" comes back as itself. The 9 in the third value stays
        // because a linear move has only two edits and leaves that field alone.
        QTest::newRow("linear move, group 65535") << 20 << record(20, 65535, 1, 2, 9) << "cbb_Motor"
                                                  << record(20, 65535, 1, 2, 9) << u("[][绝对移动][插补轴0=1][插补轴1=2]");
        QTest::newRow("axis group, group 4") << 22 << record(22, 4, 2, 3, 0) << "cbb_Ch"
                                             << record(22, 65535, 2, 3, 0) << u("[][第2轴][第3轴]");
        // Axis numbers are kept in the signed 32-bit values, so here "no selection" stays -1
        // instead of turning into 65535.
        QTest::newRow("axis 0 is 8") << 18 << record(18, 1, 8, 3, 0) << "cbb_Motor"
                                     << record(18, 1, -1, 3, 0) << u("[第1组直线插补][][第3轴]");
        // The -2 is not preserved: any index outside the list ends as -1 once the record is read
        // back.
        QTest::newRow("axis 1 is negative") << 18 << record(18, 1, 3, -2, 0) << "cbb_Motor2"
                                            << record(18, 1, 3, -1, 0) << u("[第1组直线插补][第3轴][]");
        // The name of a wait shows the index itself, hence group -1, where the other dialogs leave
        // an empty pair of brackets.
        QTest::newRow("wait, group 4") << 27 << record(27, 4, 0, 0, 0) << "cbb_Object"
                                       << record(27, 65535, 0, 0, 0) << u("[等待第-1组直线插补结束]");
    }
    void recordOutsideTheLists()
    {
        QFETCH(int, kind);
        QFETCH(TRunCmd, row);
        QFETCH(QString, emptyList);
        QFETCH(TRunCmd, expected);
        QFETCH(QString, name);
        auto d = makeDialog(kind);
        // Makes sure the group list has a selection, so that an empty one afterwards is the work
        // of SetCmd.
        groupList(d.get())->setCurrentIndex(1); // something else chosen before
        d->SetCmd(row);
        auto *list = child<QComboBox>(d.get(), emptyList.toLatin1().constData());
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->currentText().isEmpty());
        // Starting from the row itself shows which fields GetCmd leaves alone, such as the third
        // value of the linear move.
        TRunCmd cmd = row;
        d->GetCmd(cmd);
        QCOMPARE(cmd, expected);
        QCOMPARE(d->GetName(), name);
    }

    // The same group index is inside the 8 groups of a relative arc.
    void relativeArcsKeepGroupsUpToSeven()
    {
        auto d = makeDialog(CircleCCWRel);
        // 7 is the last valid index, so a list of only 4 groups would leave the text empty here.
        d->SetCmd(record(25, 7, 0, 0, 0));
        QCOMPARE(groupList(d.get())->currentText(), u("第7组圆弧插补"));
    }
};

// QTEST_MAIN creates the QApplication, which has to exist before any test builds a dialog.
QTEST_MAIN(TestInterpFrames)
#include "tst_interpframes.moc"
