#pragma once

#include <QIcon>

// The picture of the "计算" buttons: a green check mark, with a grey twin
// that the button shows while it is disabled.
QIcon calcGlyph();
