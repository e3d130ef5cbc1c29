/*
 * Produces the program listing as a PDF file and, where printing is built in, on a printer or in a
 * preview. Each route first takes a listing from the grid, the project's file name and the current
 * time, and then paints that one object, so all its pages show the same state. Painting runs under
 * a progress wait. The PDF is built completely in memory before the target file is touched.
 */
#include "mainwindow/PrintListing.h"

#include "core/editing/ProgramDocument.h"
#include "core/editing/Prompts.h"
#include "core/files/SafeSave.h"
#include "mainwindow/Grid.h"
#include "mainwindow/ProgramListing.h"
#include "widgets/ErrorBox.h"
#include "widgets/ProgressWait.h"

#include <QAction>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>

#ifdef CORVANE_PRINTING
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#endif

namespace {

QAction *makeAction(QObject *owner, const char *name, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    return action;
}

#ifdef CORVANE_PRINTING
// The pages the print dialog asked for; all when it asked for none.
ProgramListing::PageWanted pagesAsked(const QPrinter &printer)
{
    // An empty function stands for all pages. With the ranges 2-3 and 5, the returned one accepts
    // 2, 3 and 5 and refuses 4. The ranges are copied into it, so it does not depend on the
    // printer later.
    const QPageRanges ranges = printer.pageRanges();
    if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty())
        return {};
    return [ranges](int page) { return ranges.contains(page); };
}
#endif

} // namespace

ListingPrint::ListingPrint(TProgramGrid &grid, const ProgramDocument &document)
    : QObject(&grid), m_grid(grid), m_document(document)
{
#ifdef CORVANE_PRINTING
    act_Print = makeAction(this, "act_Print", QStringLiteral("打印…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    act_PrintPreview = makeAction(this, "act_PrintPreview", QStringLiteral("打印预览…"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(act_Print, &QAction::triggered, this, [this] { guarded([this] { print(); }); });
    connect(act_PrintPreview, &QAction::triggered, this, [this] { guarded([this] { preview(); }); });
#endif
    act_ExportPdf = makeAction(this, "act_ExportPdf", QStringLiteral("导出PDF…"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(act_ExportPdf, &QAction::triggered, this, [this] { guarded([this] { exportPdf(); }); });
}

QList<QAction *> ListingPrint::menuActions() const
{
    QList<QAction *> actions;
    // Without CORVANE_PRINTING the first two actions are not created, and the check keeps null
    // pointers out of the menu.
    for (QAction *a : {act_Print, act_PrintPreview, act_ExportPdf})
        if (a)
            actions << a;
    return actions;
}

ProgramListing ListingPrint::listing() const
{
    return ProgramListing::ofGrid(m_grid, m_document.fileName(), QDateTime::currentDateTime());
}

// Gives nothing when painting reports false, so a partly painted document is not returned as a
// finished one.
std::optional<QByteArray> ListingPrint::pdfOf(const ProgramListing &listing, const std::function<bool(double)> &progress)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape); // room for the descriptions
        // On A4 landscape, 297 mm wide, the side margins of 15 mm each leave 267 mm for the
        // listing.
        pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        // In dots per inch: the 297 mm of the page's width become about 3508 dots.
        pdf.setResolution(300);
        pdf.setTitle(listing.fileText());
        pdf.setCreator(QStringLiteral("Corvane3"));
        if (!listing.paint(pdf, {}, progress))
            return std::nullopt;
    } // the writer finishes the file as it goes
    return bytes.data();
}

bool ListingPrint::exportPdfTo(const QString &path)
{
    const ProgramListing made = listing();
    std::optional<QByteArray> pdf;
    const bool done = runWithProgress(
        m_grid.window(), questionCaption(), QStringLiteral("正在导出PDF…"),
        [&](const WorkProgress &progress) { pdf = pdfOf(made, progress); }, m_progressAfter);
    // The wait and the painting report separately, so both must have succeeded before anything is
    // written.
    if (!done || !pdf)
        return false; // cancelled: no file written
    // Reached only with the whole PDF at hand, so a cancelled export leaves a file already at this
    // path as it was.
    if (const std::optional<safesave::Failure> failure = safesave::replaceFile(path, *pdf)) {
        showErrorBox(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), failure->reason));
        return false;
    }
    return true;
}

void ListingPrint::exportPdf()
{
    const QString project = m_document.fileName();
    // Only the last suffix is dropped: a project named part.v2.txt suggests part.v2.pdf. A project
    // without a file name gets a fixed name in the home folder.
    const QString name = project.isEmpty() ? QStringLiteral("程序清单.pdf")
                                           : QFileInfo(project).completeBaseName() + QStringLiteral(".pdf");
    const QString folder = project.isEmpty() ? QDir::homePath() : QFileInfo(project).absolutePath();
    QString path = QFileDialog::getSaveFileName(m_grid.window(), QStringLiteral("导出PDF"), QDir(folder).filePath(name),
                                                QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name typed without the ending gets it, so list becomes list.pdf, while list.PDF stays as
    // it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    exportPdfTo(path);
}

#ifdef CORVANE_PRINTING
void ListingPrint::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Taken before the dialog opens, because the document name it supplies must be set on the
    // printer by then.
    const ProgramListing made = listing();
    printer.setDocName(made.fileText());
    printer.setPageOrientation(QPageLayout::Landscape); // room for the descriptions
    QPrintDialog dialog(&printer, m_grid.window());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept apart from the wait's own result to tell two failures from each other: a cancelled wait
    // ends silently, while a wait that ran to its end without a painted listing shows the message
    // below.
    bool painted = false;
    const bool done = runWithProgress(
        m_grid.window(), questionCaption(), QStringLiteral("正在打印程序清单…"),
        [&](const WorkProgress &progress) {
            // The page choice is read here, after the dialog has stored the user's ranges in the
            // printer.
            painted = made.paint(printer, pagesAsked(printer), [&](double part) {
                if (progress(part))
                    return true;
                printer.abort(); // while the pages are still open: nothing goes to the printer
                return false;
            });
        },
        m_progressAfter);
    if (done && !painted)
        showErrorBox(QStringLiteral("无法打印：打印机没有接受程序清单"));
}

void ListingPrint::preview()
{
    QPrinter printer(QPrinter::HighResolution);
    const ProgramListing made = listing();
    printer.setDocName(made.fileText());
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, m_grid.window());
    dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // Painted again whenever the page is set up anew, and when the preview prints.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        // Neither the wait's result nor the painting's is looked at, so a cancelled preparation
        // shows no message. The page choice is read from the printer handed in, at each request.
        runWithProgress(
            &dialog, questionCaption(), QStringLiteral("正在准备打印预览…"),
            [&](const WorkProgress &progress) { made.paint(*target, pagesAsked(*target), progress); },
            m_progressAfter);
    });
    // Blocks until the preview is closed, which keeps the listing and printer alive for the
    // handler above that captures by reference.
    dialog.exec();
}
#else
// Without printing support no action leads to these two; the empty bodies keep the class's
// functions defined in both builds.
void ListingPrint::print() {}
void ListingPrint::preview() {}
#endif
