#include "widgets/IconCache.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace {

class IconStore : public QObject
{
public:
    using QObject::QObject;
    QHash<QByteArray, QIcon> icons;
};

} // namespace

QIcon cachedIcon(const char *key, const std::function<QIcon()> &make)
{
    static QPointer<IconStore> store;
    if (!qApp)
        return make();
    if (!store)
        store = new IconStore(qApp);
    const QByteArray k(key);
    auto it = store->icons.constFind(k);
    if (it == store->icons.constEnd())
        it = store->icons.insert(k, make());
    return *it;
}

namespace {

// Qt's own pictures of the OK and Cancel buttons, read from its resources
// rather than asked of the style, which on some desktops first reads the
// icon theme's index to look for pictures of the theme's own.
QIcon stockButtonIcon(const char *name)
{
    QIcon icon;
    for (const int size : {16, 32, 128})
        icon.addFile(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-%1-%2.png")
                         .arg(QLatin1String(name))
                         .arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace

QIcon okButtonIcon()
{
    return cachedIcon("ok", [] { return stockButtonIcon("ok"); });
}

QIcon cancelButtonIcon()
{
    return cachedIcon("cancel", [] { return stockButtonIcon("cancel"); });
}
