#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Contrast of two colours as the accessibility guidelines measure it: from
// 1 (the same) to 21 (black on white). Text wants 4.5 at least.
double contrastRatio(const QColor &a, const QColor &b);

// `preferred` when it stands out from `background` by `minimum` or more;
// otherwise black or white, whichever stands out more.
QColor readableOn(const QColor &background, const QColor &preferred, double minimum);

// Draws the grid's cells with text that can be read on whatever lies
// beneath it. Rows on our own pale green, which stays whatever the desktop's
// colours are, get text of 4.5 : 1 at least (dark text under a dark palette
// too), as do rows on the palette's own background. A selection keeps the
// desktop's own colours unless they are hard to read (below 3 : 1, as in
// some dark themes); then its text turns black or white.
class TRowColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
