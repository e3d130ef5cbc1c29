#include "widgets/IconCache.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QStyle>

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

QIcon okButtonIcon()
{
    return cachedIcon("ok", [] { return QApplication::style()->standardIcon(QStyle::SP_DialogOkButton); });
}

QIcon cancelButtonIcon()
{
    return cachedIcon("cancel", [] {
        return QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
    });
}
