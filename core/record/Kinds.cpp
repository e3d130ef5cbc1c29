/*
 * Holds the fixed description of the command kinds and the Chinese wordings that go with them.
 * Each row of KindTable ties a kind's code to its names, captions and button, and to what its
 * dialog offers; groupSuffix and namedEntries supply texts for interpolation groups and for the
 * choices that have names. The codes run from 0 to 28 and equal the row's position, which a new or
 * moved row has to preserve. Rows 17, 21, 23 and 25 use the Listed group offers where similar rows
 * use the plain ones, so check that column when copying a row.
 */
#include "core/record/Kinds.h"

#include <QtGlobal>

using namespace offers;

// code, unit, class, caption, toolbar button, its caption,
// then what the dialog offers for the object, the value and the second value.
// Constant data, so it is in place before any code runs.
const std::array<KindInfo, KindCount> KindTable = {{
    {0, "Task", "TTaskFrm", "任务开始", "btn_Task", "任务开始",
     None, None, None},
    {1, "Params", "TParamsFrm", "单轴运动参数", "btn_Param", "参数设置",
     Axes, None, None},
    {2, "Home", "THomeFrm", "输入参数", "btn_Home", "归零",
     Axes, None, None},
    {3, "V_Rel", "TV_RelFrm", "相对调速", "btn_V_Rel", "相对调速",
     Axes, None, None},
    {4, "V_Abs", "TV_AbsFrm", "绝对调速", "btn_V_Abs", "绝对调速",
     Axes, None, None},
    {5, "P_Rel", "TP_RelFrm", "相对移动", "btn_P_P_Rel", "相对移动",
     Axes, None, None},
    {6, "P_Abs", "TP_AbsFrm", "绝对移动", "btn_P_P_Abs", "绝对移动",
     Axes, None, None},
    {7, "Delay", "TDelayFrm", "延时等待", "btn_Delay", "延时",
     None, None, None},
    {8, "Axis_Status", "TAxis_StatusFrm", "运动状态判断", "btn_Axis_Status", "运动判断",
     Axes, AxisStates, None},
    {9, "Jump", "TJumpFrm", "跳转到", "btn_Jump", "跳转到",
     None, None, None},
    {10, "HighJump", "THighJumpFrm", "高电平跳转", "btn_High_Jump", "高电平跳转",
     IoChannels, None, None},
    {11, "LowJump", "TLowJumpFrm", "低电平跳转", "btn_Low_Jump", "低电平跳转",
     IoChannels, None, None},
    {12, "In_Status", "TIn_StatusFrm", "输入状态判断", "btn_In_Status", "输入判断",
     IoChannels, Levels, None},
    {13, "Optic_Out", "TOptic_OutFrm", "光电隔离输出", "btn_Optic_Out", "光隔输出",
     IoChannels, Levels, None},
    {14, "OC_Out", "TOC_OutFrm", "OC输出", "btn_OC_Out", "OC输出",
     OcChannels, Levels, None},
    {15, "Loop", "TLoopFrm", "循环", "btn_Loop_Start", "循环头",
     LoopLevels, LoopCount, None},
    {16, "EndLoop", "TEndLoopFrm", "结束循环", "btn_Loop_End", "循环尾",
     LoopLevels, None, None},
    {17, "LineParams", "TLineParamsFrm", "直线插补运动参数", "btn_LineParam", "直线参数",
     ListedLinearGroups, None, None},
    {18, "LineID", "TLineIDFrm", "直线插补轴", "btn_Line_ID", "直线插补轴",
     LinearGroups, Axes, Axes},
    {19, "LineRel", "TLineRelFrm", "相对式直线插补", "btn_Line_Rel", "直线相对",
     LinearGroups, None, None},
    {20, "LineAbs", "TLineAbsFrm", "绝对式直线插补", "btn_Line_Abs", "直线绝对",
     LinearGroups, None, None},
    {21, "CircleParams", "TCircleParamsFrm", "圆弧运动参数", "btn_Circle_Param", "圆弧参数",
     ListedCircularGroups, None, None},
    {22, "CircleID", "TCircleIDFrm", "圆弧插补轴", "btn_Circle_ID", "圆弧插补轴",
     CircularGroups, Axes, Axes},
    {23, "CircleCWRel", "TCircleCWRelFrm", "相对式顺时针圆弧插补", "btn_Circle_CW_Rel", "顺圆相对",
     ListedCircularGroups, None, None},
    {24, "CircleCWAbs", "TCircleCWAbsFrm", "绝对式顺时针圆弧插补", "btn_Circle_CW_Abs", "顺圆绝对",
     CircularGroups, None, None},
    {25, "CircleCCWRel", "TCircleCCWRelFrm", "相对式逆时针圆弧插补", "btn_Circle_CCW_Rel", "逆圆相对",
     ListedCircularGroups, None, None},
    {26, "CircleCCWAbs", "TCircleCCWAbsFrm", "绝对式逆时针圆弧插补", "btn_Circle_CCW_Abs", "逆圆绝对",
     CircularGroups, None, None},
    {27, "LineStatus", "TLineStatusFrm", "等待直线插补停止", "btn_LineStatus", "直线状态",
     LinearGroups, None, None},
    {28, "CircleStatus", "TCircleStatusFrm", "等待圆弧插补停止", "btn_CircleStatus", "圆弧状态",
     CircularGroups, None, None},
}};

// Starts with the measure word 组, so the text is meant to follow something that identifies the
// group. There is no error case: a family other than Linear gets the circular wording.
QString groupSuffix(InterpFamily family)
{
    return family == InterpFamily::Linear ? QStringLiteral("组直线插补") : QStringLiteral("组圆弧插补");
}

// Returns bare texts without codes, so an entry is identified by its position alone: in Levels,
// low is 0 and high is 1. Reordering a list would change what an index stands for. A case without
// fixed names falls to the default and gives an empty list, which does not tell the caller which
// case it was; a newly added one would land there too until it gets its own branch.
QStringList namedEntries(Holds holds)
{
    switch (holds) {
    case Holds::AxisStates:
        return {QStringLiteral("等待停止"), QStringLiteral("等待负限位"), QStringLiteral("等待正限位"),
                QStringLiteral("等待零位")};
    case Holds::Levels: return {QStringLiteral("低电平"), QStringLiteral("高电平")};
    case Holds::LoopLevels:
        return {QStringLiteral("第一层循环"), QStringLiteral("第二层循环"), QStringLiteral("第三层循环")};
    default: return {};
    }
}
