#pragma once

#include "BenchSupport.h"
#include "core/table/ProgramTable.h"
#include "views/TableFollower.h"

namespace bench {

// The change a catch-up follows: the value of the middle row, the i-th time.
template <class Window> void changeMiddleRow(Window *w, ProgramTable &t, int i)
{
    t.setCurrent(t.RecordCount() / 2);
    t.Edit();
    t.setInt(Column::Value, i);
    t.Post();
    require(w->follower()->isStale(), "stale after a change");
}

// A window's catch-up after a change: what the user waits once the changes
// pause (a row edited in the middle, then the window's refresh and repaint).
template <class Window> double catchUpMs(Window *w, ProgramTable &t)
{
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        changeMiddleRow(w, t, i);
        ms.push_back(timeMs([&] {
            w->follower()->refreshNow();
            settle();
        }));
    }
    return median(ms);
}

} // namespace bench
