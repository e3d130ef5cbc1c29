#include "widgets/Accessible.h"

#include <QWidget>

#if QT_CONFIG(accessibility)
#include <QAccessibleWidget>
#include <QByteArrayList>
#endif

void setSpokenName(QWidget *control, const QString &name)
{
#if QT_CONFIG(accessibility)
    control->setAccessibleName(name);
#else
    Q_UNUSED(control);
    Q_UNUSED(name);
#endif
}

#if QT_CONFIG(accessibility)
namespace {

QByteArrayList &windowClasses()
{
    static QByteArrayList classes;
    return classes;
}

// Asked for each class of an object from the most derived up, before Qt's
// own interfaces: a QWidget of ours with the window flag would otherwise be
// told as a plain client area.
QAccessibleInterface *windowInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || !windowClasses().contains(className.toLatin1()))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace
#endif

void speakAsWindow(const char *className)
{
#if QT_CONFIG(accessibility)
    const QByteArray name(className);
    if (windowClasses().contains(name))
        return;
    if (windowClasses().isEmpty())
        QAccessible::installFactory(windowInterface);
    windowClasses() << name;
#else
    Q_UNUSED(className);
#endif
}
