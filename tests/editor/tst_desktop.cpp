// The editor as a desktop program in daily use: Qt's own texts in Chinese,
// everything within reach of the keyboard, rows readable in any colour
// scheme, project files from the desktop (a drop, the command line).
#include "app/QtTranslation.h"
#include "app/Startup.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/main.h"
#include "mainwindow/OpenFromDesktop.h"
#include "support/DropDriver.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using testing::answerNextBox;
using testing::Dropped;
using testing::onNextModal;
using testing::SeenBox;

namespace {

bool hasChinese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The program after start-up, shown and active, with the calculator's
// settings kept out of the build tree.
struct Editor
{
    QTemporaryDir scratch;
    StartedForms forms;
    TMainFrm *main = nullptr;

    Editor()
    {
        initialiseApplication();
        forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
        main = forms.main.get();
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    ProgramTable &table() const { return main->document().Mem_Main(); }

    void addRows(int n)
    {
        // One after the other, as new commands come in: the last one is current.
        for (int i = 0; i < n; ++i)
            table().insertRows(table().RecordCount(), {testing::delayRow(1000 + i)});
    }
    QStringList values() const { return testing::values(table()); }
    QWidget *widget(const QString &name) const { return main->findChild<QWidget *>(name); }
    QString path(const QString &name) const { return scratch.filePath(name); }
};

QString writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A project of two delays, in the file format the editor writes.
QString writeProject(const QString &path)
{
    return writeText(path, "{\"format\": \"bvx\", \"version\": 1,\n"
                           " \"columns\": [\"CmdID\", \"ObjectID\", \"CmdCaption\", \"CmdColor\", "
                           "\"Value\", \"Value2\", \"Value3\"],\n"
                           " \"rows\": [\n"
                           "  [7, 0, \"[\xE5\xBB\xB6\xE6\x97\xB6=11ms]\", null, 11, 0, 0],\n"
                           "  [7, 0, \"[\xE5\xBB\xB6\xE6\x97\xB6=22ms]\", null, 22, 0, 0]\n"
                           " ]}\n");
}

// A file dropped where a user lets go of it over the grid.
Dropped dropOnGrid(Editor &e, const QMimeData &mime, Qt::DropActions offered)
{
    return testing::dropOn(e.main->grd_Main->viewport(), mime, offered);
}

// What a key did: the modal window it opened (closed again at once), else
// where the focus went; and whether it changed 插入命令.
QString outcomeOfKey(Editor &e, QWidget *start, Qt::Key key, Qt::KeyboardModifiers mods)
{
    start->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != start)
        return QStringLiteral("cannot focus %1").arg(start->objectName());
    const bool insertBefore = e.main->chk_Insert->isChecked();
    // Shared with the watcher, which may outlive this call when nothing modal
    // comes: then it must neither write here nor touch a later test's window.
    auto opened = std::make_shared<QString>();
    auto listening = std::make_shared<bool>(true);
    onNextModal(
        [opened, listening](QWidget *w) {
            if (!*listening)
                return;
            auto *box = qobject_cast<QMessageBox *>(w);
            *opened = box ? QStringLiteral("asks ") + box->text()
                          : QStringLiteral("opens ") + w->objectName();
            if (box)
                box->button(QMessageBox::Cancel)->click();
            else
                static_cast<QDialog *>(w)->reject();
        },
        1000);
    QTest::keyClick(start, key, mods); // a modal window comes and goes in here
    *listening = false;
    QString out = *opened;
    if (out.isEmpty()) {
        QWidget *focus = QApplication::focusWidget();
        out = QStringLiteral("focus ") + (focus ? focus->objectName() : QStringLiteral("none"));
    }
    if (e.main->chk_Insert->isChecked() != insertBefore)
        out += e.main->chk_Insert->isChecked() ? QStringLiteral(", insert on")
                                                : QStringLiteral(", insert off");
    return out;
}

// Colours of a screenshot of one row.
struct RowPixels
{
    QColor background; // the colour most of the row is
    double textContrast = 0; // the strongest contrast any pixel has with it
};

double luminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RowPixels measureRow(const QImage &shot, const QRect &row)
{
    std::map<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (const auto &[rgb, n] : counts)
        if (n > mostCount) {
            most = rgb;
            mostCount = n;
        }
    RowPixels out;
    out.background = QColor(most);
    for (const auto &[rgb, n] : counts)
        out.textContrast = std::max(out.textContrast, contrast(out.background, QColor(rgb)));
    return out;
}

// A dark desktop's colours: light text on dark views, a light blue selection
// under light text (as some dark themes have it: hard to read, 2.2 : 1).
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x31, 0x36, 0x3b), view(0x23, 0x26, 0x29), text(0xef, 0xf0, 0xf1);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, view);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, text);
    return p;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // --- Qt's own texts --------------------------------------------------

    void qtTranslationIsFoundAndOtherwiseLeftOut()
    {
        QTemporaryDir none, beside;
        QVERIFY(!loadQtTranslation({none.path()})); // runs as without one

        // The deployment tool's merged catalogue in the folder beside the
        // program is taken, and a damaged file is passed over.
        std::unique_ptr<QTranslator> system = loadQtTranslation({qtTranslationFolders().last()});
        QVERIFY2(system, "Qt's Chinese translation is not installed (Debian: qt6-translations-l10n)");
        QVERIFY(QFile::copy(system->filePath(), beside.filePath(QStringLiteral("qt_zh_CN.qm"))));
        writeText(none.filePath(QStringLiteral("qtbase_zh_CN.qm")), "not a catalogue");
        std::unique_ptr<QTranslator> found = loadQtTranslation({none.path(), beside.path()});
        QVERIFY(found);
        QCOMPARE(found->filePath(), beside.filePath(QStringLiteral("qt_zh_CN.qm")));
        QCOMPARE(found->translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void questionButtonsAreChinese_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("exit") << "close" << QStringLiteral("您确认退出？请确认已经保存当前工程");
        QTest::newRow("delete button") << "delete" << QStringLiteral("确定删除这条指令?");
        QTest::newRow("grid's Ctrl+Delete") << "ctrl+delete" << QStringLiteral("Delete record?");
        QTest::newRow("new project") << "new"
                                     << QStringLiteral("确认开始一个新工程？请确认当前工程已经保存");
    }
    void questionButtonsAreChinese()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        Editor e;
        e.addRows(2);
        QString shownText, ok, cancel;
        onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            shownText = box->text();
            ok = box->button(QMessageBox::Ok)->text();
            cancel = box->button(QMessageBox::Cancel)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        if (action == QLatin1String("close"))
            e.main->close();
        else if (action == QLatin1String("delete"))
            e.main->btn_DeleteCmd->click();
        else if (action == QLatin1String("new"))
            e.main->btn_New->click();
        else {
            e.main->grd_Main->setFocus(); // the grid's keys act where the grid has the focus
            QTest::keyClick(e.main->grd_Main, Qt::Key_Delete, Qt::ControlModifier);
        }
        QCOMPARE(shownText, text); // our own words stay as they are
        QCOMPARE(ok, QStringLiteral("确定"));
        QCOMPARE(cancel, QStringLiteral("取消"));
        QCOMPARE(e.table().RecordCount(), 2);
    }

    void saveDialogIsChinese()
    {
        Editor e;
        QStringList labels;
        QString accept;
        onNextModal([&](QWidget *w) {
            for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                if (auto *label = w->findChild<QLabel *>(QLatin1String(name)))
                    labels << label->text();
            if (auto *buttons = w->findChild<QDialogButtonBox *>())
                accept = buttons->button(QDialogButtonBox::Save)->text();
            static_cast<QDialog *>(w)->reject();
        });
        e.main->btn_Save->click();
        QCOMPARE(labels.size(), 3);
        for (const QString &label : labels)
            QVERIFY2(hasChinese(label), qPrintable(label));
        QVERIFY2(hasChinese(accept), qPrintable(accept));
    }

    // --- the keyboard ----------------------------------------------------

    void keys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("outcome");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const QString newQuestion =
            QStringLiteral("asks 确认开始一个新工程？请确认当前工程已经保存");

        // The project buttons' shortcuts, wherever the focus is.
        QTest::newRow("Ctrl+N in the grid") << "grd_Main" << int(Qt::Key_N) << ctrl << newQuestion;
        QTest::newRow("Ctrl+N on a button") << "btn_Delay" << int(Qt::Key_N) << ctrl << newQuestion;
        QTest::newRow("Ctrl+O") << "grd_Main" << int(Qt::Key_O) << ctrl << "opens dlgOpen1";
        QTest::newRow("Ctrl+S") << "chk_Insert" << int(Qt::Key_S) << ctrl << "opens dlgSave1";
        QTest::newRow("Ctrl+I") << "grd_Main" << int(Qt::Key_I) << ctrl << "focus grd_Main, insert on";

        // Tab: toolbar buttons, then 插入命令, then the grid, which keeps Tab.
        QTest::newRow("Tab, system to motion toolbar")
            << "btn_Save" << int(Qt::Key_Tab) << none << "focus btn_Task";
        QTest::newRow("Tab, last button to insert box")
            << "btn_DeleteCmd" << int(Qt::Key_Tab) << none << "focus chk_Insert";
        QTest::newRow("Tab, insert box to grid")
            << "chk_Insert" << int(Qt::Key_Tab) << none << "focus grd_Main";
        QTest::newRow("Tab inside the grid") << "grd_Main" << int(Qt::Key_Tab) << none << "focus grd_Main";
        QTest::newRow("Ctrl+Tab leaves the grid")
            << "grd_Main" << int(Qt::Key_Tab) << ctrl << "focus btn_New";
        QTest::newRow("Ctrl+Shift+Tab leaves the grid backwards")
            << "grd_Main" << int(Qt::Key_Backtab) << ctrlShift << "focus chk_Insert";

        // Arrows inside a toolbar.
        QTest::newRow("Right") << "btn_New" << int(Qt::Key_Right) << none << "focus btn_Open";
        QTest::newRow("Left from the first, round") << "btn_New" << int(Qt::Key_Left) << none << "focus btn_Save";
        QTest::newRow("Right from a row's end") << "btn_P_P_Abs" << int(Qt::Key_Right) << none << "focus btn_Delay";
        QTest::newRow("Down") << "btn_Home" << int(Qt::Key_Down) << none << "focus btn_In_Status";
        QTest::newRow("Up to the nearest")
            << "btn_DeleteCmd" << int(Qt::Key_Up) << none << "focus btn_LineStatus";
        QTest::newRow("Up on the top row") << "btn_Task" << int(Qt::Key_Up) << none << "focus btn_Task";
        QTest::newRow("Down stays in its toolbar") << "btn_New" << int(Qt::Key_Down) << none << "focus btn_New";

        // Space, Enter and Return press the button with the focus.
        QTest::newRow("Space") << "btn_Delay" << int(Qt::Key_Space) << none << "opens DelayFrm";
        QTest::newRow("Return") << "btn_Delay" << int(Qt::Key_Return) << none << "opens DelayFrm";
        QTest::newRow("keypad Enter") << "btn_New" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << newQuestion;
    }
    void keys()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, outcome);
        Editor e;
        e.addRows(2);
        QWidget *from = e.widget(start);
        QVERIFY(from);
        QCOMPARE(outcomeOfKey(e, from, Qt::Key(key), Qt::KeyboardModifiers(mods)), outcome);
        QCOMPARE(e.table().RecordCount(), 2); // every question was cancelled
    }

    // Tab reaches every button, in the order a reader sees them, then the
    // insert box and the grid; Ctrl+Tab leaves the grid for the first again.
    void tabReachesEverything()
    {
        Editor e;
        QStringList expected;
        for (QWidget *bar : {e.main->tlb_System, e.main->tlb_Motion}) {
            QList<QToolButton *> buttons = bar->findChildren<QToolButton *>();
            std::sort(buttons.begin(), buttons.end(), [&](QToolButton *a, QToolButton *b) {
                const QPoint pa = a->mapTo(e.main, QPoint()), pb = b->mapTo(e.main, QPoint());
                return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
            });
            for (QToolButton *b : buttons)
                expected << b->objectName();
        }
        QCOMPARE(expected.size(), 3 + KindCount + 1);
        expected << QStringLiteral("chk_Insert") << QStringLiteral("grd_Main") << QStringLiteral("btn_New");

        e.main->btn_New->setFocus(Qt::TabFocusReason);
        QStringList visited = {QApplication::focusWidget()->objectName()};
        while (visited.size() < expected.size()) {
            QWidget *focus = QApplication::focusWidget();
            const bool inGrid = focus == e.main->grd_Main;
            QTest::keyClick(focus, Qt::Key_Tab, inGrid ? Qt::ControlModifier : Qt::NoModifier);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void shortcutsRunTheButtonsHandlers()
    {
        Editor e;
        e.addRows(3);
        e.main->grd_Main->setFocus();
        // Ctrl+N asks, and OK clears the table, as the button does.
        SeenBox asked;
        answerNextBox(QMessageBox::Ok, &asked);
        QTest::keyClick(e.main->grd_Main, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(asked.shown);
        QCOMPARE(e.table().RecordCount(), 0);
        e.main->activateWindow(); // the closed question handed it back
        QVERIFY(QTest::qWaitForWindowActive(e.main));

        // Ctrl+I twice: on, then off again; the caption stays.
        QTest::keyClick(e.main->grd_Main, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(e.main->chk_Insert->isChecked());
        QTest::keyClick(e.main->grd_Main, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(!e.main->chk_Insert->isChecked());
        QCOMPARE(e.main->chk_Insert->text(), QStringLiteral("插入命令"));

        // Tab inside the grid moves between cells, as it always did.
        e.addRows(1);
        QTest::keyClick(e.main->grd_Main, Qt::Key_Home);
        const int column = e.main->grd_Main->currentIndex().column();
        QTest::keyClick(e.main->grd_Main, Qt::Key_Tab);
        QVERIFY(e.main->grd_Main->currentIndex().column() != column);

        const QList<QPair<QToolButton *, QString>> tips = {
            {e.main->btn_New, QStringLiteral("新建工程（Ctrl+N）")},
            {e.main->btn_Open, QStringLiteral("打开工程（Ctrl+O）")},
            {e.main->btn_Save, QStringLiteral("保存工程（Ctrl+S）")}};
        for (const auto &[button, tip] : tips)
            QCOMPARE(button->toolTip(), tip);
        QCOMPARE(e.main->chk_Insert->toolTip(), QStringLiteral("插入命令（Ctrl+I）"));
    }

    // --- colours -------------------------------------------------------------

    void rowsAreReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        for (bool dark : {true, false}) {
            const char *scheme = dark ? "dark" : "light";
            QTest::addRow("%s, plain row", scheme) << dark << 0 << false;
            QTest::addRow("%s, tinted row", scheme) << dark << 1 << false;
            QTest::addRow("%s, plain row selected", scheme) << dark << 2 << true;
            QTest::addRow("%s, tinted row selected", scheme) << dark << 3 << true;
        }
    }
    void rowsAreReadable()
    {
        QFETCH(bool, dark);
        QFETCH(int, row);
        QFETCH(bool, selected);
        const QPalette before = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        {
            Editor e;
            e.addRows(4);
            e.table().setCurrent(selected ? row : (row + 2) % 4);
            TProgramGrid *grid = e.main->grd_Main;
            grid->setFocus();
            QApplication::processEvents();
            const QImage shot = grid->viewport()->grab().toImage();
            // The row's caption cell, inside its cell lines.
            const QRect cell = grid->visualRect(grid->model()->index(row, int(Column::CmdCaption)));
            const RowPixels seen = measureRow(shot, cell.adjusted(2, 2, -3, -3).intersected(shot.rect()));
            if (row % 2 == 1 && !selected) // the money green stays
                QCOMPARE(seen.background, QColor(192, 220, 192));
            // A selection is drawn in the desktop's colours, which may be a
            // little softer; everything else is held to the usual 4.5 : 1.
            QVERIFY2(seen.textContrast >= (selected ? 3.0 : 4.5),
                     qPrintable(QStringLiteral("contrast %1 on %2").arg(seen.textContrast).arg(seen.background.name())));
        }
        QApplication::setPalette(before);
    }

    // --- project files from the desktop -------------------------------------

    void droppedProjectOpens()
    {
        Editor e;
        e.addRows(3);
        const QString project = writeProject(e.path(QStringLiteral("两行.bvx")));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(project)});
        // A file manager offers to move; the editor only ever takes a copy.
        const Dropped seen = dropOnGrid(e, mime, Qt::CopyAction | Qt::MoveAction);
        QVERIFY(seen.entered && seen.dropped);
        QCOMPARE(seen.enterAction, Qt::CopyAction);
        QCOMPARE(seen.dropAction, Qt::CopyAction);
        QCOMPARE(e.table().RecordCount(), 3); // opens once the drop is over
        QTRY_COMPARE(e.values(), QStringList({QStringLiteral("11"), QStringLiteral("22")}));
        QVERIFY(QFile::exists(project));
    }

    void dragsThatAreNotOneFileAreRefused_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::newRow("two files") << QStringList({QStringLiteral("file:///tmp/a.bvx"),
                                                   QStringLiteral("file:///tmp/b.bvx")})
                                   << QString();
        QTest::newRow("a web address") << QStringList({QStringLiteral("https://example.com/a.bvx")})
                                       << QString();
        QTest::newRow("plain text") << QStringList() << QStringLiteral("/tmp/a.bvx");
    }
    void dragsThatAreNotOneFileAreRefused()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        Editor e;
        QMimeData mime;
        QList<QUrl> list;
        for (const QString &u : urls)
            list << QUrl(u);
        if (!list.isEmpty())
            mime.setUrls(list);
        if (!text.isEmpty())
            mime.setText(text);
        QVERIFY(!dropOnGrid(e, mime, Qt::CopyAction).entered);
    }

    void refusedFilesLeaveTheTable_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("dropped") << "drop";
        QTest::newRow("named at start-up") << "argument";
    }
    void refusedFilesLeaveTheTable()
    {
        QFETCH(QString, how);
        Editor e;
        e.addRows(2);
        const QString notes = writeText(e.path(QStringLiteral("notes.txt")), "just some notes\n");
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        if (how == QLatin1String("drop")) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(notes)});
            QVERIFY(dropOnGrid(e, mime, Qt::CopyAction).dropped);
        } else {
            e.main->openStartupFiles({notes});
        }
        QTRY_VERIFY(box.shown);
        // The message 打开工程 gives for the same file.
        QVERIFY2(box.text.startsWith(QStringLiteral("无法打开工程文件“%1”").arg(QDir::toNativeSeparators(notes))),
                 qPrintable(box.text));
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(e.values(), QStringList({QStringLiteral("1000"), QStringLiteral("1001")}));
    }

    void fileNamedAtStartupOpensOnceTheEditorRuns()
    {
        Editor e;
        const QString project = writeProject(e.path(QStringLiteral("start.bvx")));
        e.main->openStartupFiles({project});
        QCOMPARE(e.table().RecordCount(), 0); // not before the event loop runs
        QTRY_COMPARE(e.values(), QStringList({QStringLiteral("11"), QStringLiteral("22")}));
        QCOMPARE(e.forms.created.size(), KindCount + 2);
        // Undo stops at the file the editor was started with; a later open
        // is a step like any other.
        QVERIFY(!e.main->gridEditing()->act_Undo->isEnabled());
        QTest::keyClick(e.main->grd_Main, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.values(), QStringList({QStringLiteral("11"), QStringLiteral("22")}));
        QVERIFY(!e.main->isWindowModified()); // as opened: nothing unsaved
        e.table().insertRows(0, {testing::delayRow(5)}); // not a step: the test's own
        QVERIFY(e.main->openProject(project));
        QTest::keyClick(e.main->grd_Main, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.values(), QStringList({QStringLiteral("5"), QStringLiteral("11"), QStringLiteral("22")}));

        // None: nothing happens at all. Several: none opens, and the user is told.
        Editor quiet;
        quiet.main->openStartupFiles({});
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        quiet.main->openStartupFiles({project, project});
        QTRY_VERIFY(box.shown);
        QCOMPARE(box.text, QStringLiteral("一次只能打开一个工程文件，命令行给出了 2 个，一个也没有打开。"));
        QCOMPARE(quiet.table().RecordCount(), 0);
    }
};

// Runs under the program's own application object, as the editor does.
int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
