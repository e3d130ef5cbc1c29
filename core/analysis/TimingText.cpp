/*
 * Puts the results of a timing pass into the words and numbers a user reads. timeCell gives the
 * text of one row in one column, drawing on the smaller formatters, and taskTimesCsv calls it for
 * every column of a task's rows, adding the row's caption after the command. Rows and tasks are
 * counted from 0 in the data and from 1 in the text.
 */
#include "core/analysis/TimingText.h"

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

QString taskTitle(int number, int firstRow)
{
    return QStringLiteral("任务%1（第%2行起）").arg(number).arg(firstRow + 1);
}

QString secondsText(double t)
{
    // NaN has to be tested first: it is not finite either and would otherwise read as "永不".
    if (std::isnan(t))
        return QString();
    if (!std::isfinite(t))
        return QStringLiteral("永不");
    return QString::number(t, 'f', 3);
}

QString profileText(MotionShape shape)
{
    switch (shape) {
    case MotionShape::Trapezoid: return QStringLiteral("梯形");
    case MotionShape::Triangle: return QStringLiteral("三角形");
    case MotionShape::Constant: return QStringLiteral("匀速");
    case MotionShape::Ramp: return QStringLiteral("调速");
    case MotionShape::None: break;
    }
    return QString();
}

QString assumedText(quint8 assumptions)
{
    // In the order of the TimingAssumption bits.
    static const char *const names[] = {"归零时间", "起点位置", "限位或零位", "输入", "跳转不执行",
                                        "等前一运动结束", "无法确定路径"};
    QStringList out;
    // Bit n picks names[n], so 5 (bits 0 and 2) reads "归零时间、限位或零位". A new bit needs both a name
    // and a higher limit here.
    for (int bit = 0; bit < 7; ++bit)
        if (assumptions & (1u << bit))
            out << QString::fromUtf8(names[bit]);
    return out.join(QStringLiteral("、"));
}

QString loopsLeftOutNotice(const TimingResult &timing)
{
    const int head = timing.firstLoopLeftOut;
    if (head < 0 || timing.tasks.empty())
        return QString();
    // The task it lies in: the last one starting at or before it.
    const auto after = std::upper_bound(timing.tasks.begin(), timing.tasks.end(), head,
                                        [](int row, const TaskTiming &t) { return row < t.firstRow; });
    // The search relies on tasks sorted by firstRow. With tasks starting at rows 0 and 12 and a
    // loop at row 14, it finds the end and steps back to the second task. A loop above the first
    // task is given to that task rather than stepping before the list.
    const auto task = after == timing.tasks.begin() ? after : std::prev(after);
    return QStringLiteral("循环只逐次计算前%1次，之后各次按第%1次推算：最早的一处是任务%2（第%3行起）第%4行的循环。")
        .arg(CheckedRuns)
        .arg(int(task - timing.tasks.begin()) + 1)
        .arg(task->firstRow + 1)
        .arg(head + 1);
}

QString timeColumnTitle(TimeColumn c)
{
    switch (c) {
    case TimeColumn::Row: return QStringLiteral("行");
    case TimeColumn::Command: return QStringLiteral("命令");
    case TimeColumn::Start: return QStringLiteral("开始(秒)");
    case TimeColumn::End: return QStringLiteral("结束(秒)");
    case TimeColumn::Duration: return QStringLiteral("用时(秒)");
    case TimeColumn::Profile: return QStringLiteral("曲线");
    case TimeColumn::Peak: return QStringLiteral("峰值速度");
    case TimeColumn::Assumed: return QStringLiteral("假定");
    }
    return QString();
}

namespace {

// "6400 脉冲/s = 10.000 mm/s" where the row's axes have one scale; the plain
// number otherwise, as ever.
QString peakText(const ProgramTable &table, int row, double peak, const GroupAxes *groupAxes)
{
    const QString plain = QString::number(std::lround(peak));
    const Machine &m = table.machine();
    if (m.isEmpty())
        return plain;
    const ProgramRow &r = table.row(row);
    qint64 axis = -1;
    // A row in this range of commands names its axis in ObjectID; any other row needs an entry in
    // groupAxes. Two axes count only with one scale, because a single speed cannot be converted by
    // two.
    if (r.CmdID >= Home && r.CmdID <= P_Abs) {
        axis = r.ObjectID;
    } else if (groupAxes && std::size_t(row) < groupAxes->size()) {
        const auto [a0, a1] = (*groupAxes)[std::size_t(row)];
        if (a0 >= 0 && sameScale(m, a0, a1))
            axis = a0;
    }
    // The axis is tested first, so the machine is never asked about axis -1.
    if (axis < 0 || !machine::pulsesPerUnit(m, axis))
        return plain;
    // The rounded peak is what gets converted, so both figures in the cell describe the same
    // speed.
    return machine::format(m, axis, double(std::lround(peak)), machine::Quantity::Speed, machine::Shown::Both);
}

} // namespace

