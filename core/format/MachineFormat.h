#pragma once

#include "core/format/ProjectFile.h"
#include "core/pulses/Machine.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <string_view>

// The machine part of a project file: the optional top-level key "machine",
// which describes each axis's name, unit, scale and travel
// (docs/project-format.md). A project without one is written exactly as
// before; editors that do not know the key pass over it.
namespace ProjectFile {

constexpr char MachineKey[] = "machine";

// A project as a file holds it.
struct Project
{
    QList<ProgramRow> rows;
    Machine machine; // empty when the file has no machine part
};

// read() with the machine: the rows, then the machine part, checked as
// strictly; AppError names what is wrong, and nothing of a bad file is kept.
std::optional<Project> readProject(const QByteArray &bytes, const Progress &progress);
Project readProject(const QByteArray &bytes);

// The whole file for these rows on this machine.
QByteArray writeProject(const QList<ProgramRow> &rows, const Machine &machine);

// The writer's end: the machine part put before the file's last brace
// (nothing for an empty machine).
void appendMachinePart(QList<QByteArray> &pieces, const Machine &machine);
// The machine part's value, "{"axes": [...]}", with its lines.
QByteArray machinePart(const Machine &machine);
// The machine of a part's JSON text (already checked as JSON by the
// reader); raises AppError naming the axis and the value at fault.
Machine readMachinePart(std::string_view json);

// Used by the reader: the rows, and the text of the last "machine" key.
std::optional<QList<ProgramRow>> readWithMachineText(const QByteArray &bytes, const Progress &progress,
                                                     std::optional<QByteArray> &machineText);

} // namespace ProjectFile
