#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The 29 command kinds. The codes are stored in the program table and in
// project files, so each code keeps its kind for good.
enum Kind : int {
    Task = 0, Params, Home, V_Rel, V_Abs, P_Rel, P_Abs, Delay, Axis_Status, Jump,
    HighJump, LowJump, In_Status, Optic_Out, OC_Out, Loop, EndLoop, LineParams,
    LineID, LineRel, LineAbs, CircleParams, CircleID, CircleCWRel, CircleCWAbs,
    CircleCCWRel, CircleCCWAbs, LineStatus, CircleStatus
};

constexpr int KindCount = 29;

constexpr bool isKind(qint64 code) { return code >= 0 && code < KindCount; }

// Interpolation groups are numbered separately per family: a linear and a
// circular group 0 are two groups.
enum class InterpFamily : quint8 { Linear, Circular };
constexpr int InterpFamilyCount = 2;

// "组直线插补" or "组圆弧插补": a group's name after its number ("第2组直线插补").
QString groupSuffix(InterpFamily family);

// What a field of a kind's record stands for in its dialog.
enum class Holds : quint8 {
    Nothing,        // no list and no range: any number, or a field the kind does not use
    Axes,
    Channels,
    LoopLevels,
    LinearGroups,
    CircularGroups,
    AxisStates,
    Levels,
    LoopCount,      // a range, not a list: the count's edit brings every number into it
};

// What a dialog offers for one field: the positions first to last of a
// list (first is 0), or the range of a count. A value outside them can only
// come from a project file.
struct Offer
{
    Holds holds = Holds::Nothing;
    int first = 0;
    int last = -1;

    constexpr bool limits() const { return holds != Holds::Nothing; }
    constexpr int size() const { return last - first + 1; } // a list's entries; 0 for Nothing
    constexpr bool offers(qint64 v) const { return v >= first && v <= last; }
};

constexpr Offer listOf(Holds holds, int size) { return {holds, 0, size - 1}; }

// The lists and ranges the kinds share, and so their sizes.
namespace offers {
constexpr Offer None{};
constexpr Offer Axes = listOf(Holds::Axes, 8);              // the controller's motor axes
constexpr Offer IoChannels = listOf(Holds::Channels, 32);   // inputs, optically isolated outputs
constexpr Offer OcChannels = listOf(Holds::Channels, 16);   // open-collector outputs
constexpr Offer LoopLevels = listOf(Holds::LoopLevels, 3);
constexpr Offer AxisStates = listOf(Holds::AxisStates, 4);
constexpr Offer Levels = listOf(Holds::Levels, 2);
constexpr Offer LoopCount{Holds::LoopCount, 1, 1000};
// The axis-group commands assign the first AssignableGroups groups of their
// family, and the moves of a group and its wait name only those; the
// parameter dialogs and the relative arcs list ListedGroups all the same.
constexpr int AssignableGroups = 4;
constexpr int ListedGroups = 8;
constexpr Offer LinearGroups = listOf(Holds::LinearGroups, AssignableGroups);
constexpr Offer CircularGroups = listOf(Holds::CircularGroups, AssignableGroups);
constexpr Offer ListedLinearGroups = listOf(Holds::LinearGroups, ListedGroups);
constexpr Offer ListedCircularGroups = listOf(Holds::CircularGroups, ListedGroups);
} // namespace offers

// The entries of a list whose entries have names (the axis states, the
// levels, the loop levels), first to last; empty for a numbered list
// ("第" + i + a suffix the dialog chooses).
QStringList namedEntries(Holds holds);

// Everything the program says about a kind. This table is the one place the
// dialog captions and toolbar captions live, and the one place that says
// what each dialog's lists hold: the dialogs fill their lists from it and
// the program check finds the values outside them.
struct KindInfo
{
    int code;
    const char *name;          // unit name, e.g. "P_Rel"
    const char *dialogClass;   // e.g. "TP_RelFrm"
    const char *caption;       // dialog caption (UTF-8)
    const char *buttonName;    // main-window toolbar button, e.g. "btn_P_P_Rel"
    const char *buttonCaption; // its caption (UTF-8)
    Offer object;              // what the dialog offers for CmdObject
    Offer value;               // … for CmdValue
    Offer value2;              // … for CmdValue2 (CmdValue3 is never a list)

    QString dialogCaption() const { return QString::fromUtf8(caption); }
    QString toolbarCaption() const { return QString::fromUtf8(buttonCaption); }
    // The form object: the class name without its leading T ("P_RelFrm").
    QString formName() const { return QString::fromLatin1(dialogClass + 1); }
};

// The table itself is in Kinds.cpp; the program check reads it for every
// row, so the look-ups stay inline.
extern const std::array<KindInfo, KindCount> KindTable;

inline const std::array<KindInfo, KindCount> &kindTable() { return KindTable; }

inline const KindInfo &kindInfo(int code) // code must satisfy isKind()
{
    Q_ASSERT(isKind(code));
    return KindTable[std::size_t(code)];
}

// Kinds 17 to 28: their object is a group of a family.
inline bool namesGroup(int kind)
{
    const Holds h = kindInfo(kind).object.holds;
    return h == Holds::LinearGroups || h == Holds::CircularGroups;
}

inline InterpFamily interpFamilyOf(int kind) // kind must satisfy namesGroup()
{
    Q_ASSERT(namesGroup(kind));
    return kindInfo(kind).object.holds == Holds::LinearGroups ? InterpFamily::Linear
                                                              : InterpFamily::Circular;
}

// The kind that assigns a family's groups their axes (LineID or CircleID).
constexpr int groupAssigner(InterpFamily family)
{
    return family == InterpFamily::Linear ? LineID : CircleID;
}
