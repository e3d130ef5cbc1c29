#pragma once

// Which kinds of row move what, as the passes over a program ask it for
// every row: kept inline.

#include "core/record/Kinds.h"

// An arc move (kinds 23 to 26).
constexpr bool isArcMove(int kind) { return kind >= CircleCWRel && kind <= CircleCCWAbs; }

// An interpolated move of a group (kinds 19, 20, 23 to 26).
constexpr bool movesAGroup(int kind) { return kind == LineRel || kind == LineAbs || isArcMove(kind); }
