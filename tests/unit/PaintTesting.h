// The rule of one paint: as a window first comes on screen, it and every window below it paint
// their frame once and their client once.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "bench/PaintCount.h"

namespace paint_testing {

using startup_timing::TPaintCount;
using startup_timing::TPaintWatch;

// Every window of the form that was up once it was completely painted (Windows of them, when given)
// painted its frame once and its client once, up to a moment after. A window whose client its
// clipped children cover whole has no client to paint: it may get no WM_PAINT, or one for its frame
// alone. No other window of the form painted.
inline void ExpectPaintedOnce(const TPaintCount& Count, int Windows = -1) {
  ASSERT_NE(Count.Form(), nullptr);
  const auto shape = Count.Shape();
  const auto painted = Count.Windows();
  ASSERT_FALSE(shape.empty());
  if (Windows >= 0) {
    EXPECT_EQ(int(shape.size()), Windows);
  }
  for (const TPaintCount::TShownWindow& w : shape) {
    auto it = std::find_if(painted.begin(), painted.end(),
                           [&](const TPaintCount::TWindowPaints& p) { return p.Window == w.Window; });
    const int paint = it == painted.end() ? 0 : it->Paint, frame = it == painted.end() ? 0 : it->Frame;
    if (w.HasClient) {
      EXPECT_EQ(paint, 1) << w.Name;
    } else {
      EXPECT_LE(paint, 1) << w.Name;  // Wine paints a frame through WM_PAINT too
    }
    EXPECT_EQ(frame, 1) << w.Name;
  }
  for (const TPaintCount::TWindowPaints& p : painted)
    EXPECT_TRUE(std::any_of(shape.begin(), shape.end(),
                            [&](const TPaintCount::TShownWindow& w) { return w.Window == p.Window; }))
        << p.Name << " painted, but was not up once the form was complete";
}

}  // namespace paint_testing
