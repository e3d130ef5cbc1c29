// Must not compile inside the core.
#include <QtWidgets/QWidget>
