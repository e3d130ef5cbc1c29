#pragma once

#include <QIcon>

// The 32 x 32 pictures of the two toolbars, addressed by number as the
// toolbar tables give them, and the application's icon.
QIcon il_Main(int index);
QIcon il_Motion(int index);
int il_MainCount();
int il_MotionCount();
QIcon applicationIcon();
