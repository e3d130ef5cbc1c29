/*
 * Keeps the window title and three status bar labels in step with the program document. Table
 * listener calls for inserted or removed rows, resets and a new current row rewrite only the two
 * row labels. A change in the edit history runs the full refresh, which also redoes the title, the
 * modified mark and the path.
 */
#include "mainwindow/DocumentStatus.h"

#include "core/editing/ProgramDocument.h"
#include "widgets/Accessible.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

QLabel *makePane(QStatusBar *bar, const char *name, int width)
{
    auto *pane = new QLabel(bar);
    pane->setObjectName(QLatin1String(name));
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(width);
    return pane;
}

} // namespace

DocumentStatus::DocumentStatus(QMainWindow &window, ProgramDocument &document, QStatusBar *bar)
    : QObject(&window), m_window(window), m_document(document)
{
    lbl_RowCount = makePane(bar, "lbl_RowCount", 70);
    lbl_CurrentRow = makePane(bar, "lbl_CurrentRow", 80);
    lbl_FilePath = makePane(bar, "lbl_FilePath", 0);
    setSpokenName(lbl_FilePath, QStringLiteral("工程文件"));
    // Beside the message pane, before the version panes; the path takes
    // what room is left, and shows in full as its tip.
    bar->insertPermanentWidget(1, lbl_RowCount);
    bar->insertPermanentWidget(2, lbl_CurrentRow);
    bar->insertPermanentWidget(3, lbl_FilePath);
    // Must be set before the first refresh, which shortens the path to this width less 8: 240
    // gives 232 pixels.
    lbl_FilePath->setMaximumWidth(240);
    m_document.Mem_Main().addListener(this);
    connect(&m_document.flow(), &EditFlow::historyChanged, this, &DocumentStatus::refresh);
    refresh();
}

// The document must still be alive here, as its table is asked to drop this listener.
DocumentStatus::~DocumentStatus() { m_document.Mem_Main().removeListener(this); }

void DocumentStatus::refresh()
{
    const QString &file = m_document.fileName();
    if (file.isEmpty()) {
        // Without a file the mark is off, even when the edit history is not clean.
        m_window.setWindowModified(false);
        m_window.setWindowTitle(QStringLiteral("Corvane3"));
    } else {
        // Qt reads "[*]" in a title as the mark's place; "[*][*]" shows it as written.
        const QString name = QFileInfo(file).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        // The title goes first: Qt warns when a window is marked modified while its title has no
        // place for the mark.
        m_window.setWindowTitle(QStringLiteral("Corvane3 - %1[*]").arg(name));
        m_window.setWindowModified(!m_document.flow().isClean());
    }
    const QString shown = QDir::toNativeSeparators(file);
    lbl_FilePath->setToolTip(shown);
    lbl_FilePath->setText(lbl_FilePath->fontMetrics().elidedText(shown, Qt::ElideMiddle,
                                                                 lbl_FilePath->maximumWidth() - 8));
    showRows();
}

void DocumentStatus::showRows()
{
    const ProgramTable &table = m_document.Mem_Main();
    lbl_RowCount->setText(QStringLiteral("共 %1 行").arg(table.RecordCount()));
    // RecNo counts from 0 and is negative without a current row: 0 shows as 1, -1 as a dash.
    lbl_CurrentRow->setText(table.RecNo() < 0 ? QStringLiteral("当前行 -")
                                              : QStringLiteral("当前行 %1").arg(table.RecNo() + 1));
}
