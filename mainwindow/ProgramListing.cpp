#include "mainwindow/ProgramListing.h"

#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "widgets/UiFont.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int TextPoints = 9;   // the rows and the titles
constexpr int MarginPoints = 8; // the header and the footer
constexpr qreal CellPadding = 0.3; // of a line's height, each side of a cell's text

} // namespace

struct ProgramListing::Layout
{
    QFont font, smallFont;
    qreal line = 0;       // a row's height
    qreal headerHeight = 0, footerHeight = 0;
    qreal numberWidth = 0; // the row numbers' column
    QList<qreal> widths;   // of m_columns, sharing out the rest of the width
    int rowsPerPage = 1;
    int pages = 1;
    qreal width = 0, height = 0;
};

ProgramListing::ProgramListing(const GridModel &model, QList<ListingColumn> columns, const QString &fileName,
                               const QDateTime &printed)
    : m_model(model), m_columns(std::move(columns)), m_fileName(fileName), m_printed(printed)
{
}

ProgramListing ProgramListing::ofGrid(const TProgramGrid &grid, const QString &fileName, const QDateTime &printed)
{
    QList<ListingColumn> columns;
    const QHeaderView *titles = grid.horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical))
            continue;
        // Each column under the title the grid shows it with.
        columns.append({Column(logical), grid.gridModel()->headerData(logical, Qt::Horizontal).toString()});
    }
    return ProgramListing(*grid.gridModel(), columns, fileName, printed);
}

QString ProgramListing::fileText() const
{
    return m_fileName.isEmpty() ? QStringLiteral("未保存的程序") : QFileInfo(m_fileName).fileName();
}

