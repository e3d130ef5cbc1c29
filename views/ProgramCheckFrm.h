#pragma once

#include "core/analysis/CheckFindings.h"
#include "views/ViewWindowFrm.h"

#include <QAbstractTableModel>

class QLabel;
class QTableView;
class ProgramTable;

// The findings as the list shows them: row number, level, command, sentence.
class FindingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Col { RowCol, LevelCol, CommandCol, TextCol, ColCount };

    explicit FindingModel(const ProgramTable &table, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_table(table) {}

    void setFindings(std::vector<Finding> findings);
    const std::vector<Finding> &findings() const { return m_findings; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const ProgramTable &m_table;
    std::vector<Finding> m_findings;
};

// "程序检查": a window of its own beside the main window that lists what
// the program check finds and follows the table as it changes. It never
// writes the table; activating a finding makes its row the current row.
class TProgramCheckFrm : public TViewWindowFrm
{
    Q_OBJECT

public:
    TProgramCheckFrm(ProgramTable &table, QWidget *parent);

    // The window's name, also that of its menu entry.
    static QString title() { return QStringLiteral("程序检查"); }

    FindingModel *findingModel() const { return m_model; }

    QLabel *lbl_Summary = nullptr;
    QTableView *grd_Findings = nullptr;
    QLabel *lbl_Notice = nullptr;

    static QString summaryText(const std::vector<Finding> &findings);

    // The user's values of the timing model; the list is worked out again.
    void setAssumptions(const TimingAssumptions &assumptions);

private:
    void refresh() override;
    void activateFinding(const QModelIndex &index);
    void showRowsFinding(int row);

    TimingAssumptions m_assumptions;

    FindingModel *m_model = nullptr;
};
