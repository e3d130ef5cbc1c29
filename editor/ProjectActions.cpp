#include "editor/ProjectActions.h"

bool btn_OpenClick(QWidget *, ProgramTable &) { return false; }
bool btn_SaveClick(QWidget *, const ProgramTable &) { return false; }
