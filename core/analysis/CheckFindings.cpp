/*
 * Collects a program's findings into one list in row order and turns each finding into a sentence
 * for the user. checkProgram joins the findings of the walk, of the timing model and of the
 * project's machine. The sentences are built separately, from a Finding and its row. The fields x,
 * y and otherRow of a Finding mean something different from code to code, so a branch of
 * findingText must read them the way its code fills them. The permitted ranges it quotes come from
 * the Offers in the kind table, so they follow that table.
 */
#include "core/analysis/CheckFindings.h"

#include "core/analysis/FindingList.h"
#include "core/analysis/MachineFindings.h"
#include "core/analysis/MoveKinds.h"
#include "core/analysis/Positions.h"
#include "core/analysis/TimingText.h"

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Gives the number as a QString for the arg() overload that takes several strings. That overload
// fills its places in one go, so a % inside an inserted text is not taken for a place.
QString num(qint64 v) { return QString::number(v); }

QString point(qint64 x, qint64 y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// The kind's dialog caption, "直线插补轴" or "圆弧插补轴".
QString assignerName(InterpFamily family)
{
    return kindInfo(groupAssigner(family)).dialogCaption();
}

// What a dialog offers for the field a finding is about.
Offer offerOf(const Finding &f, const ProgramRow &r)
{
    const KindInfo &info = kindInfo(r.CmdID);
    switch (f.code) {
    case FindingCode::AxisOutOfList:
        // For this code x says which field holds the axis: 0 the object, 1 Value, otherwise
        // Value2. findingText reads x the same way, so the two must change together.
        return f.x == 0 ? info.object : f.x == 1 ? info.value : info.value2;
    case FindingCode::StateOutOfList:
    case FindingCode::LoopCountOutOfRange: return info.value;
    // Right for the axis, channel, group and loop level codes, which are about the row's object.
    // Codes whose sentence quotes no range get this offer too and leave it unused.
    default: return info.object;
    }
}

QString notAssigned(const Finding &f, const ProgramRow &r)
{
    const InterpFamily family = interpFamilyOf(r.CmdID);
    QString text = QStringLiteral("%1在本任务中此前没有%2指令分配插补轴")
                       .arg(groupName(family, r.ObjectID), assignerName(family));
    // Only a move needs to know the two axes; for GroupSettingNotAssigned the first clause is
    // enough.
    if (f.code == FindingCode::GroupNotAssigned)
        text += QStringLiteral("，无法确定它移动哪两个轴");
    const Offer &assignable = kindInfo(groupAssigner(family)).object;
    // If the assigning command does not offer this group number either, adding such a command
    // would not help, so the range it does offer is named.
    if (!assignable.offers(r.ObjectID))
        text += QStringLiteral("（%1只能分配第%2组到第%3组）")
                    .arg(assignerName(family))
                    .arg(assignable.first)
                    .arg(assignable.last);
    return text;
}

// "0到3之内（等待停止、等待负限位、等待正限位、等待零位）" or
// "0（低电平）和1（高电平）之中": the positions a state list offers, with their entries.
QString stateList(const Offer &offer)
{
    const QStringList entries = namedEntries(offer.holds);
    // Two positions are named one by one, more of them as a range. value() gives an empty text,
    // where an index would be out of bounds, if there are fewer entries than positions.
    if (offer.size() == 2)
        return QStringLiteral("%1（%2）和%3（%4）之中")
            .arg(offer.first).arg(entries.value(0)).arg(offer.last).arg(entries.value(1));
    return QStringLiteral("%1到%2之内（%3）")
        .arg(offer.first).arg(offer.last).arg(entries.join(QStringLiteral("、")));
}

QString arcTooShort(const Finding &f, const ProgramRow &r)
{
    // Value and Value2 of a relative arc are offsets from the start in f.x and f.y; those of an
    // absolute arc are the end itself.
    const bool relative = r.CmdID == CircleCWRel || r.CmdID == CircleCCWRel;
    const qint64 ex = relative ? positions::movedBy(f.x, r.Value) : r.Value;
    const qint64 ey = relative ? positions::movedBy(f.y, r.Value2) : r.Value2;
    // No circle through both ends has a radius below half their distance: from (0, 0) to (300,
    // 400) the distance is 500, so a radius of 200 falls short of 250.0. The conversion to double
    // comes before the subtraction, so ends far apart cannot overflow qint64.
    const double half = std::hypot(double(ex) - double(f.x), double(ey) - double(f.y)) / 2;
    return QStringLiteral("半径%1短于起点%2到终点%3距离的一半(%4)，这样的圆弧不存在")
        .arg(num(r.Value3), point(f.x, f.y), point(ex, ey), QString::number(half, 'f', 1));
}

// A time of a finding (microseconds): "2.250秒".
QString secondsText(qint64 micros)
{
    return QString::number(double(micros) / 1e6, 'f', 3) + QStringLiteral("秒");
}

QString axisName(qint64 axis) { return QStringLiteral("第%1轴").arg(axis); }
// Findings count rows from 0, the sentences from 1.
QString rowName(int row) { return QStringLiteral("第%1行").arg(row + 1); }

// "到2.250秒才结束" or "不会结束".
QString endsText(qint64 micros)
{
    // A negative time stands for a motion without an end, so it must be tested before it is
    // formatted.
    return micros < 0 ? QStringLiteral("不会结束") : QStringLiteral("到%1才结束").arg(secondsText(micros));
}

QString whileMoving(const Finding &f, const ProgramRow &r)
{
    const QString assumed = QStringLiteral("；这里假定本行等它结束后才开始（控制器也可能拒绝本行，或以本行取代它）");
    if (f.code == FindingCode::MotionWhileMoving)
        return QStringLiteral("%1还在运动：%2开始的运动%3%4")
            .arg(axisName(f.x), rowName(f.otherRow), endsText(f.y), assumed);
    // In the mixed case one motion is a group's and the other a single axis's, so the kind of this
    // row settles both words: if this row moves a group, the earlier motion was the single axis's.
    const bool mine = movesAGroup(r.CmdID);
    return QStringLiteral("%1上%2的%3%4，本行的%5又要用到它%6")
        .arg(axisName(f.x), rowName(f.otherRow),
             mine ? QStringLiteral("单轴运动") : QStringLiteral("插补运动"), endsText(f.y),
             mine ? QStringLiteral("插补运动") : QStringLiteral("单轴运动"), assumed);
}

// What a motion lacks: "本任务中此前没有参数设置" or "第3行设定的加速度、最大速度为0或负数".
QString neverEnds(const Finding &f, const ProgramRow &r)
{
    const bool speedChange = r.CmdID == V_Rel || r.CmdID == V_Abs;
    const QString subject = movesAGroup(r.CmdID) ? groupName(interpFamilyOf(r.CmdID), r.ObjectID)
                                                 : axisName(r.ObjectID);
    const QString result = speedChange ? QStringLiteral("这次调速永远达不到新的速度")
                                       : QStringLiteral("这一移动永远不会结束");
    // x is a set of flags here. NoRatesSet comes first because there is then no setting row to
    // name; without it, otherRow is the row that set the rates and the remaining flags say which
    // of them are 0 or below.
    if (f.x & NoRatesSet) {
        // Names the command that sets the rates of whatever this row moves: one for each
        // interpolation family, and Params for a single axis.
        const int setter = movesAGroup(r.CmdID) ? (interpFamilyOf(r.CmdID) == InterpFamily::Linear ? LineParams
                                                                                                  : CircleParams)
                                                : Params;
        return QStringLiteral("%1在本任务中此前没有%2指令，加速度、减速度和最大速度都当作0，%3")
            .arg(subject, kindInfo(setter).toolbarCaption(), result);
    }
    QStringList which;
    if (f.x & AccelerationNotAbove0)
        which << QStringLiteral("加速度");
    if (f.x & DecelerationNotAbove0)
        which << QStringLiteral("减速度");
    if (f.x & SpeedNotAbove0)
        which << QStringLiteral("最大速度");
    return QStringLiteral("%1为%2设定的%3为0或负数，%4")
        .arg(rowName(f.otherRow), subject, which.join(QStringLiteral("、")), result);
}

QString waitsForever(const Finding &f, const ProgramRow &r)
{
    const QString held = QStringLiteral("：本任务在这里永远等待");
    // A negative x means that the wait is for a group, whose name comes from the row itself.
    // Otherwise x is the axis, and y = 1 marks one in speed mode, which keeps running because it
    // has no target to reach.
    if (f.x < 0)
        return QStringLiteral("%1在%2开始的移动永远不会结束%3")
            .arg(groupName(interpFamilyOf(r.CmdID), r.ObjectID), rowName(f.otherRow), held);
    if (f.y == 1)
        return QStringLiteral("%1自%2起处于速度模式，速度不为0，不会停止%3")
            .arg(axisName(f.x), rowName(f.otherRow), held);
    return QStringLiteral("%1在%2开始的运动永远不会结束%3").arg(axisName(f.x), rowName(f.otherRow), held);
}

} // namespace

