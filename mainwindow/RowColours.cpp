/*
 * Measures contrast and replaces text colours that fall below a limit. The delegate works out
 * which colour lies beneath a cell's text, and readableOn keeps the palette's text colour or swaps
 * it for black or white.
 */
#include "mainwindow/RowColours.h"

#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for a channel from 0 to 1; 0.5 gives about 0.214.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
           + 0.0722 * channel(rgb.blueF());
}

constexpr double ReadableText = 4.5;      // text on a background of ours
constexpr double ReadableSelection = 3.0; // the desktop's own selection colours

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred, double minimum)
{
    if (contrastRatio(background, preferred) >= minimum)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    // The better of the two reaches at least about 4.58, the square root of 21, so both limits
    // used here can be met.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

void TRowColours::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Must run first: it fills in the state, palette and brush read below.
    QStyledItemDelegate::initStyleOption(option, index);
    // The colour group the style paints with.
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option->state & QStyle::State_Enabled)
        group = (option->state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    QPalette &pal = option->palette;

    if (option->state & QStyle::State_Selected) {
        pal.setColor(group, QPalette::HighlightedText,
                     readableOn(pal.color(group, QPalette::Highlight),
                                pal.color(group, QPalette::HighlightedText), ReadableSelection));
        return;
    }
    // A brush from the model wins over the alternate row colour.
    QColor beneath = pal.color(group, QPalette::Base);
    if (option->backgroundBrush.style() != Qt::NoBrush)
        beneath = option->backgroundBrush.color();
    else if (option->features & QStyleOptionViewItem::Alternate)
        beneath = pal.color(group, QPalette::AlternateBase);
    pal.setColor(group, QPalette::Text,
                 readableOn(beneath, pal.color(group, QPalette::Text), ReadableText));
}
