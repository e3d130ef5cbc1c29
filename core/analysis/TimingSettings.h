#pragma once

#include "core/analysis/Timing.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The user's values of the model (TimingAssumptions) as they are kept with
// the user's settings, never in a project: a section of the settings file,
// a key per value, seconds as decimal text ("1.5"), an empty homing time
// for one worked out from the position.
QString timingSettingsSection(); // "RunTimeFrm_Assumptions"

// Every key, in writing order, so that a value put back to its default is
// written back as well.
QList<QPair<QString, QString>> timingSettingsEntries(const TimingAssumptions &a);

// The values of a section as read (keys in lower case); a missing key, or
// a value that is not a number of seconds of 0 or more, keeps the default.
TimingAssumptions timingSettingsFrom(const QHash<QString, QString> &stored);

// What the user sees and types for one value: "" for a homing worked out.
QString secondsSetting(double seconds);
// A typed value: seconds of 0 or more; empty for a homing worked out
// (-1); nothing for a text that is neither.
std::optional<double> parseSecondsSetting(const QString &text, bool emptyAllowed);
