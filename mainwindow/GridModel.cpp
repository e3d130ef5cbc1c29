/*
 * Presents the program table to Qt's views as a flat, read-only model and passes the table's
 * notifications on as model signals. The table calls the before and after methods in pairs around
 * each change, and each pair becomes Qt's matching begin and end calls, with m_changing set
 * throughout. Cell text is made in one place, so what is displayed and what the find searches
 * agree. An optional last column gets its text from m_units instead of the row's fields.
 */
#include "mainwindow/GridModel.h"

#include <array>

GridModel::GridModel(ProgramTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
    setObjectName(QStringLiteral("ds_Main"));
    m_table.addListener(this);
}

// The table holds a plain listener registration, so it has to outlive the model and be told when
// the model goes.
GridModel::~GridModel()
{
    m_table.removeListener(this);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children: a valid parent is a cell, and under it there is nothing.
    return parent.isValid() ? 0 : m_table.RecordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount + (m_unitColumn ? 1 : 0);
}

QString GridModel::unitColumnTitle() { return QStringLiteral("单位换算"); }

void GridModel::setUnitColumn(bool shown)
{
    if (shown == m_unitColumn)
        return;
    // Qt needs the begin call while columnCount() still gives the old number and the end call once
    // it gives the new one, so the flag changes between them.
    if (shown)
        beginInsertColumns(QModelIndex(), UnitColumn, UnitColumn);
    else
        beginRemoveColumns(QModelIndex(), UnitColumn, UnitColumn);
    m_unitColumn = shown;
    if (shown)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::machineChanged()
{
    // With no rows the last index would be row -1, which is invalid.
    if (m_unitColumn && m_table.RecordCount() > 0)
        emit dataChanged(index(0, UnitColumn), index(m_table.RecordCount() - 1, UnitColumn));
}

// ROW must exist in the table; only data() checks that beforehand.
QString GridModel::cellText(int row, Column c) const
{
    // UnitColumn lies just past the enumerated columns, so it is compared as a number and handled
    // before the switch.
    if (int(c) == UnitColumn)
        return m_unitColumn ? m_units.text(row) : QString();
    const ProgramRow &r = m_table.row(row);
    switch (c) {
    case Column::CmdID: return QString::number(r.CmdID);
    case Column::ObjectID: return QString::number(r.ObjectID);
    case Column::CmdCaption: return r.CmdCaption;
    case Column::CmdColor: return r.CmdColor ? QString::number(*r.CmdColor) : QString();
    case Column::Value: return QString::number(r.Value);
    case Column::Value2: return QString::number(r.Value2);
    case Column::Value3: return QString::number(r.Value3);
    }
    return {};
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // Also rejects a column beyond columnCount(), so the unit column gets past this only while it
    // is shown.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (index.column() == UnitColumn)
        return role == Qt::DisplayRole ? QVariant(m_units.text(index.row())) : QVariant();
    const Column c = Column(index.column());
    // Numbers are shown as the text the find searches: signed decimal,
    // without the grouping a locale-aware delegate would add.
    if (role == Qt::DisplayRole) {
        if (c == Column::CmdColor && !m_table.row(index.row()).CmdColor)
            return {}; // no value, not an empty text
        return cellText(index.row(), c);
    }
    if (role == Qt::TextAlignmentRole && c != Column::CmdCaption)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QString GridModel::columnTitle(Column c)
{
    switch (c) {
    case Column::CmdCaption: return QStringLiteral("命令描述");
    case Column::Value: return QStringLiteral("值");
    default: return columnName(c);
    }
}

int GridModel::displayWidth(Column c)
{
    static const std::array<int, ColumnCount> widths = {10, 10, 100, 10, 21, 10, 10};
    // One entry for each of the seven stored columns; the unit column has none and must not be
    // asked for here.
    return widths[std::size_t(c)];
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section == UnitColumn && m_unitColumn)
            return unitColumnTitle();
        return section >= 0 && section < ColumnCount ? QVariant(columnTitle(Column(section)))
                                                     : QVariant();
    }
    // The indicator column: each row's position counted from 1.
    return section >= 0 && section < m_table.RecordCount() ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // never editable in place
}

int GridModel::findNext(const QString &text, int after) const
{
    const int n = m_table.RecordCount();
    if (text.isEmpty() || n == 0)
        return -1;
    for (int step = 1; step <= n; ++step) {
        // The second "+ n" keeps the result in range when `after` is negative. With 5 rows and
        // `after` 3 the order is 4, 0, 1, 2, 3; with `after` -1 the search starts at row 0.
        const int row = ((after + step) % n + n) % n;
        for (int c = 0; c < ColumnCount; ++c)
            if (isShown(Column(c)) && cellText(row, Column(c)).contains(text, Qt::CaseInsensitive))
                return row;
    }
    return -1;
}

void GridModel::beforeInsert(int first, int count)
{
    // Set before the begin call, because that call already emits a signal to the view. Qt wants
    // the last row, not a count: first 3 and count 2 give rows 3 to 4.
    m_changing = true;
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void GridModel::afterInsert(int /*first*/, int /*count*/)
{
    endInsertRows();
    // Cleared only after the end call, so slots run by rowsInserted still see isChanging() as
    // true.
    m_changing = false;
    // The numbers of the rows below moved; the grid repaints the numbers it
    // shows (see TProgramGrid). Saying so here would make Qt's header visit
    // every row below, which at a million rows costs more than the edit.
}

void GridModel::beforeRemove(int first, int count)
{
    m_changing = true;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void GridModel::afterRemove(int /*first*/, int /*count*/)
{
    endRemoveRows();
    m_changing = false;
}

// Moving row 2 to 5 passes 6 as the destination, moving row 5 to 2 passes 2. The two must differ,
// since Qt refuses to move a row onto itself.
void GridModel::beforeMove(int from, int to)
{
    m_changing = true;
    // Qt counts the destination before the move: below the moved row, one more.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
}

void GridModel::afterMove(int /*from*/, int /*to*/)
{
    endMoveRows();
    m_changing = false;
}

void GridModel::rowChanged(int row)
{
    // The range runs to the last column present, so a shown unit column, worked out from the row,
    // is refreshed too.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::beforeReset()
{
    m_changing = true;
    beginResetModel();
}

void GridModel::afterReset()
{
    endResetModel();
    m_changing = false;
}

// Passed on even during a change; receivers that must wait can ask isChanging().
void GridModel::currentChanged(int row)
{
    emit tableCurrentChanged(row);
}

void GridModel::rowsSelected(const RowSpans &rows)
{
    emit tableRowsSelected(rows);
}
