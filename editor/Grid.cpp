#include "editor/Grid.h"

#include "editor/Find.h"
#include "editor/GridModel.h"
#include "model/ErrorBox.h"
#include "model/UiFont.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TProgramGrid::TProgramGrid(ProgramTable &table, QWidget *parent)
    : QTableView(parent), m_model(new GridModel(table, this))
{
    setObjectName(QStringLiteral("grd_Main"));
    setModel(m_model);

    setFont(uiFont(12));
    horizontalHeader()->setFont(uiFont(8));
    verticalHeader()->setFont(uiFont(8));

    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, QColor(192, 220, 192)); // money green
    setPalette(pal);
    setAlternatingRowColors(true);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Widths come from the columns' display widths in characters.
    const int charWidth = QFontMetrics(font()).averageCharWidth();
    for (int c = 0; c < ColumnCount; ++c) {
        const Column column = Column(c);
        setColumnHidden(c, !GridModel::isShown(column));
        setColumnWidth(c, GridModel::displayWidth(column) * charWidth + 4);
    }
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(m_model, &GridModel::tableCurrentChanged, this, &TProgramGrid::showTableCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
}

void TProgramGrid::showTableCurrent(int row)
{
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    // Keep the column the user stands in; otherwise the leftmost shown one.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    for (int visual = 0; column < 0 || isColumnHidden(column); ++visual)
        column = horizontalHeader()->logicalIndex(visual);
    const QModelIndex target = m_model->index(row, column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
    scrollTo(target);
}

void TProgramGrid::viewCurrentChanged(const QModelIndex &current)
{
    // While the table is between a change's two halves, the view's own
    // bookkeeping moves its cursor; the table says where it ends up.
    if (m_model->isChanging() || !current.isValid())
        return;
    m_model->table().setCurrent(current.row());
}

TFindFrm *TProgramGrid::findDialog()
{
    if (!m_find)
        m_find = new TFindFrm(*m_model, this);
    return m_find;
}

void TProgramGrid::openFind()
{
    TFindFrm *dialog = findDialog();
    dialog->edt_Find->selectAll();
    dialog->edt_Find->setFocus();
    dialog->exec();
}

void TProgramGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        return;
    }
    if (event->matches(QKeySequence::Find)
        || (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_F)) {
        guarded([this] { openFind(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void TProgramGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The row under the pointer is current after the first click.
        emit rowDoubleClicked();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
