#include "editor/Pictures.h"

QIcon il_Main(int) { return {}; }
QIcon il_Motion(int) { return {}; }
int il_MainCount() { return 0; }
int il_MotionCount() { return 0; }
QIcon applicationIcon() { return {}; }
