// The printed program listing, as the user makes it from the main window:
// 导出PDF… writes what 打印… prints and 打印预览… shows. The PDF is read
// back with poppler's tools where they are installed (tools/setup.sh).
#include "app/Startup.h"
#include "mainwindow/Grid.h"
#include "mainwindow/MachineActions.h"
#include "mainwindow/PrintListing.h"
#include "mainwindow/ProgramListing.h"
#include "mainwindow/main.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "support/TableFixture.h"
#include "widgets/UiFont.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPdfWriter>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef CORVANE_PRINTING
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#endif

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;

namespace {

// The pages a PDF says it has.
int pdfPages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

// The text of each page, as poppler reads it; nothing without poppler.
std::optional<QStringList> pdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess run;
    run.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                     QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QStringList{QStringLiteral("pdftotext failed")};
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The fonts a PDF holds, as poppler lists them.
QString pdfFonts(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (tool.isEmpty())
        return QString();
    QProcess run;
    run.start(tool, {path});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The numbers that begin a page's lines: its rows.
QList<int> rowNumbers(const QString &page)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\s+7\\s"), QRegularExpression::MultilineOption);
    QList<int> rows;
    for (auto it = numbered.globalMatch(page); it.hasNext();)
        rows << it.next().captured(1).toInt();
    return rows;
}

// The PDF at PATH holds the listing of rows 1..ROWS (delays of 1..ROWS ms),
// page by page: every row once and in order, under the grid's titles, each
// page with the file's name, the date and its number.
void checkListing(const QString &pdf, int rows, const QString &fileName)
{
    const std::optional<QStringList> text = pdfText(pdf);
    QVERIFY(text);
    const int pages = pdfPages(testing::contentsOf(pdf));
    const QDate today = QDate::currentDate();
    QCOMPARE(text->size(), pages);
    QList<int> seen;
    for (int p = 0; p < pages; ++p) {
        const QString &page = text->at(p);
        QVERIFY2(page.contains(fileName), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("打印于 ") + today.toString(QStringLiteral("yyyy-MM-dd"))));
        QVERIFY(page.contains(QStringLiteral("第%1页，共%2页").arg(p + 1).arg(pages)));
        // The shown columns in the grid's order; the hidden CmdColor is not printed.
        static const QRegularExpression titles(QStringLiteral("CmdID\\s+ObjectID\\s+命令描述\\s+值\\s+Value2\\s+Value3"));
        QVERIFY2(titles.match(page).hasMatch(), qPrintable(page));
        QVERIFY(!page.contains(QStringLiteral("CmdColor")));
        const QList<int> here = rowNumbers(page);
        if (p + 1 < pages)
            QCOMPARE(here.size(), rowNumbers(text->at(0)).size()); // full pages alike
        seen += here;
    }
    QList<int> expected;
    for (int r = 1; r <= rows; ++r)
        expected << r;
    QCOMPARE(seen, expected);
    if (rows > 0) // the Chinese descriptions, as written
        QVERIFY(text->at(0).contains(QStringLiteral("[延时=1ms]")));
    // In a face that writes Chinese, the one the windows use.
    const QString fonts = pdfFonts(pdf);
    const QStringList families = uiFontFamilies();
    QVERIFY(!families.isEmpty());
    bool chineseFace = false;
    for (const QString &f : families)
        chineseFace = chineseFace || fonts.contains(QString(f).remove(QLatin1Char(' ')), Qt::CaseInsensitive);
    QVERIFY2(chineseFace, qPrintable(fonts));
}

struct Editor
{
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();

    explicit Editor(int rows)
    {
        table.replaceAll(testing::delayRows(1, rows));
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.grd_Main->setFocus();
    }
    QString path(const QString &name) const { return scratch.filePath(name); }
    // A key where the focus is in the main window. (A desktop gives the
    // window back when a dialog closes; the offscreen platform leaves none
    // active.)
    void press(Qt::Key key, Qt::KeyboardModifiers mods)
    {
        if (QApplication::activeWindow() != &main) {
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
        }
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // 导出PDF… by its key, the file dialog answered with PATH.
    void exportPdf(const QString &path)
    {
        onNextModal([path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    }
};

} // namespace

class TestPrintListing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initialiseApplication(); }

