// Must not compile inside the core.
#include <QtGui/QColor>
