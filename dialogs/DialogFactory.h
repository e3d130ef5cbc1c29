#pragma once

#include "core/record/Kinds.h"

#include <array>

class QWidget;
class TCmdFrm;

// Which class serves which kind: one table with an entry per kind code, in
// code order, in dialogs/DialogFactory.cpp. The captions and button names of
// a kind are in the kind table (core/record/Kinds.cpp).

// The dialog of a kind, owned by `parent`; nullptr for a code that names no kind.
TCmdFrm *createDialog(int kind, QWidget *parent);

// The kinds in the order start-up makes their dialogs, after the main window
// and the calculator: every kind once (checked where the list is written).
const std::array<Kind, KindCount> &dialogStartupOrder();
