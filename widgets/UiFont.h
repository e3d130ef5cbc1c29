#pragma once

#include <QFont>

// Tahoma at the given point size, falling back to a face that renders
// Chinese where Tahoma is not installed.
QFont uiFont(int pointSize);
