#pragma once

#include <QStringList>

// The entries a channel list carries until its creation handler replaces
// them with the real channels.
inline const QStringList &placeholderChannels()
{
    static const QStringList items{QStringLiteral("输入通道1"), QStringLiteral("输入通道2"),
                                   QStringLiteral("输入通道3"), QStringLiteral("输入通道4")};
    return items;
}
