// What the main window says about the file it holds: the title with the
// file's name and the mark of unsaved changes (set by an edit, cleared by
// undoing back to what was opened or saved, and by a save), the status bar's
// row count, current row and path, and the recently opened files, kept in
// the settings file across a restart without touching its other lines.
#include "app/Startup.h"
#include "core/format/ProjectFile.h"
#include "core/record/Gb18030Codec.h"
#include "core/record/Kinds.h"
#include "mainwindow/DocumentStatus.h"
#include "mainwindow/main.h"
#include "mainwindow/RecentFiles.h"
#include "support/CommandRows.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "support/ToolbarCommands.h"
#include "widgets/CmdFrm.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <QtTest>

using testing::answerNextBox;
using testing::contentsOf;
using testing::onNextModal;
using testing::row;
using testing::SeenBox;
using testing::writeFile;

namespace {

struct Editor
{
    StartedForms forms;
    TMainFrm &main;
    ProgramTable &table;

    explicit Editor(const QString &settingsFile)
        : forms(createForms(settingsFile)), main(*forms.main), table(main.document().Mem_Main())
    {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // The title as the window system shows it, the mark put in.
    QString shownTitle() const { return main.windowHandle()->title(); }
    QString pane(const char *name) const { return main.findChild<QLabel *>(QLatin1String(name))->text(); }

    void addDelay(const QString &value) { testing::addDelayFromToolbar(main, value); }
    void saveAs(const QString &path)
    {
        onNextModal([path](QWidget *w) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                dialog->selectFile(path);
                static_cast<QDialog *>(dialog)->accept();
            }
        });
        main.btn_Save->click();
    }
    // The entries of 最近打开 as the menu shows them when it opens.
    QList<QAction *> recentEntries() const
    {
        QMenu *menu = main.recentFiles()->menu_Recent;
        emit menu->aboutToShow();
        QList<QAction *> entries;
        for (QAction *a : menu->actions())
            if (a->objectName().startsWith(QLatin1String("act_Recent")))
                entries << a;
        return entries;
    }
    QStringList recentTips() const
    {
        QStringList tips;
        for (QAction *a : recentEntries())
            tips << a->toolTip();
        return tips;
    }
};

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// How dark the darkest pixel of an entry is: its text.
int darkestIn(const QImage &picture, const QRect &entry)
{
    int darkest = 255;
    for (int y = entry.top(); y <= entry.bottom(); ++y)
        for (int x = entry.left(); x <= entry.right(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

} // namespace

class TestFileState : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString project(const QString &name, int rows = 3)
    {
        QList<ProgramRow> r;
        for (int i = 0; i < rows; ++i)
            r << row(Delay, 0, QStringLiteral("[延时=%1ms]").arg(i), i);
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, ProjectFile::write(r));
        return path;
    }

private slots:
    void initTestCase() { initialiseApplication(); }

    void titleAndMarkFollowTheSavedState()
    {
        Editor e(m_dir.filePath(QStringLiteral("title.ini")));
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3"));
        QCOMPARE(e.pane("lbl_RowCount"), QStringLiteral("共 0 行"));
        QCOMPARE(e.pane("lbl_CurrentRow"), QStringLiteral("当前行 -"));
        QCOMPARE(e.pane("lbl_FilePath"), QString());
        e.addDelay(QStringLiteral("5")); // nothing open: the title stays as it is
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3"));

        const QString file = project(QStringLiteral("门/自动门.bvx"));
        e.main.openProject(file);
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx"));
        QCOMPARE(e.pane("lbl_RowCount"), QStringLiteral("共 3 行"));
        QCOMPARE(e.pane("lbl_CurrentRow"), QStringLiteral("当前行 1"));
        QCOMPARE(e.main.findChild<QLabel *>(QStringLiteral("lbl_FilePath"))->toolTip(), native(file));
        QVERIFY(e.pane("lbl_FilePath").endsWith(QStringLiteral("自动门.bvx")));

        e.addDelay(QStringLiteral("7"));
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx*"));
        QCOMPARE(e.pane("lbl_RowCount"), QStringLiteral("共 4 行"));
        QCOMPARE(e.pane("lbl_CurrentRow"), QStringLiteral("当前行 4"));
        e.main.flow().Undo();
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx"));
        e.main.flow().Redo();
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx*"));
        e.main.flow().Undo();
        e.main.flow().Undo(); // the open itself: the table is no longer the file
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx*"));
        e.main.flow().Redo();
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx"));

        // Undone past the opened state and changed otherwise: no undo comes
        // back to the file, only a save clears the mark.
        e.main.flow().Undo();
        e.addDelay(QStringLiteral("8"));
        e.main.flow().Undo();
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 自动门.bvx*"));
        const QString saved = m_dir.filePath(QStringLiteral("另存.bvx"));
        e.saveAs(saved);
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 另存.bvx"));
        QCOMPARE(e.main.findChild<QLabel *>(QStringLiteral("lbl_FilePath"))->toolTip(), native(saved));

#ifndef Q_OS_WIN // where "*" cannot be in a file's name
        // A name that holds Qt's placeholder shows as it is written.
        const QString odd = m_dir.filePath(QStringLiteral("版本[*]2.bvx"));
        e.saveAs(odd);
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 版本[*]2.bvx"));
        e.addDelay(QStringLiteral("9"));
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3 - 版本[*]2.bvx*"));
#else
        e.addDelay(QStringLiteral("9"));
#endif

        answerNextBox(QMessageBox::Ok);
        e.main.btn_New->click();
        QCOMPARE(e.shownTitle(), QStringLiteral("Corvane3"));
        QCOMPARE(e.pane("lbl_FilePath"), QString());
        QCOMPARE(e.pane("lbl_RowCount"), QStringLiteral("共 0 行"));
    }

    // The last eight files opened or saved, newest first; the list outlives
    // the editor in its own section of the settings file, whose other lines
    // (in GB18030 here, as a Chinese Windows keeps it) stay byte for byte.
    void recentFilesSurviveARestart()
    {
        const QString settings = m_dir.filePath(QStringLiteral("recent.ini"));
        { Editor first(settings); } // the calculator's section, as it writes it
        const QByteArray seed = contentsOf(settings)
            + gb18030::encode(QStringLiteral("; 用户的注释\r\n[其他]\r\n名字 = 值\r\n\r\n"));
        writeFile(settings, seed);

        QStringList files;
        for (int i = 1; i <= 9; ++i)
            files << project(QStringLiteral("工程/第%1个.bvx").arg(i));
        const QString saved = m_dir.filePath(QStringLiteral("工程/保存的.bvx"));
        QStringList expected;
        {
            Editor e(settings);
            QCOMPARE(e.recentTips(), QStringList());
            for (const QString &f : files)
                e.main.openProject(f);
            e.main.openProject(files[2]); // again: to the top, not twice
            e.saveAs(saved);
            expected = QStringList{saved, files[2], files[8], files[7], files[6], files[5], files[4], files[3]};
            QStringList tips;
            for (const QString &f : expected)
                tips << native(f);
            QCOMPARE(e.recentTips(), tips);
            QCOMPARE(e.recentEntries().first()->text(), QStringLiteral("&1 保存的.bvx"));

            // A file that is gone shows greyed out, and is still there to
            // choose: the open's message, and it leaves the list.
            QVERIFY(QFile::remove(files[7]));
            QMenu *menu = e.main.recentFiles()->menu_Recent;
            menu->popup(QPoint(0, 0)); // filled as it opens
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QList<QAction *> shown = menu->actions();
            shown.removeIf([](QAction *a) { return !a->objectName().startsWith(QLatin1String("act_Recent")); });
            QCOMPARE(shown.at(3)->toolTip(), native(files[7]));
            const QImage picture = menu->grab().toImage();
            menu->hide();
            QVERIFY(darkestIn(picture, menu->actionGeometry(shown.at(2))) < 64);   // black text
            QVERIFY(darkestIn(picture, menu->actionGeometry(shown.at(3))) >= 128); // grey text
            QVERIFY(shown.at(3)->isEnabled());
            SeenBox box;
            answerNextBox(QMessageBox::Ok, &box);
            e.recentEntries().at(3)->trigger();
            QVERIFY(box.shown);
            QCOMPARE(box.text, QStringLiteral("无法打开工程文件“%1”：\n文件不存在。").arg(native(files[7])));
            expected.removeAll(files[7]);
            tips.removeAll(native(files[7]));
            QCOMPARE(e.recentTips(), tips);
            QCOMPARE(contentsOf(settings), seed); // written back as the editor ends
        }
        const QByteArray after = contentsOf(settings);
        QVERIFY(after.startsWith(seed));
        QStringList lines = gb18030::decode(after.mid(seed.size())).split(QLatin1Char('\n'));
        for (QString &l : lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        QCOMPARE(lines.takeFirst(), QStringLiteral("[MainFrm_RecentFiles]"));
        for (int i = 0; i < RecentFiles::MaxFiles; ++i)
            QCOMPARE(lines.value(i), QStringLiteral("File%1=%2").arg(i + 1).arg(expected.value(i)));

        {
            Editor e(settings);
            QCOMPARE(e.main.recentFiles()->files(), expected);
            e.recentEntries(); // the menu as it opens
            QAction *clear = e.main.recentFiles()->menu_Recent->findChild<QAction *>(QStringLiteral("act_ClearRecent"));
            QVERIFY(clear && clear->isEnabled());
            clear->trigger();
            QCOMPARE(e.recentTips(), QStringList());
        }
        QVERIFY(contentsOf(settings).startsWith(seed));
        Editor e(settings);
        QCOMPARE(e.main.recentFiles()->files(), QStringList());
    }
};

QTEST_MAIN(TestFileState)
#include "tst_filestate.moc"
