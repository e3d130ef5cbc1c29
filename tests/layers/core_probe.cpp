// Compiles inside the core: QtCore and the core's own headers.
#include "core/editing/EditFlow.h"
#include "core/Version.h"

#include <QtCore/QString>