std::vector<Finding> checkProgram(const ProgramTable &table, const TimingAssumptions &assumptions)
{
    PassResult walk;
    // Besides its own findings this hands back those of the walk through `walk`. Both lists have
    // to be in row order already, since the merge below only compares their ends.
    std::vector<Finding> timed = timingFindings(table, assumptions, &walk);
    const std::vector<Finding> &walked = walk.findings;
    if (timed.empty()) {
        addMachineFindings(table, walk.findings);
        // walk.findings is a member and not a local variable, so without std::move the return
        // would copy the list.
        return std::move(walk.findings);
    }
    // Merged into the model's list from the back, in place (the list has
    // room to spare as a rule): a row's findings of the walk come first.
    std::size_t i = timed.size();
    std::size_t j = walked.size();
    timed.reserve(i + j); // no more than that: a long list would double
    timed.resize(i + j);
    // Fills the list from its last place down, so no timing finding is overwritten before it has
    // moved. Timing rows 2, 5 and walk rows 2, 7 are placed as 7, 5, timing 2, walk 2. Once j is 0
    // the timing findings left over are already in place.
    for (std::size_t k = timed.size(); j > 0;) {
        // On equal rows >= places the timing finding first, that is further back; with > it would
        // come before the walk's.
        if (i > 0 && timed[i - 1].row >= walked[j - 1].row)
            timed[--k] = timed[--i];
        else
            timed[--k] = walked[--j];
    }
    // Shrinking may copy the whole list, so it is asked for only when less than half of the room
    // is in use.
    if (timed.size() < timed.capacity() / 2)
        timed.shrink_to_fit(); // the window keeps the list
    // Merged last, so on a row with several findings the machine's come after those of the walk
    // and the timing.
    addMachineFindings(table, timed);
    return timed;
}

