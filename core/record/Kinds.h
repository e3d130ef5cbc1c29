#pragma once

#include <QString>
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

// Everything the program says about a kind. This table is the one place the
// dialog captions and toolbar captions live.
struct KindInfo
{
    int code;
    const char *name;          // unit name, e.g. "P_Rel"
    const char *dialogClass;   // e.g. "TP_RelFrm"
    const char *caption;       // dialog caption (UTF-8)
    const char *buttonName;    // main-window toolbar button, e.g. "btn_P_P_Rel"
    const char *buttonCaption; // its caption (UTF-8)

    QString dialogCaption() const { return QString::fromUtf8(caption); }
    QString toolbarCaption() const { return QString::fromUtf8(buttonCaption); }
    // The form object: the class name without its leading T ("P_RelFrm").
    QString formName() const { return QString::fromLatin1(dialogClass + 1); }
};

const std::array<KindInfo, KindCount> &kindTable();
const KindInfo &kindInfo(int code); // code must satisfy isKind()
