#pragma once

#include <QColor>

// Colours the program check and the path preview share.
inline QColor errorColour() { return QColor(200, 0, 0); }
inline QColor hintColour() { return QColor(0, 90, 170); }
inline QColor highlightColour() { return QColor(255, 140, 0); }
