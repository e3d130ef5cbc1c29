/*
 * Turns a row's stored values into text in the units of the axes they belong to. Single-axis rows
 * carry their axis in ObjectID, while group rows depend on the last assignment above them, which
 * one forward pass resolves for the whole table. That result is kept until the table reports a
 * change; the text itself is built afresh on each call.
 */
#include "core/analysis/RowUnits.h"

#include "core/analysis/MoveKinds.h"
#include "core/record/Kinds.h"

#include <QStringList>
#include <array>

namespace {

using machine::Quantity;
using machine::Shown;

bool assigns(int kind) { return kind == LineID || kind == CircleID; }

// The rows whose values belong to their group's axes.
bool usesGroupAxes(int kind)
{
    return kind == LineParams || kind == CircleParams || movesAGroup(kind);
}


QString labelled(const QString &label, const QString &value) { return label + QLatin1Char(' ') + value; }

} // namespace

bool sameScale(const Machine &m, qint64 a, qint64 b)
{
    const auto sa = machine::pulsesPerUnit(m, a), sb = machine::pulsesPerUnit(m, b);
    // An axis without a scale matches nothing, not even another one without. Both results are
    // tested before they are read.
    return sa && sb && *sa == *sb && m.axes[std::size_t(a)].unit == m.axes[std::size_t(b)].unit;
}

GroupAxes groupAxesOfRows(const ProgramTable &table)
{
    // Linear and circular groups 0..7 of the task being passed.
    std::array<std::array<std::pair<qint8, qint8>, 8>, 2> groups{};
    auto clear = [&groups] {
        for (auto &family : groups)
            family.fill({-1, -1});
    };
    // The array starts as zeros, which would read as axis 0 twice, so it needs this fill before
    // the first row too.
    clear();
    const int n = table.RecordCount();
    GroupAxes axes(std::size_t(n), {-1, -1});
    for (int i = 0; i < n; ++i) {
        const ProgramRow &r = table.row(i);
        if (r.CmdID == Task) {
            clear();
            continue;
        }
        // The range check guards the index below; a row that fails it keeps -1, -1.
        if (!isKind(r.CmdID) || !namesGroup(r.CmdID) || r.ObjectID < 0 || r.ObjectID >= 8)
            continue;
        // Linear group 2 and circular group 2 are separate entries.
        auto &group = groups[interpFamilyOf(r.CmdID) == InterpFamily::Linear ? 0 : 1][std::size_t(r.ObjectID)];
        if (assigns(r.CmdID)) {
            // An unsound assignment wipes the group instead of leaving the earlier axes in force:
            // after 1, 2 and then 3, 3, later moves get -1, -1.
            const bool sound = r.Value >= 0 && r.Value < 8 && r.Value2 >= 0 && r.Value2 < 8 && r.Value != r.Value2;
            group = sound ? std::pair<qint8, qint8>(qint8(r.Value), qint8(r.Value2)) : std::pair<qint8, qint8>(-1, -1);
        } else if (usesGroupAxes(r.CmdID)) {
            // The pair is copied as it stands here, so reassigning the group further down does not
            // alter this row.
            axes[std::size_t(i)] = group;
        }
    }
    return axes;
}

RowUnits::RowUnits(ProgramTable &table) : m_table(table) { m_table.addListener(this); }

RowUnits::~RowUnits() { m_table.removeListener(this); }

std::pair<int, int> RowUnits::groupAxes(int row) const
{
    // The table callbacks only drop the flag, so many edits in a row cost one pass, at the next
    // query.
    if (!m_axesKnown) {
        m_axes = groupAxesOfRows(m_table);
        m_axesKnown = true;
    }
    if (row < 0 || std::size_t(row) >= m_axes.size())
        return {-1, -1};
    return m_axes[std::size_t(row)];
}

QString RowUnits::text(int row) const
{
    const ProgramRow &r = m_table.row(row);
    const Machine &m = m_table.machine();
    if (m.isEmpty())
        return QString();
    auto scaled = [&m](qint64 axis) { return bool(machine::pulsesPerUnit(m, axis)); };
    auto both = [&m](qint64 axis, double pulses, Quantity q) { return machine::format(m, axis, pulses, q, Shown::Both); };
    auto unit = [&m](qint64 axis, double pulses, Quantity q) { return machine::format(m, axis, pulses, q, Shown::Unit); };
    switch (r.CmdID) {
    case Params:
        if (!scaled(r.ObjectID))
            return QString();
        return QStringList{labelled(QStringLiteral("加速度"), unit(r.ObjectID, r.Value, Quantity::Acceleration)),
                           labelled(QStringLiteral("减速度"), unit(r.ObjectID, r.Value2, Quantity::Acceleration)),
                           labelled(QStringLiteral("最大速度"), unit(r.ObjectID, r.Value3, Quantity::Speed))}
            .join(QStringLiteral("，"));
    case Home: case V_Rel: case V_Abs:
        return scaled(r.ObjectID) ? both(r.ObjectID, r.Value, Quantity::Speed) : QString();
    case P_Rel: case P_Abs:
        return scaled(r.ObjectID) ? both(r.ObjectID, r.Value, Quantity::Position) : QString();
    default:
        break;
    }
    if (!usesGroupAxes(r.CmdID))
        return QString();
    const auto [a0, a1] = groupAxes(row);
    // Testing one axis is enough, since a pair is either two valid axes or -1, -1.
    if (a0 < 0)
        return QString();
    if (r.CmdID == LineParams || r.CmdID == CircleParams) {
        if (!sameScale(m, a0, a1))
            return QString(); // a group's speed means nothing single on axes of two scales
        return QStringList{labelled(QStringLiteral("加速度"), unit(a0, r.Value, Quantity::Acceleration)),
                           labelled(QStringLiteral("减速度"), unit(a0, r.Value2, Quantity::Acceleration)),
                           labelled(QStringLiteral("最大速度"), unit(a0, r.Value3, Quantity::Speed))}
            .join(QStringLiteral("，"));
    }
    // Each coordinate belongs to its own axis, so one scaled axis is enough here, unlike for the
    // group parameters above.
    if (!scaled(a0) && !scaled(a1))
        return QString();
    QStringList parts{labelled(machine::axisName(m, a0), unit(a0, r.Value, Quantity::Position)),
                      labelled(machine::axisName(m, a1), unit(a1, r.Value2, Quantity::Position))};
    // A radius spans both axes, so it has one length only when their scales agree; a0 then speaks
    // for both.
    if (isArcMove(r.CmdID) && sameScale(m, a0, a1))
        parts << labelled(QStringLiteral("半径"), unit(a0, r.Value3, Quantity::Position));
    return parts.join(QStringLiteral("，"));
}
