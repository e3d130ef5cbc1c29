#pragma once

#include "core/analysis/ProgramWalk.h"
#include "core/pulses/Machine.h"

#include <QString>
#include <vector>

class ProgramTable;
struct ProgramRow;

// The check's findings on the machine the project describes: a move that
// takes an axis outside its travel range, the positions followed as the
// check follows them (each task from 0, where homing puts an axis), a
// loop's left-out runs included; and an axis-group command whose two axes
// have different scales. None for a project without a machine.
std::vector<Finding> machineFindings(const ProgramTable &table);

// The check's list with those findings merged in, in row order.
void addMachineFindings(const ProgramTable &table, std::vector<Finding> &findings);

// The sentence of such a finding, in the units of MACHINE where its axes
// have them.
QString machineFindingText(const Finding &f, const ProgramRow &row, const Machine &machine);
bool isMachineFinding(FindingCode code);
