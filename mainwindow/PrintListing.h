#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <chrono>
#include <optional>

class ProgramDocument;
class ProgramListing;
class QAction;
class TProgramGrid;

// 打印… (Ctrl+P), 打印预览… (Ctrl+Shift+P) and 导出PDF… (Ctrl+Shift+E): the
// program listing (ProgramListing) through Qt's print dialog and its print
// preview, and into a PDF file put in place by the safe save, so a failed
// export leaves any file already there as it was. A listing that takes
// longer than half a second shows its progress and can be cancelled: a
// cancelled print is abandoned where the printing system allows it, a
// cancelled export writes nothing. Where
// this Qt has no printing, only the export is offered.
class ListingPrint : public QObject
{
    Q_OBJECT

public:
    // Belongs to the grid and goes with it; the file name is the document's.
    ListingPrint(TProgramGrid &grid, const ProgramDocument &document);

    QAction *act_Print = nullptr;        // nullptr without printing
    QAction *act_PrintPreview = nullptr; // nullptr without printing
    QAction *act_ExportPdf = nullptr;
    // The grid's context menu shows them as one section.
    QList<QAction *> menuActions() const;

    void print();
    void preview();
    void exportPdf();
    // The export once its dialog has given the name. False when it was
    // cancelled or failed (and said why).
    bool exportPdfTo(const QString &path);

    // The listing as PDF on A4 landscape, or nothing once PROGRESS asked to stop.
    static std::optional<QByteArray> pdfOf(const ProgramListing &listing,
                                           const std::function<bool(double)> &progress = {});

    // For tests: how long a listing is made before it shows its progress.
    void setProgressAfter(std::chrono::milliseconds after) { m_progressAfter = after; }

private:
    ProgramListing listing() const;

    TProgramGrid &m_grid;
    const ProgramDocument &m_document;
    std::chrono::milliseconds m_progressAfter{500};
};
