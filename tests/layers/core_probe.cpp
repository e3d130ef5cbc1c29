// Compiles inside the core: QtCore and the core's own headers.
#include "editor/EditFlow.h"
#include "editor/Version.h"

#include <QtCore/QString>