QString timeCell(const ProgramTable &table, const TimingResult &timing, int row, TimeColumn c,
                 const GroupAxes *groupAxes)
{
    // The row must be valid in both the timing and the table; it is not checked here.
    const RowTiming &t = timing.rows[std::size_t(row)];
    const ProgramRow &r = table.row(row);
    // A row that both starts and ends at infinity does not count as lasting, which keeps the
    // duration from becoming infinity minus infinity. One that starts at a finite time and never
    // ends shows "永不" as its end and its duration.
    const bool lasts = t.reached() && t.end != t.start; // the end only where it differs
    switch (c) {
    case TimeColumn::Row: return QString::number(row + 1);
    case TimeColumn::Command:
        // A command number of no known kind is shown as the bare number, so the row can still be
        // identified.
        return isKind(r.CmdID) ? kindInfo(r.CmdID).toolbarCaption() : QStringLiteral("CmdID=%1").arg(r.CmdID);
    case TimeColumn::Start: return secondsText(t.start);
    case TimeColumn::End: return lasts ? secondsText(t.end) : QString();
    case TimeColumn::Duration: return lasts ? secondsText(t.end - t.start) : QString();
    case TimeColumn::Profile: return profileText(t.shape);
    case TimeColumn::Peak:
        return t.shape == MotionShape::None ? QString() : peakText(table, row, t.peak, groupAxes);
    case TimeColumn::Assumed: return assumedText(t.assumptions);
    }
    return QString();
}

namespace {

// A field as a spreadsheet reads it: quoted where it holds a comma, a
// quote or a line break, a quote doubled.
QString csvField(QString s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    // Doubling comes before the outer quotes are added, or those would be doubled too: 5" pipe
    // becomes "5"" pipe".
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

std::optional<QByteArray> taskTimesCsv(const ProgramTable &table, const TimingResult &timing, int task,
                                       const std::function<bool(double)> &going)
{
    // Line by line into the bytes: a list of a million lines joined at the
    // end would hold the text three times over.
    QByteArray out("\xEF\xBB\xBF");
    const auto addLine = [&out](const QStringList &fields) {
        out += fields.join(QLatin1Char(',')).toUtf8();
        out += "\r\n";
    };
    QStringList titles;
    for (int c = 0; c < TimeColumnCount; ++c) {
        titles << timeColumnTitle(TimeColumn(c));
        // The extra title goes in at the same place as the extra field of the rows below, so both
        // have nine columns.
        if (TimeColumn(c) == TimeColumn::Command)
            titles << QStringLiteral("说明");
    }
    addLine(titles);
    // A task number out of range gives a file with the title line alone.
    if (task >= 0 && task < int(timing.tasks.size())) {
        // Worked out once for all rows. Without a machine the list stays empty, as peakText then
        // returns before looking at it.
        const GroupAxes groupAxes = table.machine().isEmpty() ? GroupAxes() : groupAxesOfRows(table);
        const TaskTiming &t = timing.tasks[std::size_t(task)];
        const int end = std::min(t.endRow, table.RecordCount());
        QStringList fields;
        for (int row = t.firstRow; row < end; ++row) {
            // Asked at the first row and every 4096 rows after it: 10000 rows report 0, 0.4096 and
            // 0.8192. Inside the loop end is greater than firstRow, so the division is never by
            // zero.
            if ((row - t.firstRow) % 4096 == 0 && going
                && !going(double(row - t.firstRow) / double(end - t.firstRow)))
                return std::nullopt;
            fields.clear();
            for (int c = 0; c < TimeColumnCount; ++c) {
                fields << csvField(timeCell(table, timing, row, TimeColumn(c), &groupAxes));
                if (TimeColumn(c) == TimeColumn::Command)
                    fields << csvField(table.row(row).CmdCaption);
            }
            addLine(fields);
        }
    }
    // The last report can still cancel, even though every line is already built.
    if (going && !going(1))
        return std::nullopt;
    return out;
}

QByteArray taskTimesCsv(const ProgramTable &table, const TimingResult &timing, int task)
{
    // With no function to ask, neither early return can be taken, so there is always a value here.
    return *taskTimesCsv(table, timing, task, {});
}