    // The listing as a PDF: every row once, in order, under the grid's
    // titles, each page with the file's name, the date and its number.
    void pdfHoldsTheListingPageByPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("onePage");
        QTest::newRow("empty program") << 0 << true;
        QTest::newRow("three rows") << 3 << true;
        QTest::newRow("several pages") << 150 << false;
    }
    void pdfHoldsTheListingPageByPage()
    {
        QFETCH(int, rows);
        QFETCH(bool, onePage);
        Editor e(rows);
        e.main.document().setFileName(e.path(QStringLiteral("装配线.bvx")));
        const QString pdf = e.path(QStringLiteral("清单.pdf"));
        e.exportPdf(pdf);
        QTRY_VERIFY(QFile::exists(pdf));
        const QByteArray bytes = testing::contentsOf(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        const int pages = pdfPages(bytes);
        QCOMPARE(pages == 1, onePage);

        if (!pdfText(pdf))
            QSKIP("poppler's pdftotext is not installed (tools/setup.sh installs it)");
        checkListing(pdf, rows, QStringLiteral("装配线.bvx"));
    }

    // The columns as the user arranged them: moved titles print moved.
    void listingFollowsTheGridsColumns()
    {
        Editor e(2);
        QHeaderView *titles = e.main.grd_Main->horizontalHeader();
        titles->moveSection(titles->visualIndex(int(Column::Value)), 0);
        const QString pdf = e.path(QStringLiteral("moved.pdf"));
        e.exportPdf(pdf);
        QTRY_VERIFY(QFile::exists(pdf));
        const std::optional<QStringList> text = pdfText(pdf);
        if (!text)
            QSKIP("poppler's pdftotext is not installed");
        QVERIFY2(text->at(0).contains(QRegularExpression(QStringLiteral("值\\s+CmdID\\s+ObjectID\\s+命令描述\\s+Value2"))),
                 qPrintable(text->at(0)));
        QVERIFY(text->at(0).contains(QStringLiteral("未保存的程序"))); // no file yet
    }

    // The column of values in the machine's units, when the grid shows it,
    // prints like the others.
    void unitColumnPrintsWhenShown()
    {
        Editor e(0);
        ProgramRow move;
        move.CmdID = 5;
        move.Value = 6400;
        move.CmdCaption = QStringLiteral("[第0轴][相对移动调整量=6400]");
        Machine machine;
        machine.axes[0].scaled = true;
        machine.axes[0].division = 16;
        machine.axes[0].pitch = 5; // 640 pulses a millimetre
        e.main.flow().OpenProject({move}, machine);
        e.main.machineActions()->act_UnitColumn->trigger();
        const QString pdf = e.path(QStringLiteral("units.pdf"));
        e.exportPdf(pdf);
        QTRY_VERIFY(QFile::exists(pdf));
        const std::optional<QStringList> text = pdfText(pdf);
        if (!text)
            QSKIP("poppler's pdftotext is not installed");
        QVERIFY2(text->at(0).contains(QStringLiteral("单位换算")), qPrintable(text->at(0)));
        QVERIFY2(text->at(0).contains(QStringLiteral("6400 脉冲 = 10.000 mm")), qPrintable(text->at(0)));
    }

    // The pages a print dialog asks for, and only those, each numbered as
    // in the whole listing.
    void onlyThePagesAskedForArePainted()
    {
        Editor e(150);
        const QString whole = e.path(QStringLiteral("whole.pdf")), part = e.path(QStringLiteral("part.pdf"));
        QVERIFY(e.main.listingPrint()->exportPdfTo(whole));
        const int pages = pdfPages(testing::contentsOf(whole));
        QVERIFY(pages >= 3);
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            QPdfWriter pdf(&file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(QPageLayout::Landscape);
            pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
            pdf.setResolution(300);
            const ProgramListing listing = ProgramListing::ofGrid(*e.main.grd_Main, QString(), QDateTime::currentDateTime());
            QVERIFY(listing.paint(pdf, [](int page) { return page == 2 || page == 3; }));
        }
        file.close();
        QCOMPARE(pdfPages(testing::contentsOf(part)), 2);
        const std::optional<QStringList> text = pdfText(part);
        if (!text)
            QSKIP("poppler's pdftotext is not installed");
        QVERIFY(text->at(0).contains(QStringLiteral("第2页，共%1页").arg(pages)));
        QVERIFY(text->at(1).contains(QStringLiteral("第3页，共%1页").arg(pages)));
        const QList<int> first = rowNumbers(text->at(0));
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.first(), first.size() + 1); // page 1's rows come before
    }

    // A long listing shows its progress; cancelled, it writes nothing and
    // leaves the file that was there.
    void longExportCanBeCancelled()
    {
        Editor e(300000);
        const QString pdf = e.path(QStringLiteral("old.pdf"));
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        e.main.listingPrint()->setProgressAfter(std::chrono::milliseconds(0));
        QString shown;
        onNextModal([&](QWidget *progress) {
            shown = progress->objectName() + QLatin1Char('/') + progress->windowTitle();
            QTest::mouseClick(progress->findChild<QPushButton *>(QStringLiteral("btn_NO")), Qt::LeftButton);
        });
        QVERIFY(!e.main.listingPrint()->exportPdfTo(pdf));
        QCOMPARE(shown, QString("ProgressFrm/提示"));
        QCOMPARE(testing::contentsOf(pdf), QByteArray("the old file"));
    }

    void failedExportSaysWhy()
    {
        Editor e(2);
        const QString pdf = e.path(QStringLiteral("no such folder/清单.pdf"));
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        QVERIFY(!e.main.listingPrint()->exportPdfTo(pdf));
        QVERIFY(box.shown);
        QVERIFY2(box.text.startsWith(QStringLiteral("无法写入文件“%1”：").arg(QDir::toNativeSeparators(pdf))),
                 qPrintable(box.text));
        QVERIFY(!QFile::exists(pdf));
    }

    // Ctrl+P prints the same pages through the print dialog; the preview
    // shows them.
    void printAndPreviewShowTheSamePages()
    {
#ifndef CORVANE_PRINTING
        QSKIP("this Qt has no printing");
#else
        Editor e(150);
        const QString exported = e.path(QStringLiteral("exported.pdf"));
        QVERIFY(e.main.listingPrint()->exportPdfTo(exported));
        const int pages = pdfPages(testing::contentsOf(exported));
        QVERIFY(pages > 1);

#ifndef Q_OS_WIN // there the print dialog is the system's own, out of a test's reach
        const QString printed = e.path(QStringLiteral("printed.pdf"));
        bool asked = false;
        SeenBox failed; // the print must not say it failed
        answerNextBox(QMessageBox::Ok, &failed);
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            QVERIFY(dialog);
            asked = true;
            // The dialog's own choice of a PDF file, its last printer.
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(printers && file);
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(printed);
            dialog->accept();
        });
        e.press(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(asked);
        QVERIFY2(!failed.shown, qPrintable(failed.text));
        if (pdfText(printed)) // the same listing, on the page the dialog chose
            checkListing(printed, 150, QStringLiteral("未保存的程序"));
        else
            QVERIFY(pdfPages(testing::contentsOf(printed)) > 1);
#endif

        int previewed = -1;
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(w);
            QVERIFY(dialog);
            dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
            dialog->printer()->setPageOrientation(QPageLayout::Landscape);
            dialog->printer()->setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
            auto *view = dialog->findChild<QPrintPreviewWidget *>();
            view->updatePreview();
            previewed = view->pageCount();
            dialog->reject();
        });
        e.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(previewed, pages);
#endif
    }
};

QTEST_MAIN(TestPrintListing)
#include "tst_printlisting.moc"
