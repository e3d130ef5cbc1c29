#pragma once

#include "core/analysis/Playback.h"

#include <QString>

// How the player's quantities read. Every position and speed an axis shows
// goes through axisQuantityText, so the machine's units (mm or degrees per
// axis) have one place to come in; for now they are pulses.

enum class AxisQuantity { Position, Speed };

// A position in pulses or a speed in pulses/s as the axis shows it.
double axisQuantityValue(int axis, AxisQuantity quantity, double value);
// The same as text: "12345", rounded to whole pulses.
QString axisQuantityText(int axis, AxisQuantity quantity, double value);
// The unit's name for a column title: "脉冲", "脉冲/秒".
QString axisUnitText(int axis, AxisQuantity quantity);

// "第5行：延时至1.500秒", "第7行：等待0轴停止" …, "已结束".
QString taskStateText(const TaskState &state);
// "低电平", "高电平", "—" (not set yet).
QString levelText(int level);
