#include "mainwindow/Grid.h"

#include "mainwindow/Find.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/RowColours.h"
#include "widgets/UiFont.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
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
    setItemDelegate(new TRowColours(this)); // every row readable in any palette

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    connect(m_model, &GridModel::tableRowsSelected, this, &TProgramGrid::showTableSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { keepCurrentSelected(); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &TProgramGrid::indicatorDoubleClicked);
    // Rows added or removed renumber the rows below them: repaint the
    // numbers on screen, whatever the table's size.
    const auto renumber = [this] { verticalHeader()->viewport()->update(); };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, verticalHeader()->viewport(), renumber);
    connect(m_model, &QAbstractItemModel::rowsMoved, verticalHeader()->viewport(), renumber);
}

QModelIndex TProgramGrid::rowIndex(int row) const
{
    // Keep the column the user stands in; otherwise the leftmost shown one.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    for (int visual = 0; column < 0 || isColumnHidden(column); ++visual)
        column = horizontalHeader()->logicalIndex(visual);
    return m_model->index(row, column);
}

RowSpans TProgramGrid::selectedRows() const
{
    RowSpans spans;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        spans.push_back({range.top(), range.bottom() - range.top() + 1});
    const int current = m_model->table().RecNo();
    if (current >= 0)
        spans.push_back({current, 1});
    return normalisedSpans(std::move(spans));
}

void TProgramGrid::showTableSelection(const RowSpans &rows)
{
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    for (const RowSpan &s : rows)
        selection.select(m_model->index(s.first, 0), m_model->index(s.end() - 1, last));
    const QModelIndex first = rowIndex(rows.front().first);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void TProgramGrid::keepCurrentSelected()
{
    // Whatever the view did, the current row stays highlighted.
    if (m_model->isChanging())
        return;
    const int row = m_model->table().RecNo();
    if (row >= 0 && !selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(rowIndex(row),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TProgramGrid::indicatorDoubleClicked(int row)
{
    // The first click of the two made the row current already; make sure.
    m_model->table().setCurrent(row);
    emit editRequested();
}

void TProgramGrid::showTableCurrent(int row)
{
    if (m_followingView)
        return; // the view is where the user put it, selection and all
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    const QModelIndex target = rowIndex(row);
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
    m_followingView = true;
    m_model->table().setCurrent(current.row());
    m_followingView = false;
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
    // The numeric keypad's keys come with a modifier of their own.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Alt+Up and Alt+Down move rows (see GridEditing); where the rows
    // cannot move, they do nothing rather than move the current row.
    if (modifiers == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TProgramGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressSwallowed = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    const int current = m_model->table().RecNo();
    if (current >= 0 && event->button() == Qt::LeftButton) {
        const bool onlyCtrl = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            == Qt::ControlModifier;
        // Below the last row there is nothing to pick: the selection stays.
        // A Ctrl+click on the current row would hide it: it stays selected.
        // A Ctrl+click on another selected row takes that row out of the
        // selection, and the current row stays where it is.
        if (!at.isValid() || (onlyCtrl && at.row() == current)) {
            m_pressSwallowed = true;
        } else if (onlyCtrl && selectionModel()->isRowSelected(at.row(), QModelIndex())) {
            selectionModel()->select(at, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            m_pressSwallowed = true;
        }
        if (m_pressSwallowed) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void TProgramGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressSwallowed && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TProgramGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressSwallowed && event->button() == Qt::LeftButton) {
        m_pressSwallowed = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

QItemSelectionModel::SelectionFlags TProgramGrid::selectionCommand(const QModelIndex &index,
                                                                   const QEvent *event) const
{
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (event && event->type() == QEvent::KeyPress) {
        // Ctrl with an arrow key would move the current row away from the
        // highlight, and Ctrl+Space would take the current row out of it:
        // Ctrl+arrows move as the arrows do, Ctrl+Space changes nothing.
        if (flags == QItemSelectionModel::NoUpdate)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        if (flags & QItemSelectionModel::Toggle)
            return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

void TProgramGrid::addMenuSection(const QList<QAction *> &actions)
{
    addActions(actions);
    QList<QPointer<QAction>> section;
    for (QAction *a : actions)
        section << a;
    m_menuSections << section;
}

QMenu *TProgramGrid::buildContextMenu(QWidget *parent)
{
    emit aboutToShowMenu();
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("GridMenu"));
    for (const QList<QPointer<QAction>> &section : m_menuSections) {
        if (!menu->isEmpty())
            menu->addSeparator();
        for (const QPointer<QAction> &a : section)
            if (a)
                menu->addAction(a);
    }
    return menu;
}

void TProgramGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menuSections.isEmpty()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    QMenu *menu = buildContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the menu key the menu opens at the current row, not the pointer.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    menu->popup(at);
    event->accept();
}

void TProgramGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The row under the pointer is current after the first click.
        emit editRequested();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
