#pragma once

#include <QFont>
#include <QStringList>

// Tahoma at the given point size where it is installed (always on
// Windows), with a face that writes Chinese behind it.
QFont uiFont(int pointSize);

// The families uiFont asks for, first to last: only families installed on
// this system, so that no look-up is spent on a face that is not there.
// Worked out once per run.
const QStringList &uiFontFamilies();