// A code not listed here counts as an error, so a new one that is only a hint has to be added.
Severity severityOf(FindingCode code)
{
    switch (code) {
    case FindingCode::GroupSettingNotAssigned:
    case FindingCode::MotionWhileMoving: // the controller may well queue it
    case FindingCode::TaskEndsMoving:
    case FindingCode::GroupScalesDiffer: // the program runs; its speeds only mean two things
        return Severity::Hint;
    default: return Severity::Error;
    }
}

QString severityText(Severity s)
{
    return s == Severity::Error ? QStringLiteral("错误") : QStringLiteral("提示");
}

QString groupName(InterpFamily family, qint64 number)
{
    return QStringLiteral("第") + QString::number(number) + groupSuffix(family);
}

QString notFollowedNotice()
{
    return QStringLiteral("跳转（跳转到、高电平跳转、低电平跳转）与等待的结果取决于机器，"
                          "这里不跟随跳转，按行的顺序往下走；每个任务的各轴位置从0开始。");
}

QString taskName(const std::vector<TaskSpan> &tasks, int task)
{
    // `task` must be a valid index into `tasks`; it is not checked.
    const TaskSpan &span = tasks[std::size_t(task)];
    if (!span.fromStartCommand)
        return QStringLiteral("第一个任务开始之前");
    // Rows before the first start command take up index 0 as a span of their own, so index 1 is
    // then task 1. Without such a span index 0 is task 1, hence the added 1.
    const int number = task + (tasks.front().fromStartCommand ? 1 : 0);
    return taskTitle(number, span.firstRow);
}

QString stoppedNotice(const PassResult &result, const PassOptions &options)
{
    // If both limits were reached, the one on segments is named. For a pass that was not cut short
    // the text would still name the step limit, so call this only for one that was.
    const bool bySegments = result.segments.size() >= options.segmentLimit;
    const QString limit = bySegments ? QStringLiteral("%1段").arg(options.segmentLimit)
                                     : QStringLiteral("%1行").arg(options.stepLimit);
    // The last span is taken as the task the pass stopped in, so result.tasks must not be empty.
    return QStringLiteral("循环展开到%1为止，停在%2的第%3行，之后的移动没有画出。")
        .arg(limit, taskName(result.tasks, int(result.tasks.size()) - 1))
        .arg(result.stoppedRow + 1);
}

