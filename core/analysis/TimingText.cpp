#include "core/analysis/TimingText.h"

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <QStringList>
#include <cmath>

QString secondsText(double t)
{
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
    for (int bit = 0; bit < 7; ++bit)
        if (assumptions & (1u << bit))
            out << QString::fromUtf8(names[bit]);
    return out.join(QStringLiteral("、"));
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
    if (r.CmdID >= Home && r.CmdID <= P_Abs) {
        axis = r.ObjectID;
    } else if (groupAxes && std::size_t(row) < groupAxes->size()) {
        const auto [a0, a1] = (*groupAxes)[std::size_t(row)];
        if (a0 >= 0 && sameScale(m, a0, a1))
            axis = a0;
    }
    if (axis < 0 || !machine::pulsesPerUnit(m, axis))
        return plain;
    return machine::format(m, axis, double(std::lround(peak)), machine::Quantity::Speed, machine::Shown::Both);
}

} // namespace

QString timeCell(const ProgramTable &table, const TimingResult &timing, int row, TimeColumn c,
                 const GroupAxes *groupAxes)
{
    const RowTiming &t = timing.rows[std::size_t(row)];
    const ProgramRow &r = table.row(row);
    const bool lasts = t.reached() && t.end != t.start; // the end only where it differs
    switch (c) {
    case TimeColumn::Row: return QString::number(row + 1);
    case TimeColumn::Command:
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
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

QByteArray taskTimesCsv(const ProgramTable &table, const TimingResult &timing, int task)
{
    QStringList lines;
    QStringList titles;
    for (int c = 0; c < TimeColumnCount; ++c) {
        titles << timeColumnTitle(TimeColumn(c));
        if (TimeColumn(c) == TimeColumn::Command)
            titles << QStringLiteral("说明");
    }
    lines << titles.join(QLatin1Char(','));
    if (task >= 0 && task < int(timing.tasks.size())) {
        const GroupAxes groupAxes = table.machine().isEmpty() ? GroupAxes() : groupAxesOfRows(table);
        const TaskTiming &t = timing.tasks[std::size_t(task)];
        for (int row = t.firstRow; row < t.endRow && row < table.RecordCount(); ++row) {
            QStringList fields;
            for (int c = 0; c < TimeColumnCount; ++c) {
                fields << csvField(timeCell(table, timing, row, TimeColumn(c), &groupAxes));
                if (TimeColumn(c) == TimeColumn::Command)
                    fields << csvField(table.row(row).CmdCaption);
            }
            lines << fields.join(QLatin1Char(','));
        }
    }
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
