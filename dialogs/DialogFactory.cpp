/*
 * Makes the command dialogs from their kind codes. createDialog uses the code as an index into a
 * table of constructor functions, and dialogStartupOrder hands out the separate order in which
 * start-up makes them. Both tables are constant and checked while compiling, so a misplaced,
 * repeated or forgotten kind stops the build.
 */
#include "dialogs/DialogFactory.h"

#include "dialogs/flow/Axis_Status.h"
#include "dialogs/flow/Delay.h"
#include "dialogs/flow/EndLoop.h"
#include "dialogs/flow/HighJump.h"
#include "dialogs/flow/In_Status.h"
#include "dialogs/flow/Jump.h"
#include "dialogs/flow/Loop.h"
#include "dialogs/flow/LowJump.h"
#include "dialogs/flow/OC_Out.h"
#include "dialogs/flow/Optic_Out.h"
#include "dialogs/flow/Task.h"
#include "dialogs/interpolation/CircleCCWAbs.h"
#include "dialogs/interpolation/CircleCCWRel.h"
#include "dialogs/interpolation/CircleCWAbs.h"
#include "dialogs/interpolation/CircleCWRel.h"
#include "dialogs/interpolation/CircleID.h"
#include "dialogs/interpolation/CircleParams.h"
#include "dialogs/interpolation/CircleStatus.h"
#include "dialogs/interpolation/LineAbs.h"
#include "dialogs/interpolation/LineID.h"
#include "dialogs/interpolation/LineParams.h"
#include "dialogs/interpolation/LineRel.h"
#include "dialogs/interpolation/LineStatus.h"
#include "dialogs/motion/Home.h"
#include "dialogs/motion/P_Abs.h"
#include "dialogs/motion/P_Rel.h"
#include "dialogs/motion/Params.h"
#include "dialogs/motion/V_Abs.h"
#include "dialogs/motion/V_Rel.h"

namespace {

// The look-up goes by position alone; kind is there so that indexedByKind can check that position.
struct DialogEntry
{
    Kind kind;
    TCmdFrm *(*create)(QWidget *parent); // the class's constructor; parent owns the dialog
};

// A constructor has no address to store, so each dialog class gets a plain function of one common
// signature. Dialog must derive from TCmdFrm.
template <class Dialog>
TCmdFrm *construct(QWidget *parent)
{
    return new Dialog(parent);
}

// Keep the order of the Kind enum. A new kind needs a row here, a place in StartupOrder and a
// higher KindCount.
constexpr std::array<DialogEntry, KindCount> Dialogs = {{
    {Task, construct<TTaskFrm>},
    {Params, construct<TParamsFrm>},
    {Home, construct<THomeFrm>},
    {V_Rel, construct<TV_RelFrm>},
    {V_Abs, construct<TV_AbsFrm>},
    {P_Rel, construct<TP_RelFrm>},
    {P_Abs, construct<TP_AbsFrm>},
    {Delay, construct<TDelayFrm>},
    {Axis_Status, construct<TAxis_StatusFrm>},
    {Jump, construct<TJumpFrm>},
    {HighJump, construct<THighJumpFrm>},
    {LowJump, construct<TLowJumpFrm>},
    {In_Status, construct<TIn_StatusFrm>},
    {Optic_Out, construct<TOptic_OutFrm>},
    {OC_Out, construct<TOC_OutFrm>},
    {Loop, construct<TLoopFrm>},
    {EndLoop, construct<TEndLoopFrm>},
    {LineParams, construct<TLineParamsFrm>},
    {LineID, construct<TLineIDFrm>},
    {LineRel, construct<TLineRelFrm>},
    {LineAbs, construct<TLineAbsFrm>},
    {CircleParams, construct<TCircleParamsFrm>},
    {CircleID, construct<TCircleIDFrm>},
    {CircleCWRel, construct<TCircleCWRelFrm>},
    {CircleCWAbs, construct<TCircleCWAbsFrm>},
    {CircleCCWRel, construct<TCircleCCWRelFrm>},
    {CircleCCWAbs, construct<TCircleCCWAbsFrm>},
    {LineStatus, construct<TLineStatusFrm>},
    {CircleStatus, construct<TCircleStatusFrm>},
}};

// A row left out at the end would be filled with kind 0 and a null create, and both tests catch
// that.
constexpr bool indexedByKind()
{
    for (std::size_t i = 0; i < Dialogs.size(); ++i)
        if (Dialogs[i].kind != Kind(i) || !Dialogs[i].create)
            return false;
    return true;
}
static_assert(indexedByKind(), "entry i of the dialog table serves kind i");

// After the main window and the calculator, the dialogs in the byte order
// of their form names.
constexpr std::array<Kind, KindCount> StartupOrder = {{
    Axis_Status, CircleCCWAbs, CircleCCWRel, CircleCWAbs, CircleCWRel, CircleID, CircleParams,
    CircleStatus, Delay, EndLoop, HighJump, Home, In_Status, Jump, LineAbs, LineID, LineParams,
    LineRel, LineStatus, Loop, LowJump, OC_Out, Optic_Out, P_Abs, P_Rel, Params, Task, V_Abs,
    V_Rel,
}};

// There are KindCount places, so if each holds a valid kind and none comes twice, no kind is
// missing. isKind is tested first to keep the index into seen within range.
constexpr bool eachKindOnce()
{
    std::array<int, KindCount> seen{};
    for (Kind k : StartupOrder)
        if (!isKind(k) || ++seen[std::size_t(k)] != 1)
            return false;
    return true;
}
static_assert(eachKindOnce(), "start-up makes the dialog of every kind exactly once");

} // namespace

// Codes outside 0 to 28 give nullptr, which the caller must expect; the test comes before the
// cast, which would turn -1 into a huge index.
TCmdFrm *createDialog(int kind, QWidget *parent)
{
    return isKind(kind) ? Dialogs[std::size_t(kind)].create(parent) : nullptr;
}

const std::array<Kind, KindCount> &dialogStartupOrder() { return StartupOrder; }
