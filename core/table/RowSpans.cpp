/*
 * Brings arbitrary row runs into the sorted, separate form that RowSpans promises, and counts or
 * builds such runs.
 */
#include "core/table/RowSpans.h"

#include <algorithm>

RowSpans normalisedSpans(RowSpans spans)
{
    spans.erase(std::remove_if(spans.begin(), spans.end(), [](const RowSpan &s) { return s.count <= 0; }),
                spans.end());
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan &a, const RowSpan &b) { return a.first < b.first; });
    RowSpans out;
    for (const RowSpan &s : spans) {
        // Touching runs join too: {0,3} and {3,2} become {0,5}. The max keeps the longer end when
        // a run lies inside the previous one.
        if (!out.empty() && s.first <= out.back().end())
            out.back().count = std::max(out.back().end(), s.end()) - out.back().first;
        else
            out.push_back(s);
    }
    return out;
}

int rowCount(const RowSpans &spans)
{
    int n = 0;
    for (const RowSpan &s : spans)
        n += s.count;
    return n;
}

RowSpans spanOfRow(int row)
{
    return row < 0 ? RowSpans{} : RowSpans{RowSpan{row, 1}};
}
