#pragma once

#include "core/analysis/Playback.h"
#include "core/pulses/Machine.h"

#include <QString>

// How the player's quantities read. Every position and speed an axis shows
// goes through these, in the axis's unit (mm or degrees) where the machine
// gives the axis a scale, else in pulses.

enum class AxisQuantity { Position, Speed };

// A position (pulses) or a speed (pulses/s) in the axis's unit.
double axisQuantityValue(const Machine &machine, int axis, AxisQuantity quantity, double value);
// The same as text: "12345" in whole pulses, "5.000" in the axis's unit.
QString axisQuantityText(const Machine &machine, int axis, AxisQuantity quantity, double value);
// The unit's name for a title: "脉冲", "脉冲/s", "mm", "°/s".
QString axisUnitText(const Machine &machine, int axis, AxisQuantity quantity);

// "第5行：延时至1.500秒", "第7行：等待0轴停止" …, "已结束".
QString taskStateText(const TaskState &state);
// "低电平", "高电平", "—" (not set yet).
QString levelText(int level);