QString ProgramListing::dateText() const
{
    return QStringLiteral("打印于 %1").arg(m_printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString ProgramListing::pageText(int page, int pages)
{
    return QStringLiteral("第%1页，共%2页").arg(page).arg(pages);
}

ProgramListing::Layout ProgramListing::layoutFor(QPagedPaintDevice &device) const
{
    Layout l;
    l.font = QFont(uiFont(TextPoints), &device);
    l.smallFont = QFont(uiFont(MarginPoints), &device);
    const QFontMetricsF fm(l.font, &device), small(l.smallFont, &device);
    l.width = device.width();
    l.height = device.height();
    l.line = fm.height() * (1 + 2 * CellPadding);
    l.headerHeight = small.height() * 2;
    l.footerHeight = small.height() * 2;
    const qreal pad = fm.height() * CellPadding;
    const qreal digit = fm.horizontalAdvance(QStringLiteral("0000000000")) / 10;
    l.numberWidth = digit * QString::number(std::max(1, m_model.table().RecordCount())).size() + 2 * pad;
    // The numbers as wide as they need, the description the rest; on a page
    // too narrow even for that, every column its share.
    qreal needed = l.numberWidth;
    for (const ListingColumn &c : m_columns) {
        qreal w = 0;
        if (!isText(c.column))
            w = std::max(fm.horizontalAdvance(c.title), digit * widestValue(c.column)) + 3 * pad; // a little to spare
        l.widths.append(w);
        needed += w;
    }
    const qreal rest = l.width - needed;
    const qreal leastCaption = fm.horizontalAdvance(QStringLiteral("命令描述")) * 3;
    const auto texts = std::count_if(m_columns.cbegin(), m_columns.cend(),
                                     [](const ListingColumn &c) { return isText(c.column); });
    if (rest >= texts * leastCaption) {
        for (int c = 0; c < m_columns.size(); ++c)
            if (isText(m_columns[c].column))
                l.widths[c] = rest / texts;
    } else {
        const qreal share = std::max<qreal>(0, l.width - l.numberWidth) / std::max<qsizetype>(1, m_columns.size());
        for (qreal &w : l.widths)
            w = share;
    }
    const qreal body = l.height - l.headerHeight - l.footerHeight - l.line; // the titles' line on every page
    l.rowsPerPage = std::max(1, int(body / l.line));
    const int rows = m_model.table().RecordCount();
    l.pages = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

bool ProgramListing::isText(Column c)
{
    // The description, and the values restated in the machine's units.
    return c == Column::CmdCaption || int(c) == GridModel::UnitColumn;
}

int ProgramListing::widestValue(Column c) const
{
    const ProgramTable &table = m_model.table();
    auto length = [](qint64 v) {
        int n = v < 0 ? 2 : 1;
        for (v = v < 0 ? -v : v; v >= 10; v /= 10)
            ++n;
        return n;
    };
    int widest = 1;
    for (int r = 0, n = table.RecordCount(); r < n; ++r) {
        const ProgramRow &row = table.row(r);
        switch (c) {
        case Column::CmdID: widest = std::max(widest, length(row.CmdID)); break;
        case Column::ObjectID: widest = std::max(widest, length(row.ObjectID)); break;
        case Column::CmdColor: widest = std::max(widest, row.CmdColor ? length(*row.CmdColor) : 0); break;
        case Column::Value: widest = std::max(widest, length(row.Value)); break;
        case Column::Value2: widest = std::max(widest, length(row.Value2)); break;
        case Column::Value3: widest = std::max(widest, length(row.Value3)); break;
        case Column::CmdCaption: break;
        }
    }
    return widest;
}

bool ProgramListing::paint(QPagedPaintDevice &device, const PageWanted &wanted, const Progress &progress) const
{
    const Layout l = layoutFor(device);
    QPainter p;
    if (!p.begin(&device))
        return false;
    const qreal pad = QFontMetricsF(l.font, &device).height() * CellPadding;
    const QPen rule(QColor(96, 96, 96), 0); // hairlines: as thin as the device draws
    const int rows = m_model.table().RecordCount();
    bool first = true;
    for (int page = 1; page <= l.pages; ++page) {
        if (wanted && !wanted(page))
            continue;
        if (!std::exchange(first, false) && !device.newPage()) {
            p.end();
            return false;
        }
        // The header: the file's name on the left, the date on the right.
        p.setFont(l.smallFont);
        p.setPen(Qt::black);
        const QRectF header(0, 0, l.width, l.headerHeight * 0.75);
        p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, fileText());
        p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, dateText());
        // The footer: the page's number.
        p.drawText(QRectF(0, l.height - l.footerHeight * 0.75, l.width, l.footerHeight * 0.75),
                   Qt::AlignHCenter | Qt::AlignVCenter, pageText(page, l.pages));

        // The titles, then the rows, each a line of cells.
        p.setFont(l.font);
        const int firstRow = (page - 1) * l.rowsPerPage;
        const int lastRow = std::min(rows, firstRow + l.rowsPerPage); // past the end
        qreal y = l.headerHeight;
        auto drawLine = [&](const QString &number, const std::function<QString(int)> &cell, bool titles) {
            if (titles)
                p.fillRect(QRectF(0, y, l.width, l.line), QColor(224, 224, 224));
            qreal x = 0;
            p.drawText(QRectF(x + pad, y, l.numberWidth - 2 * pad, l.line), Qt::AlignRight | Qt::AlignVCenter, number);
            x += l.numberWidth;
            for (int c = 0; c < m_columns.size(); ++c) {
                const qreal w = l.widths[c];
                const bool caption = isText(m_columns[c].column);
                const QRectF box(x + pad, y, std::max<qreal>(0, w - 2 * pad), l.line);
                const QString text = p.fontMetrics().elidedText(cell(c), Qt::ElideRight, int(box.width()));
                p.drawText(box, (caption || titles ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
                x += w;
            }
            y += l.line;
            p.setPen(rule);
            p.drawLine(QPointF(0, y), QPointF(l.width, y));
            p.setPen(Qt::black);
        };
        const qreal top = y;
        drawLine(QString(), [this](int c) { return m_columns[c].title; }, true);
        for (int row = firstRow; row < lastRow; ++row)
            drawLine(QString::number(row + 1), [&](int c) { return m_model.cellText(row, m_columns[c].column); },
                     false);
        // The columns' rules, from the titles to the last row.
        p.setPen(rule);
        p.drawLine(QPointF(0, top), QPointF(l.width, top));
        p.drawLine(QPointF(0, top), QPointF(0, y));
        qreal x = l.numberWidth;
        for (const qreal w : l.widths) {
            p.drawLine(QPointF(x, top), QPointF(x, y));
            x += w;
        }
        p.drawLine(QPointF(l.width, top), QPointF(l.width, y));
        p.setPen(Qt::black);
        if (progress && !progress(double(page) / l.pages)) {
            p.end();
            return false;
        }
    }
    return p.end();
}
