#pragma once

#include "core/analysis/RowUnits.h"
#include "core/table/ProgramTable.h"

#include <QAbstractTableModel>

// The program table as the grid sees it (`ds_Main`). It follows the table's
// change notifications row by row, so the grid keeps its scroll position,
// column layout and selection across edits instead of rebuilding itself.
// All seven columns are here in stored order; the grid hides CmdColor.
class GridModel : public QAbstractTableModel, public TableListener
{
    Q_OBJECT

public:
    explicit GridModel(ProgramTable &table, QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    ProgramTable &table() const { return m_table; }
    // True between a row change's "before" and "after": the view must not
    // move the table's current row then.
    bool isChanging() const { return m_changing; }

    // The column's title: its display label, else its column name.
    static QString columnTitle(Column c);
    // Its display width in characters.
    static int displayWidth(Column c);
    static bool isShown(Column c) { return c != Column::CmdColor; }

    // A cell as the grid shows it (no colour: empty), for the find and the
    // printed listing.
    QString cellText(int row, Column c) const;
    // The optional column after the seven (off until switched on): each
    // row's values in the units of the machine the project describes.
    static constexpr int UnitColumn = ColumnCount;
    static QString unitColumnTitle(); // "单位换算"
    bool hasUnitColumn() const { return m_unitColumn; }
    void setUnitColumn(bool shown);

    // The next row after `after` (wrapping round, `after` itself last) with a
    // shown cell containing `text`, ignoring case; -1 when none has.
    int findNext(const QString &text, int after) const;

signals:
    // The table's current row moved (-1: none).
    void tableCurrentChanged(int row);
    // The editing flow selected these rows; the first is current.
    void tableRowsSelected(const RowSpans &rows);

private:
    void beforeInsert(int first, int count) override;
    void afterInsert(int first, int count) override;
    void beforeRemove(int first, int count) override;
    void afterRemove(int first, int count) override;
    void rowChanged(int row) override;
    void beforeMove(int from, int to) override;
    void afterMove(int from, int to) override;
    void beforeReset() override;
    void afterReset() override;
    void currentChanged(int row) override;
    void rowsSelected(const RowSpans &rows) override;
    void machineChanged() override;

    ProgramTable &m_table;
    bool m_changing = false;
    bool m_unitColumn = false;
    RowUnits m_units{m_table};
};
