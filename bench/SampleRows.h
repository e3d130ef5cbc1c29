#pragma once

#include "core/editing/EditFlow.h"
#include "core/record/AppError.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "mainwindow/main.h"
#include "widgets/CmdFrm.h"

#include <QList>
#include <vector>

namespace bench {

// A command dialog that answers OK at once: the real dialog's controls
// load the record, convert the fields and build the caption, but no modal
// loop runs, so the edit itself is what gets timed.
class AnsweredDialog : public CmdDialog
{
public:
    explicit AnsweredDialog(TCmdFrm *real) : m_real(real) {}
    void SetCmd(const TRunCmd &cmd) override { m_real->SetCmd(cmd); }
    bool ShowModal() override { return true; }
    void GetCmd(TRunCmd &cmd) override { m_real->GetCmd(cmd); }
    QString GetName() override { return m_real->GetName(); }

private:
    TCmdFrm *m_real;
};

class YesAsker : public Asker
{
public:
    bool confirm(Question) override { return true; }
};

// The kinds whose dialog, as the program starts, gives a command with OK.
inline std::vector<int> kindsReadyForOk(TMainFrm &main)
{
    std::vector<int> kinds;
    for (int k = 0; k < KindCount; ++k) {
        TCmdFrm *d = main.dialogOf(k);
        try {
            TRunCmd cmd;
            d->GetCmd(cmd);
            d->GetName();
            kinds.push_back(k);
        } catch (const AppError &) {
        }
    }
    return kinds;
}

// N rows of mixed kinds, each as the kind's dialog writes it, with values
// that differ from row to row.
inline QList<ProgramRow> sampleRows(TMainFrm &main, int n)
{
    std::vector<ProgramRow> templates;
    for (int k : kindsReadyForOk(main)) {
        TCmdFrm *d = main.dialogOf(k);
        TRunCmd cmd;
        d->GetCmd(cmd);
        ProgramRow r;
        r.CmdID = qint32(cmd.CmdID);
        r.ObjectID = qint32(cmd.CmdObject);
        r.CmdCaption = ProgramTable::fitCaption(d->GetName());
        r.Value = cmd.CmdValue;
        r.Value2 = cmd.CmdValue2;
        r.Value3 = cmd.CmdValue3;
        templates.push_back(r);
    }
    QList<ProgramRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        ProgramRow r = templates[std::size_t(i) % templates.size()];
        r.Value += i % 100000;
        r.Value2 -= i % 977;
        rows.append(r);
    }
    return rows;
}

} // namespace bench
