// Helpers of the drawing tests: GDI object count, pixels of a bitmap, streams over bytes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tk/Graphics.h"

// Takes every free slot of the process's GDI object table (brushes made until the system refuses
// one), as when no GDI object is left; gives them back when it goes.
class TGdiExhaustion {
 public:
  TGdiExhaustion() {
    FMade.reserve(70000);
    while (FMade.size() < 200000) {
      HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
      if (!b) break;
      FMade.push_back(b);
    }
  }
  ~TGdiExhaustion() {
    for (HBRUSH b : FMade) DeleteObject(b);
  }
  TGdiExhaustion(const TGdiExhaustion&) = delete;
  TGdiExhaustion& operator=(const TGdiExhaustion&) = delete;
  int Taken() const { return int(FMade.size()); }

 private:
  std::vector<HBRUSH> FMade;
};

// GetGuiResources when the system answers it; Wine's returns 0, so there the count is read from the
// handle table's free room, and the live objects are the difference to the largest room ever
// seen. A leak of one object per use shows either way.
inline int GdiObjectCount() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n > 0) return int(n);
  const int room = TGdiExhaustion().Taken();
  static int most = 0;
  if (room > most) most = room;
  return most - room;
}

// Twenty cycles leave no GDI object behind; the first, made before counting, may leave what the
// system keeps once for good.
inline void ExpectCyclesLeaveNoGdiObject(const std::function<void()>& Cycle) {
  Cycle();
  const int before = GdiObjectCount();
  for (int i = 0; i < 20; ++i) Cycle();
  EXPECT_EQ(GdiObjectCount() - before, 0);
}

// Pixel (x, y) of a 24- or 32-bit bitmap, read from its scan line.
inline COLORREF PixelAt(TBitmap& b, int x, int y) {
  const uint8_t* p = static_cast<uint8_t*>(b.ScanLine(y)) + x * (b.BitsPerPixel() / 8);
  return RGB(p[2], p[1], p[0]);
}

// A memory stream holding bytes, positioned at its start.
inline TMemoryStream StreamOf(const std::vector<uint8_t>& v) {
  TMemoryStream s;
  s.WriteBuffer(v.data(), int32_t(v.size()));
  s.SetPosition(0);
  return s;
}
