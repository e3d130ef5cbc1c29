#pragma once

#include "core/table/ProgramRow.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class GridModel;
class QPagedPaintDevice;
class TProgramGrid;

// The program listing as it is printed: the grid's shown columns in the
// order the grid shows them, each row with its number, a header with the
// file's name and the date, and "第N页，共M页" at the foot of every page.
// Pages are laid out for the device they are painted on (its page and its
// resolution), in a face that writes Chinese (uiFont): each number column
// as wide as its title or its widest value, the description the rest (cut
// with "…" where it is longer).
class ProgramListing
{
public:
    struct ListingColumn
    {
        Column column;
        QString title;
    };

    // How far the painting got, from 0 to 1; false to stop.
    using Progress = std::function<bool(double done)>;
    // Whether page N (counted from 1) is to be printed.
    using PageWanted = std::function<bool(int page)>;

    ProgramListing(const GridModel &model, QList<ListingColumn> columns, const QString &fileName,
                   const QDateTime &printed);
    // The grid's shown columns as it shows them now.
    static ProgramListing ofGrid(const TProgramGrid &grid, const QString &fileName, const QDateTime &printed);

    // The header's two halves: the file's name (not its path), or that the
    // program was never saved; and when it was printed.
    QString fileText() const;
    QString dateText() const;
    static QString pageText(int page, int pages); // "第1页，共3页"

    // Paints the wanted pages on DEVICE, which must not be painted on yet.
    // False when PROGRESS asked to stop (what was painted stays painted),
    // or when the device could not be painted on. Safe on a thread of its
    // own while the table does not change.
    bool paint(QPagedPaintDevice &device, const PageWanted &wanted = PageWanted(),
               const Progress &progress = Progress()) const;

private:
    struct Layout;
    Layout layoutFor(QPagedPaintDevice &device) const;
    // The most characters a value of the integer column C takes.
    // Columns of text, which share the width the numbers leave.
    static bool isText(Column c);
    int widestValue(Column c) const;

    const GridModel &m_model;
    QList<ListingColumn> m_columns;
    QString m_fileName;
    QDateTime m_printed;
};