QString findingText(const Finding &f, const ProgramRow &r)
{
    const QString level = num(r.ObjectID);
    // kindInfo is asked only about a known kind. A row of an unknown kind gets an empty offer,
    // which the sentence of KindUnknown does not use.
    const Offer offer = isKind(r.CmdID) ? offerOf(f, r) : Offer{};
    // There is no default on purpose of completeness: a compiler that warns about unhandled enum
    // values can then point at a new code without a sentence, which would otherwise yield the
    // empty string at the end.
    switch (f.code) {
    case FindingCode::KindUnknown:
        return QStringLiteral("命令代码%1不是0到%2之间的命令，编辑器不能编辑这一行")
            .arg(r.CmdID)
            .arg(KindCount - 1);
    case FindingCode::AxisOutOfList:
        if (f.x == 0)
            return QStringLiteral("对象为第%1轴，不在第%2轴到第%3轴之内")
                .arg(r.ObjectID).arg(offer.first).arg(offer.last);
        // The sentence counts the group's axes from 0: x = 1 is 插补轴0, in Value, and x = 2 is 插补轴1,
        // in Value2.
        return QStringLiteral("插补轴%1为第%2轴，不在第%3轴到第%4轴之内")
            .arg(f.x - 1)
            .arg(f.x == 1 ? r.Value : r.Value2)
            .arg(offer.first)
            .arg(offer.last);
    case FindingCode::ChannelOutOfList:
        return QStringLiteral("对象为第%1通道，不在第%2通道到第%3通道之内")
            .arg(r.ObjectID).arg(offer.first).arg(offer.last);
    case FindingCode::GroupOutOfList:
        return QStringLiteral("对象为%1，不在第%2组到第%3组之内")
            .arg(groupName(interpFamilyOf(r.CmdID), r.ObjectID))
            .arg(offer.first)
            .arg(offer.last);
    case FindingCode::LoopLevelOutOfList:
        return QStringLiteral("循环层为第%1层，不在第%2层到第%3层之内")
            .arg(level).arg(offer.first).arg(offer.last);
    case FindingCode::StateOutOfList:
        if (r.CmdID == Axis_Status)
            return QStringLiteral("等待的状态为%1，不在%2").arg(r.Value).arg(stateList(offer));
        return QStringLiteral("%1的电平为%2，不在%3")
            .arg(r.CmdID == In_Status ? QStringLiteral("等待") : QStringLiteral("输出"))
            .arg(r.Value)
            .arg(stateList(offer));
    case FindingCode::LoopCountOutOfRange:
        return QStringLiteral("第%1层循环头的循环次数为%2，不在%3到%4之内")
            .arg(level).arg(r.Value).arg(offer.first).arg(offer.last);
    case FindingCode::LoopTailWithoutHead:
        // One arg() fills both places marked %1, so the level is passed once.
        return QStringLiteral("第%1层循环尾在本任务中没有打开的第%1层循环头").arg(level);
    case FindingCode::LoopHeadNotClosed:
        return QStringLiteral("第%1层循环头（循环次数=%2）在本任务结束前没有第%1层循环尾")
            .arg(level)
            .arg(r.Value);
    case FindingCode::LoopsCross:
        // For example head 1, head 2, tail 1: the tail of level 1 comes while the loop of level 2
        // is still open, and otherRow is the row of head 2.
        return QStringLiteral("第%1层循环尾与第%2行打开的循环交叉：那个循环在它之后才开始，应先结束")
            .arg(level)
            .arg(f.otherRow + 1);
    case FindingCode::LoopLevelReopened:
        return QStringLiteral("第%1层循环头再次打开第%1层循环，第%2行打开的第%1层循环尚未结束")
            .arg(level)
            .arg(f.otherRow + 1);
    case FindingCode::GroupNotAssigned:
    case FindingCode::GroupSettingNotAssigned:
        return notAssigned(f, r);
    case FindingCode::GroupAxesEqual:
        return QStringLiteral("%1的插补轴0与插补轴1都是第%2轴")
            .arg(groupName(interpFamilyOf(r.CmdID), r.ObjectID))
            .arg(r.Value);
    case FindingCode::ArcEndIsStart:
        return QStringLiteral("圆弧的终点与起点%1相同，圆弧无法确定").arg(point(f.x, f.y));
    case FindingCode::ArcRadiusZero:
        return QStringLiteral("圆弧的半径为0，这样的圆弧不存在");
    case FindingCode::ArcRadiusTooShort:
        return arcTooShort(f, r);
    case FindingCode::MotionWhileMoving:
    case FindingCode::MixedWhileMoving:
        return whileMoving(f, r);
    case FindingCode::AxisSharedByTasks:
        return QStringLiteral("%1在%2时同时由另一个任务的%3驱动：两个任务不应同时移动同一个轴")
            .arg(axisName(f.x), secondsText(f.y), rowName(f.otherRow));
    case FindingCode::MotionNeverEnds:
        return neverEnds(f, r);
    case FindingCode::WaitsForever:
        return waitsForever(f, r);
    case FindingCode::TaskEndsMoving:
        if (f.y < 0)
            return QStringLiteral("本任务执行完这一行时，%1还在运动：%2开始的运动不会停止")
                .arg(axisName(f.x), rowName(f.otherRow));
        return QStringLiteral("本任务执行完这一行时，%1还在运动：%2开始的运动到%3才结束")
            .arg(axisName(f.x), rowName(f.otherRow), secondsText(f.y));
    case FindingCode::TravelExceeded:
    case FindingCode::GroupScalesDiffer:
        // The overload that takes a Machine sends these two codes to machineFindingText itself, so
        // this serves callers that have none at hand.
        return machineFindingText(f, r, Machine()); // in pulses, without the machine's names
    }
    return QString();
}
