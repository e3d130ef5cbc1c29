#pragma once

#include <vector>

// Rows by position, as runs: what is selected, or what an action touched.
struct RowSpan
{
    int first = 0;
    int count = 0;

    int end() const { return first + count; } // one past the last row
    friend bool operator==(const RowSpan &a, const RowSpan &b)
    {
        return a.first == b.first && a.count == b.count;
    }
};

// Sorted by position, none empty, none overlapping or touching another.
using RowSpans = std::vector<RowSpan>;

// The runs of any spans, sorted and merged.
RowSpans normalisedSpans(RowSpans spans);
// How many rows the runs cover.
int rowCount(const RowSpans &spans);
// The one row `row` as a run, or no run for -1.
RowSpans spanOfRow(int row);
