// The windows beside the main window as a screen reader meets them: each
// one a window with its title, every control in it with a name to say.
#include "app/Startup.h"
#include "core/record/Kinds.h"
#include "mainwindow/main.h"
#include "support/CommandRows.h"
#include "views/PathPreviewFrm.h"
#include "views/PlayerFrm.h"
#include "views/ProgramCheckFrm.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "views/TimingAssumptionsFrm.h"
#include "views/ViewWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#if QT_CONFIG(accessibility)
#include <QAccessible>
#endif

using testing::record;

namespace {

#if QT_CONFIG(accessibility)
// What a tool is told about one object.
QString spoken(QObject *object)
{
    // An object without an interface reads as "(none)", which is not empty, so a missing interface
    // shows up in reachableFrom() and not in the name check.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

// Whether CONTROL stands in the accessible tree below WINDOW.
bool reachableFrom(QAccessibleInterface *window, QObject *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    // The climb begins at the parent, so a window does not count as standing below itself. A
    // control without an interface is never reachable. Comparing pointers works because Qt keeps
    // one interface per object and returns it again.
    for (QAccessibleInterface *up = iface ? iface->parent() : nullptr; up; up = up->parent())
        if (up == window)
            return true;
    return false;
}
#endif

} // namespace

// One slot runs once per window, each time with newly created forms, so no window sees what
// another left behind.
class TestViewAccess : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row, as the forms are created only after the application is
    // initialised.
    void initTestCase() { initialiseApplication(); }

    void windowsAndTheirControlsHaveNames_data()
    {
        QTest::addColumn<QString>("window");
        // Kept as int so that the column can also be declared in a Qt built without accessibility,
        // where the QAccessible names do not exist.
        QTest::addColumn<int>("role"); // QAccessible::Role
        QTest::addColumn<QString>("title");
#if QT_CONFIG(accessibility)
        QTest::newRow("program check") << "check" << int(QAccessible::Window) << "程序检查";
        QTest::newRow("path preview") << "preview" << int(QAccessible::Window) << "路径预览";
        QTest::newRow("run time") << "runtime" << int(QAccessible::Window) << "运行时间";
        QTest::newRow("run time's assumptions") << "assumptions" << int(QAccessible::Dialog) << "运行时间的假定";
        QTest::newRow("player") << "player" << int(QAccessible::Window) << "模拟运行";
#else
        QTest::newRow("no accessibility") << "" << 0 << ""; // skipped below
#endif
    }
    void windowsAndTheirControlsHaveNames()
    {
#if !QT_CONFIG(accessibility)
        QSKIP("this Qt is built without accessibility");
#else
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, title);
        // Declared before the forms and so destroyed after them: the directory with the
        // calculator's settings stays until the forms are gone.
        QTemporaryDir scratch;
        StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
        TMainFrm &main = *forms.main;
        // One task with a single line on axes 0 and 1 gives the windows a program to work on.
        testing::appendCommands(main.document().Mem_Main(),
                                {record(Task), record(LineID, 0, 0, 1), record(LineRel, 0, 1000, 0)});
        main.show();
        // Only the assumptions dialog is owned here. Declared after the forms, it is destroyed
        // before them, while the run time window handed to it still exists.
        std::unique_ptr<QWidget> dialog;
        QWidget *shown = nullptr;
        if (window == "check")
            shown = main.views()->openCheck();
        else if (window == "preview")
            shown = main.views()->openPreview();
        else if (window == "runtime")
            shown = main.views()->openRunTime();
        else if (window == "player")
            shown = main.views()->openPlayer();
        else {
            dialog = std::make_unique<TTimingAssumptionsFrm>(main.views()->assumptions(),
                                                             main.views()->openRunTime());
            // Shown with show() because exec() would wait for the user and never return to the
            // test.
            dialog->show();
            shown = dialog.get();
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The refresh is forced before the controls are listed, so that the label texts are judged
        // in their current state. The cast yields null for a window of another type, which then
        // skips it.
        if (auto *view = qobject_cast<TViewWindowFrm *>(shown))
            view->follower()->refreshNow();

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), title);
        // A window of its own, not a pane inside the main window.
        QVERIFY(!reachableFrom(QAccessible::queryAccessibleInterface(&main), shown));

        // Every control a user reaches: lists, drop-downs, buttons, the
        // drawings, and the labels that show a text.
        int controls = 0;
        // The search goes through all levels and also finds widgets in windows that are children
        // of this one; the comparison of window() below drops those.
        for (QWidget *w : shown->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QAbstractButton *>(w) || w->objectName().startsWith("pbx_")
                || (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->text().isEmpty());
            // Views and buttons sitting directly in a list or table, such as its header, are parts
            // of that control and not counted on their own.
            if (!control || w->window() != shown || qobject_cast<QAbstractItemView *>(w->parentWidget()))
                continue;
            ++controls;
            // Widgets without an object name are reported by class, so that a failure still says
            // which kind it was.
            const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
            QVERIFY2(!spoken(w).trimmed().isEmpty(), qPrintable(name + " has no name"));
            QVERIFY2(reachableFrom(iface, w), qPrintable(name + " is not in the window"));
        }
        // Without this a search that matched nothing would pass, since the loop would check no
        // control at all.
        QVERIFY(controls >= 3);
#endif
    }
};

// Real widgets need a full application object, which this macro creates before the slots run.
QTEST_MAIN(TestViewAccess)
#include "tst_viewaccess.moc"
