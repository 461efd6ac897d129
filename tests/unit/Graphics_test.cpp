// Colours, fonts, brushes, pens, canvases, bitmaps and pictures on real GDI contexts under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tk/Graphics.h"
#include "tk/Jpeg.h"
#include "tests/unit/GraphicsHelpers.h"

namespace {

// Sets the canvas brush to the colour and fills from (0,0) to (Width, Height). FillRect leaves out
// the right and bottom edges, so this covers exactly every pixel of the bitmap. Several tests use
// it to lay a known background before checking pixels.
void Fill(TBitmap& b, TColor c) {
  b.Canvas()->Brush()->SetColor(c);
  b.Canvas()->FillRect(RECT{0, 0, b.Width(), b.Height()});
}

}  // namespace

// ---- Colours -----------------------------------------------------------------------------------

TEST(Colours, ExplicitColoursPassUnchanged) {
  // TColor keeps COLORREF byte order: RGB(255,0,0) is 0x0000FF, with red in the low byte. So an
  // explicit colour such as 0x00123456 comes back from ColorToRGB bit for bit.
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456);
  EXPECT_EQ(ColorToCOLORREF(clFuchsia), RGB(255, 0, 255));
}

TEST(Colours, SystemColoursResolvedThroughTheSystem) {
  // A system colour sets the high byte to 0xFF and keeps the system index in the low bits;
  // COLOR_BTNFACE is 15, giving 0xFF00000F. ColorToRGB then asks GetSysColor for the current
  // value, so the expected values follow the running system's scheme.
  EXPECT_EQ(uint32_t(clBtnFace), 0xFF00000Fu);
  EXPECT_EQ(COLORREF(ColorToRGB(clBtnFace)), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(COLORREF(ColorToRGB(clWindowText)), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(COLORREF(ColorToRGB(clHighlight)), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ColorToCOLORREF(clBtnShadow), GetSysColor(COLOR_BTNSHADOW));
}

TEST(Colours, SpecialValuesAreNotSystemColours) {
  // clNone and clDefault also carry high bits, yet ColorToRGB returns them untouched rather than
  // treating them as system indexes.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  // ColorToCOLORREF maps clNone to white, so flag bits in a TColor never reach GDI.
  EXPECT_EQ(ColorToCOLORREF(clNone), 0xFFFFFFu);  // never a palette-index COLORREF
}

// ---- Fonts, brushes, pens ----------------------------------------------------------------------

TEST(Font, DefaultsAndSizeHeightRelation) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  // A negative height gives the character height in pixels, without the internal leading, which is
  // the GDI LOGFONT convention.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Color(), clWindowText);
  EXPECT_EQ(f.Style(), 0);
  f.SetSize(12);
  // Size is in points, converted as -MulDiv(points, PixelsPerInch, 72). At 96 pixels per inch, 12
  // points gives -16, and Size reads back as 12.
  EXPECT_EQ(f.Height(), -MulDiv(12, f.PixelsPerInch(), 72));
  EXPECT_EQ(f.Size(), 12);
}

TEST(Font, HandleCarriesTheDescription) {
  TFont f;
  f.SetName("Tahoma");
  f.SetHeight(-20);
  f.SetStyle(fsBold | fsItalic | fsUnderline);
  f.SetCharset(ANSI_CHARSET);
  LOGFONTA lf{};
  // GetObjectA returns zero when the handle is not a live font, so the ASSERT stops the test
  // before it reads an empty LOGFONT.
  ASSERT_NE(GetObjectA(f.Handle(), sizeof lf, &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_FALSE(lf.lfStrikeOut);
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(f.Style(), fsBold | fsItalic | fsUnderline);
}

TEST(Font, ChangeFiresOnChangeAndReplacesTheHandle) {
  TFont f;
  int changes = 0;
  HGDIOBJ seen = nullptr;
  // The sender must be the font itself, so a listener shared by several fonts can tell which one
  // changed.
  f.OnChange = [&](TObject* sender) {
    ++changes;
    EXPECT_EQ(sender, &f);
  };
  HFONT first = f.Handle();
  f.SetColor(clRed);
  EXPECT_EQ(changes, 1);
  // GetObjectType returns 0 for a deleted handle. A change therefore frees the font's previous
  // HFONT instead of leaving it for later.
  EXPECT_EQ(GetObjectType(first), 0u);  // the old handle is gone
  seen = f.Handle();
  EXPECT_NE(seen, nullptr);
  f.SetColor(clRed);  // same value: no change
  EXPECT_EQ(changes, 1);
  // A style change counts as a change just as a colour change does.
  f.SetStyle(fsStrikeOut);
  EXPECT_EQ(changes, 2);
}

TEST(Font, AssignCopiesAndSetHandleBorrows) {
  TFont a, b;
  a.SetName("Arial");
  a.SetHeight(-15);
  a.SetColor(clBlue);
  a.SetStyle(fsItalic);
  b.Assign(&a);
  EXPECT_EQ(b.Name(), "Arial");
  EXPECT_EQ(b.Height(), -15);
  EXPECT_EQ(b.Color(), clBlue);
  EXPECT_EQ(b.Style(), fsItalic);

  HFONT foreign = CreateFontA(-17, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  {
    TFont c;
    // SetHandle reads the foreign font's description: its face, its height of -17 and the bold
    // weight mapped to fsBold. The checks below show that the TFont then uses a handle of its own.
    c.SetHandle(foreign);
    EXPECT_EQ(c.Name(), "Courier New");
    EXPECT_EQ(c.Height(), -17);
    EXPECT_EQ(c.Style(), fsBold);
    EXPECT_NE(c.Handle(), foreign);
  }
  // Leaving the scope destroyed the TFont but not the caller's font, so the test still owns that
  // font and must delete it itself.
  EXPECT_EQ(GetObjectType(foreign), DWORD(OBJ_FONT));  // still the caller's
  DeleteObject(foreign);

  TBrush wrong;
  // A font refuses to take its values from a brush and throws EConvertError.
  EXPECT_THROW(b.Assign(&wrong), EConvertError);
}

TEST(Brush, HandleTakesRealColourAndStyle) {
  TBrush b;
  // A new brush is solid white.
  EXPECT_EQ(b.Color(), clWhite);
  b.SetColor(clBtnFace);
  LOGBRUSH lb{};
  ASSERT_NE(GetObjectA(b.Handle(), sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
  // The LOGBRUSH holds the resolved RGB value of clBtnFace, not the 0xFF00000F system-colour
  // value.
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
  b.SetStyle(bsClear);
  ASSERT_NE(GetObjectA(b.Handle(), sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
  b.SetStyle(bsCross);
  ASSERT_NE(GetObjectA(b.Handle(), sizeof lb, &lb), 0);
  // bsCross becomes a hatched GDI brush whose hatch is HS_CROSS.
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));
  b.SetStyle(bsClear);
  b.SetColor(clRed);  // a colour given to a clear brush makes it paint again
  EXPECT_EQ(b.Style(), bsSolid);

  TBrush c;
  c.Assign(&b);
  EXPECT_EQ(c.Color(), clRed);
  // Assign copies the colour and also the solid style that the colour change brought back.
  EXPECT_EQ(c.Style(), bsSolid);
}

TEST(Pen, HandleTakesRealColourWidthAndStyle) {
  TPen p;
  EXPECT_EQ(p.Color(), clBlack);
  EXPECT_EQ(p.Mode(), pmCopy);
  p.SetColor(clHighlight);
  p.SetWidth(3);
  p.SetStyle(psInsideFrame);
  LOGPEN lp{};
  ASSERT_NE(GetObjectA(p.Handle(), sizeof lp, &lp), 0);
  // As with brushes, the pen's system colour is resolved to its RGB value before GDI sees it.
  EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnStyle, UINT(PS_INSIDEFRAME));
  p.SetStyle(psClear);
  ASSERT_NE(GetObjectA(p.Handle(), sizeof lp, &lp), 0);
  // psClear maps to PS_NULL, so the pen draws nothing.
  EXPECT_EQ(lp.lopnStyle, UINT(PS_NULL));
  TPen q;
  q.Assign(&p);
  EXPECT_EQ(q.Width(), 3);
  EXPECT_EQ(q.Color(), clHighlight);
}

TEST(GdiObjects, CounterSeesOneObject) {
  // The count must see a single brush appear and disappear. Otherwise the leak test below could
  // not detect a leak of one object per cycle.
  int before = GdiObjectCount();
  HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
  EXPECT_EQ(GdiObjectCount(), before + 1);
  DeleteObject(b);
  EXPECT_EQ(GdiObjectCount(), before);
}

// Many uses of fonts, brushes, pens, canvases and bitmaps leave the process's GDI object count as it was.
TEST(GdiObjects, NoObjectOutlivesItsOwner) {
  // Warm up what GDI keeps once per process (stock objects, the screen's font cache).
  {
    TBitmap b(8, 8);
    b.Canvas()->TextOut(0, 0, "x");
  }
  int before = GdiObjectCount();
  // Each cycle changes the font, brush and pen values, the bitmap size and the pixel format. Every
  // kind of handle is then rebuilt while it is selected into the canvas, and the count must end
  // exactly where it started.
  for (int i = 0; i < 300; ++i) {
    TBitmap b(20, 10);
    TCanvas* c = b.Canvas();
    c->Font()->SetHeight(-10 - i % 5);
    c->Font()->SetColor(TColor(i));
    c->TextOut(1, 1, "Ab");
    c->Brush()->SetColor(TColor(i * 3));
    c->FillRect(RECT{0, 0, 5, 5});
    c->Pen()->SetColor(clBtnShadow);
    c->Pen()->SetWidth(1 + i % 3);
    c->Rectangle(2, 2, 8, 8);
    b.SetSize(12 + i % 3, 9);
    b.SetPixelFormat(i % 2 ? pf32bit : pf24bit);
    c->LineTo(5, 5);
    TBitmap copy;
    copy.Assign(&b);
    // Reading Transparent here only reads a property of the copy. The Draw below then draws the
    // copy onto the bitmap it was copied from.
    copy.Transparent();
    c->Draw(0, 0, &copy);
    TFont f;
    // Each bare object makes its handle and drops it when the scope ends.
    f.Handle();
    TBrush br;
    br.Handle();
    TPen p;
    p.Handle();
  }
  EXPECT_EQ(GdiObjectCount(), before);
}

// ---- Canvas ------------------------------------------------------------------------------------

TEST(Canvas, BorrowedContextIsGivenBackUntouched) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The context's own font, brush and pen are recorded first, so the test can check that the
  // canvas puts them back.
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT), brush = GetCurrentObject(dc, OBJ_BRUSH),
          pen = GetCurrentObject(dc, OBJ_PEN);
  {
    TCanvas c;
    c.SetHandle(dc);
    EXPECT_EQ(c.Handle(), dc);
    // Once it is lent the context, the canvas selects its own font, brush and pen into it.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c.Font()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), c.Brush()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), c.Pen()->Handle());
    c.Font()->SetHeight(-20);  // deselected before its old handle goes
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    // Handle() selects the rebuilt font again, so the new height applies to the next drawing.
    c.Handle();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c.Font()->Handle());
  }
  // The borrowed memory context outlives the canvas: the canvas gives it back but does not delete
  // it.
  EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);

  TCanvas c;
  c.SetHandle(dc);
  c.Handle();
  // Handing back with nullptr deselects the canvas objects and restores the brush the context had
  // before.
  c.SetHandle(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_THROW(c.Handle(), EInvalidOperation);  // a plain canvas has no context of its own

  // A loan that a failing drawing ends lets the context go all the same.
  try {
    // The loan lends the context to the canvas for one scope. Its destructor gives the context
    // back even while an exception unwinds, as the checks after the catch show.
    TCanvasLoan loan(c, dc);
    c.Handle();
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  DeleteDC(dc);
}

TEST(Canvas, FillFrameAndRectanglePixels) {
  TBitmap b(20, 20);
  TCanvas* c = b.Canvas();
  Fill(b, clWhite);
  c->Brush()->SetColor(clRed);
  c->FillRect(RECT{2, 2, 6, 6});
  EXPECT_EQ(PixelAt(b, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b, 5, 5), RGB(255, 0, 0));
  // In FillRect the right and bottom edges are exclusive: {2,2,6,6} paints x and y from 2 to 5.
  EXPECT_EQ(PixelAt(b, 6, 6), RGB(255, 255, 255));  // right and bottom are exclusive

  c->Brush()->SetColor(clBlue);
  // FrameRect draws a border one pixel wide with the brush, at x and y 10 and 14, and leaves the
  // inside, such as (12,12), white.
  c->FrameRect(RECT{10, 10, 15, 15});
  EXPECT_EQ(PixelAt(b, 10, 10), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b, 14, 12), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b, 12, 12), RGB(255, 255, 255));

  c->Pen()->SetColor(clLime);
  c->Brush()->SetColor(clYellow);
  // Rectangle outlines with the pen and fills with the brush. Its outline ends one pixel short of
  // the given right and bottom edges, so the last pen pixel of {0,10,8,18} is (7,17).
  c->Rectangle(0, 10, 8, 18);
  EXPECT_EQ(PixelAt(b, 0, 10), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(b, 7, 17), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(b, 4, 14), RGB(255, 255, 0));

  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlack);
  // This outline is drawn over the red square filled earlier, so the square's inside shows whether
  // the clear brush leaves pixels untouched.
  c->Rectangle(RECT{2, 2, 6, 6});
  EXPECT_EQ(PixelAt(b, 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(b, 3, 3), RGB(255, 0, 0));  // a clear brush leaves the inside
}

TEST(Canvas, PatternBrushFillsWithTheBitmap) {
  TBitmap pattern(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.Canvas()->SetPixels(x, y, (x + y) % 2 ? clBtnFace : clBtnHighlight);
  TBitmap b(12, 12);
  b.Canvas()->Brush()->SetBitmap(&pattern);
  b.Canvas()->FillRect(RECT{0, 0, 12, 12});
  // The pattern repeats every 8 pixels from the origin. (0,0) is even, so it is highlight. (11,10)
  // maps to pattern cell (3,2), where 5 is odd, so it is face.
  EXPECT_EQ(PixelAt(b, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelAt(b, 1, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelAt(b, 11, 10), GetSysColor(COLOR_BTNFACE));
  // Removing the bitmap returns the brush to its plain colour.
  b.Canvas()->Brush()->SetBitmap(nullptr);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(RECT{0, 0, 2, 2});
  EXPECT_EQ(PixelAt(b, 1, 0), RGB(255, 0, 0));
}

TEST(Canvas, LinesAndPixels) {
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  Fill(b, clWhite);
  c->Pen()->SetColor(clNavy);
  c->MoveTo(0, 3);
  c->LineTo(10, 3);
  // LineTo leaves out its end point. A line from x=0 to x=10 therefore paints x 0 to 9, which is
  // exactly the bitmap's width.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(b, x, 3), RGB(0, 0, 0x80)) << x;
  // After LineTo, the pen position is the end point.
  EXPECT_EQ(c->PenPos().x, 10);
  EXPECT_EQ(PixelAt(b, 0, 4), RGB(255, 255, 255));

  c->SetPixels(7, 8, clBtnFace);
  EXPECT_EQ(PixelAt(b, 7, 8), GetSysColor(COLOR_BTNFACE));
  // Pixels reads back the resolved RGB value, not the system-colour TColor that was set.
  EXPECT_EQ(COLORREF(c->Pixels(7, 8)), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(COLORREF(c->Pixels(0, 3)), RGB(0, 0, 0x80));

  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(0, 5);
  c->LineTo(10, 5);
  EXPECT_EQ(PixelAt(b, 2, 5), RGB(0, 0, 0));  // white xor white
}

TEST(Canvas, TextDrawsInTheFontColourWithinItsExtent) {
  TBitmap b(100, 40);
  TCanvas* c = b.Canvas();
  Fill(b, clWhite);
  c->Font()->SetName("Tahoma");
  c->Font()->SetHeight(-16);
  c->Font()->SetColor(clRed);
  SIZE s = c->TextExtent("HH");
  EXPECT_GT(s.cx, 0);
  EXPECT_GT(s.cy, 0);
  EXPECT_EQ(c->TextWidth("HH"), s.cx);
  EXPECT_EQ(c->TextHeight("HH"), s.cy);
  EXPECT_GT(c->TextWidth("HHHH"), s.cx);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(10, 5, "HH");
  // Red pixels inside the measured extent are counted. Any pixel outside it that is not white
  // counts against the text. With a clear brush no background box is painted, so only the glyphs
  // should differ from white.
  int red = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      COLORREF p = PixelAt(b, x, y);
      bool in = x >= 10 && x < 10 + s.cx && y >= 5 && y < 5 + s.cy;
      if (p == RGB(255, 0, 0)) in ? ++red : ++outside;
      if (!in && p != RGB(255, 255, 255)) ++outside;
    }
  EXPECT_GT(red, 10);
  EXPECT_EQ(outside, 0);
}

TEST(Canvas, TextRectClipsAndFillsWithTheBrush) {
  TBitmap b(60, 30);
  TCanvas* c = b.Canvas();
  Fill(b, clWhite);
  c->Font()->SetColor(clBlack);
  c->Font()->SetHeight(-20);
  c->Brush()->SetColor(clAqua);
  // Six W's at height 20 are far wider than the 10-pixel rectangle. The pixels at x 20 and 4 show
  // that the text is cut at the rectangle's edges, and the aqua pixels show that the brush filled
  // the rectangle behind the text.
  c->TextRect(RECT{5, 5, 15, 25}, 5, 5, "WWWWWW");
  EXPECT_EQ(PixelAt(b, 20, 10), RGB(255, 255, 255));  // nothing past the rectangle
  EXPECT_EQ(PixelAt(b, 4, 10), RGB(255, 255, 255));
  int black = 0, aqua = 0;
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 15; ++x) {
      COLORREF p = PixelAt(b, x, y);
      if (p == RGB(0, 0, 0)) ++black;
      if (p == RGB(0, 255, 255)) ++aqua;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(aqua, 0);
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
  TBitmap src(4, 2), dst(8, 4);
  Fill(src, clBlue);
  src.Canvas()->SetPixels(0, 0, clRed);
  Fill(dst, clWhite);
  // Copying from 4 by 2 onto 8 by 4 doubles each source pixel into a 2 by 2 block. The red source
  // pixel (0,0) therefore covers (0,0) to (1,1).
  dst.Canvas()->CopyRect(RECT{0, 0, 8, 4}, src.Canvas(), RECT{0, 0, 4, 2});
  EXPECT_EQ(PixelAt(dst, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(dst, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(dst, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(dst, 7, 3), RGB(0, 0, 255));
  // SRCINVERT xors the source into the destination. Blue over blue gives black at (7,3).
  dst.Canvas()->CopyMode = SRCINVERT;
  dst.Canvas()->CopyRect(RECT{0, 0, 8, 4}, src.Canvas(), RECT{0, 0, 4, 2});
  EXPECT_EQ(PixelAt(dst, 7, 3), RGB(0, 0, 0));
}

// ---- Drawing bitmaps ---------------------------------------------------------------------------

TEST(DrawBitmap, OpaqueAndStretched) {
  TBitmap pic(2, 2), target(10, 10);
  Fill(pic, clRed);
  pic.Canvas()->SetPixels(1, 1, clBlue);
  Fill(target, clWhite);
  // The 2 by 2 picture lands at (3,4). Its blue pixel (1,1) lands at (4,5), and (5,6) lies outside
  // the picture and stays white.
  target.Canvas()->Draw(3, 4, &pic);
  EXPECT_EQ(PixelAt(target, 3, 4), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(target, 4, 5), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(target, 5, 6), RGB(255, 255, 255));
  // Into 4 by 4, each source pixel becomes a 2 by 2 block. (2,2) and (3,3) both come from the blue
  // source pixel.
  target.Canvas()->StretchDraw(RECT{0, 0, 4, 4}, &pic);
  EXPECT_EQ(PixelAt(target, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(target, 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(target, 3, 3), RGB(0, 0, 255));
}

TEST(DrawBitmap, TransparentColourFixedOrFromTheBottomLeftPixel) {
  TBitmap pic(3, 2), target(5, 5);
  Fill(pic, clFuchsia);
  pic.Canvas()->SetPixels(1, 0, clGreen);
  // Only an exact match of the transparent colour is left out. RGB(255,0,254) differs from fuchsia
  // by one in blue and is drawn.
  pic.Canvas()->SetPixels(2, 1, TColor(RGB(255, 0, 254)));  // one step from the key: drawn
  Fill(target, clWhite);
  pic.SetTransparent(true);
  pic.SetTransparentColor(clFuchsia);
  EXPECT_EQ(pic.TransparentMode(), tmFixed);
  target.Canvas()->Draw(0, 0, &pic);
  EXPECT_EQ(PixelAt(target, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(target, 1, 0), RGB(0, 0x80, 0));
  EXPECT_EQ(PixelAt(target, 2, 1), RGB(255, 0, 254));
  EXPECT_EQ(PixelAt(target, 0, 1), RGB(255, 255, 255));

  // Automatic: the bottom-left pixel names the transparent colour.
  TBitmap glyph(2, 2);
  Fill(glyph, clBlack);
  // Pixel (0,1) is the bottom-left pixel of the 2-row glyph, so yellow becomes the transparent
  // colour. The yellow pixels are left out and the black ones are drawn.
  glyph.Canvas()->SetPixels(0, 1, clYellow);
  glyph.Canvas()->SetPixels(1, 0, clYellow);
  glyph.SetTransparent(true);
  EXPECT_EQ(glyph.TransparentMode(), tmAuto);
  EXPECT_EQ(glyph.TransparentColor(), clYellow);
  Fill(target, clWhite);
  target.Canvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(PixelAt(target, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(target, 2, 1), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(target, 1, 2), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(target, 2, 2), RGB(0, 0, 0));
}

// ---- Bitmap ------------------------------------------------------------------------------------

TEST(Bitmap, ScanLinesRunTopDown) {
  TBitmap b(3, 4);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  // Three 24-bit pixels take 9 bytes, and rows are padded to a multiple of 4 bytes, so the stride
  // is 12.
  EXPECT_EQ(b.RowStride(), 12);  // 9 bytes rounded up to a DWORD
  uint8_t* row0 = static_cast<uint8_t*>(b.ScanLine(0));
  uint8_t* row1 = static_cast<uint8_t*>(b.ScanLine(1));
  // Row 1 lies one stride after row 0, higher in memory, so rows are held top-down.
  EXPECT_EQ(row1 - row0, b.RowStride());
  row0[0] = 0x11, row0[1] = 0x22, row0[2] = 0x33;  // blue, green, red
  EXPECT_EQ(COLORREF(b.Canvas()->Pixels(0, 0)), RGB(0x33, 0x22, 0x11));
  b.Canvas()->SetPixels(2, 3, clRed);
  // Pixel 2 of row 3 starts 2 × 3 = 6 bytes into the row. The bytes are in blue, green, red order,
  // so red is at offset 2.
  const uint8_t* last = static_cast<uint8_t*>(b.ScanLine(3)) + 6;
  EXPECT_EQ(last[2], 255);
  EXPECT_EQ(last[0], 0);
  // A row outside 0..Height-1 throws rather than giving a pointer outside the pixels.
  EXPECT_THROW(b.ScanLine(4), EInvalidGraphic);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, NewBitmapIsWhiteAndResizeKeepsTheOverlap) {
  TBitmap b(4, 4);
  EXPECT_EQ(PixelAt(b, 3, 3), RGB(255, 255, 255));
  b.Canvas()->SetPixels(1, 1, clRed);
  b.Canvas()->SetPixels(3, 3, clBlue);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  // The change from 4 by 4 to 6 by 2 fires OnChange once. Pixel (1,1) survives. Pixel (3,3) falls
  // outside the new height, and the new columns 4 and 5 start white.
  b.SetSize(6, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Width(), 6);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(PixelAt(b, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b, 5, 1), RGB(255, 255, 255));
  b.Canvas()->SetPixels(5, 0, clLime);  // the canvas follows the new picture
  EXPECT_EQ(PixelAt(b, 5, 0), RGB(0, 255, 0));
}

TEST(Bitmap, EmptyBitmapKeepsItsSides) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
  // Either side being zero makes the bitmap empty, but the sides are kept as set.
  b.SetSize(5, 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
  b.SetSize(0, 5);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 5);
  TMemoryStream s;
  b.SaveToStream(&s);
  // An empty bitmap saves no bytes at all, not even a header.
  EXPECT_EQ(s.GetSize(), 0);
  TBitmap target(2, 2);
  target.Canvas()->Draw(0, 0, &b);  // draws nothing, raises nothing
}

TEST(Bitmap, PixelFormatChangeKeepsThePicture) {
  TBitmap b(5, 3);
  b.Canvas()->SetPixels(4, 2, TColor(RGB(10, 20, 30)));
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  // At 32 bits, 5 pixels take 20 bytes, which is already a multiple of 4.
  EXPECT_EQ(b.RowStride(), 20);
  EXPECT_EQ(PixelAt(b, 4, 2), RGB(10, 20, 30));
  EXPECT_EQ(PixelAt(b, 0, 0), RGB(255, 255, 255));
  // pfDevice and pf8bit are both stored as 24 bits. Only 24 and 32 bits are kept as given.
  b.SetPixelFormat(pfDevice);  // held as 24 bits
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(PixelAt(b, 4, 2), RGB(10, 20, 30));
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
}

TEST(Bitmap, AssignMakesADeepCopy) {
  TBitmap a(4, 3, pf32bit);
  a.Canvas()->SetPixels(2, 1, clTeal);
  a.SetTransparent(true);
  a.SetTransparentColor(clTeal);
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), clTeal);
  EXPECT_EQ(PixelAt(b, 2, 1), RGB(0, 0x80, 0x80));
  // The copy has its own pixel handle, so drawing on one does not reach the other.
  EXPECT_NE(b.Handle(), a.Handle());
  a.Canvas()->SetPixels(2, 1, clRed);
  EXPECT_EQ(PixelAt(b, 2, 1), RGB(0, 0x80, 0x80));
  // Assigning nullptr empties the bitmap. Assigning a font throws.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  TFont f;
  EXPECT_THROW(b.Assign(&f), EConvertError);
}

TEST(Bitmap, SetHandleTakesOverAnyBitmap) {
  HDC screen = GetDC(nullptr);
  // A device-dependent bitmap is made, painted green with one red pixel, and deselected before it
  // is handed over, because a bitmap still selected in a context could not be read as a whole.
  HBITMAP ddb = CreateCompatibleBitmap(screen, 6, 5);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ddb);
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  RECT r{0, 0, 6, 5};
  FillRect(dc, &r, green);
  SetPixel(dc, 5, 4, RGB(200, 0, 0));
  DeleteObject(green);
  SelectObject(dc, old);
  DeleteDC(dc);

  TBitmap b;
  // SetHandle copies the pixels into the bitmap's own storage and deletes the given handle.
  b.SetHandle(ddb);
  EXPECT_EQ(GetObjectType(ddb), 0u);  // owned, so freed once copied
  EXPECT_EQ(b.Width(), 6);
  EXPECT_EQ(b.Height(), 5);
  EXPECT_EQ(PixelAt(b, 0, 0), RGB(0, 200, 0));
  EXPECT_EQ(PixelAt(b, 5, 4), RGB(200, 0, 0));
  // Passing its own handle must neither free it nor lose the pixels.
  b.SetHandle(b.Handle());  // its own handle: nothing to take over
  EXPECT_EQ(GetObjectType(b.Handle()), DWORD(OBJ_BITMAP));
  EXPECT_EQ(PixelAt(b, 5, 4), RGB(200, 0, 0));
}

TEST(Bitmap, OversizedPictureIsRefusedAndTheOldOneKept) {
  TBitmap b(3, 3);
  // Width 0x10000 is refused, and so is 30000 by 30000, which at 24 bits needs 90000 bytes a row
  // and 2.7 billion bytes in all. Both throw EOutOfResources and leave the 3 by 3 picture usable.
  EXPECT_THROW(b.SetSize(0x10000, 2), EOutOfResources);
  EXPECT_THROW(b.SetSize(30000, 30000), EOutOfResources);
  EXPECT_EQ(b.Width(), 3);
  b.Canvas()->SetPixels(2, 2, clRed);
  EXPECT_EQ(PixelAt(b, 2, 2), RGB(255, 0, 0));
}

TEST(Bitmap, HandleCanBeSelectedElsewhereAfterCanvasUse) {
  TBitmap b(4, 4);
  Fill(b, clRed);
  HDC dc = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one context at a time. This call succeeding shows that the
  // canvas released the bitmap after the fill.
  HGDIOBJ old = SelectObject(dc, b.Handle());
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  b.Canvas()->SetPixels(0, 0, clBlue);  // the canvas makes its context again
  EXPECT_EQ(PixelAt(b, 0, 0), RGB(0, 0, 255));
}

// ---- BMP data ----------------------------------------------------------------------------------

namespace {

// memcpy writes in host byte order. BMP fields are little-endian, as x86 and x64 Windows are.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) { std::memcpy(v.data() + at, &x, 2); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(v.data() + at, &x, 4); }

// Colour of test pixel (x, y): an index into the palette for up to 8 bits, 0xRRGGBB above.
uint32_t Sample(int bpp, int x, int y) {
  // For example, at 4 bits, pixel (2,1) gives index 6 + 5 = 11 (mod 16). Above 8 bits the value is
  // 0xRRGGBB, with blue x*40+7 and green y*60+3, so (1,2) has blue 47, green 123 and red 102.
  if (bpp <= 8) return uint32_t(x * 3 + y * 5) % (1u << bpp);
  return uint32_t(x * 40 + 7) | uint32_t(y * 60 + 3) << 8 | uint32_t(x * y + 100) << 16;
}

// Index 2 gives RGB(18, 34, 58). The same function builds the file's colour table and the expected
// colours.
COLORREF PaletteColour(uint32_t index) { return RGB(index * 9 % 256, index * 17 % 256, index * 29 % 256); }

COLORREF Expected(int bpp, int x, int y) {
  uint32_t v = Sample(bpp, x, y);
  if (bpp <= 8) return PaletteColour(v);
  return RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
}

// A BMP file of the test pattern; height < 0 stores the rows top-down.
std::vector<uint8_t> MakeBmp(int bpp, int width, int height) {
  int rows = std::abs(height);
  // Rows are padded to a whole number of 32-bit words. For example, 13 pixels at 4 bits are 52
  // bits, which becomes 8 bytes.
  int stride = ((width * bpp + 31) / 32) * 4;
  uint32_t colours = bpp <= 8 ? 1u << bpp : 0;
  // The pixels start after the 14-byte file header, the 40-byte info header and a table of 4-byte
  // colour entries, one entry per possible index.
  uint32_t offset = 14 + 40 + colours * 4;
  std::vector<uint8_t> v(offset + size_t(stride) * rows);
  v[0] = 'B', v[1] = 'M';
  // The header fields are: file size at 2, pixel offset at 10, header size at 14, width at 18,
  // height at 22, planes at 26, bits per pixel at 28 and colours used at 46. The compression field
  // at 30 stays 0, which means uncompressed.
  Put32(v, 2, uint32_t(v.size()));
  Put32(v, 10, offset);
  Put32(v, 14, 40);
  Put32(v, 18, uint32_t(width));
  Put32(v, 22, uint32_t(height));
  Put16(v, 26, 1);
  Put16(v, 28, uint16_t(bpp));
  Put32(v, 46, colours);
  for (uint32_t i = 0; i < colours; ++i) {
    COLORREF c = PaletteColour(i);
    // Table entries are blue, green, red, then a reserved byte left zero.
    v[54 + i * 4] = GetBValue(c), v[55 + i * 4] = GetGValue(c), v[56 + i * 4] = GetRValue(c);
  }
  for (int y = 0; y < rows; ++y) {
    // With a positive height the file stores the bottom row first, so picture row y goes to stored
    // row rows-1-y.
    uint8_t* row = v.data() + offset + size_t(stride) * (height > 0 ? rows - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      uint32_t s = Sample(bpp, x, y);
      // At 1 bit the leftmost pixel is the high bit of its byte. At 4 bits even x takes the high
      // nibble.
      if (bpp == 1) row[x / 8] |= uint8_t(s << (7 - x % 8));
      if (bpp == 4) row[x / 2] |= uint8_t(s << (x % 2 ? 0 : 4));
      if (bpp == 8) row[x] = uint8_t(s);
      if (bpp >= 24) {
        uint8_t* p = row + x * (bpp / 8);
        p[0] = uint8_t(s), p[1] = uint8_t(s >> 8), p[2] = uint8_t(s >> 16);
      }
    }
  }
  return v;
}

void ExpectPattern(TBitmap& b, int bpp, int width, int height) {
  ASSERT_EQ(b.Width(), width);
  ASSERT_EQ(b.Height(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(PixelAt(b, x, y), Expected(bpp, x, y)) << bpp << " " << x << "," << y;
}

}  // namespace

TEST(BmpLoad, EachBitDepthBottomUpAndTopDown) {
  for (int bpp : {1, 4, 8, 24, 32})
    for (int height : {5, -5}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits, height " << height);
      TMemoryStream s = StreamOf(MakeBmp(bpp, 13, height));
      TBitmap b;
      b.LoadFromStream(&s);
      // A 32-bit file stays at 32 bits, and every other depth, including the palette ones, loads
      // as 24 bits.
      EXPECT_EQ(b.PixelFormat(), bpp == 32 ? pf32bit : pf24bit);
      ExpectPattern(b, bpp, 13, 5);
    }
}

TEST(BmpLoad, ReadsNoFurtherThanItsOwnData) {
  std::vector<uint8_t> v = MakeBmp(24, 3, 2);
  size_t size = v.size();
  // Bytes after the file's stated size belong to whatever follows in the stream.
  v.insert(v.end(), {'t', 'a', 'i', 'l'});
  TMemoryStream s = StreamOf(v);
  TBitmap b;
  b.LoadFromStream(&s);
  // The load must stop exactly at the end of the file's stated size and leave the extra bytes for
  // later readers.
  EXPECT_EQ(s.GetPosition(), int64_t(size));
}

TEST(BmpLoad, ShortPaletteAndIndexesPastIt) {
  std::vector<uint8_t> v = MakeBmp(8, 4, 1);
  Put32(v, 46, 2);  // two colours used: every other index is past the table
  TMemoryStream s = StreamOf(v);
  TBitmap b;
  b.LoadFromStream(&s);
  // Indexes 0, 3, 6, 9: only 0 is in the table; the offset still points at the pixels.
  EXPECT_EQ(PixelAt(b, 0, 0), PaletteColour(0));
  // Index 3 lies past the two-entry table and shows as black.
  EXPECT_EQ(PixelAt(b, 1, 0), RGB(0, 0, 0));
}

TEST(BmpLoad, StandardBitfieldsOf32Bits) {
  std::vector<uint8_t> v = MakeBmp(32, 3, 2);
  // With BI_BITFIELDS, three 4-byte masks for red, green and blue follow the 40-byte header.
  // Inserting them moves the pixels 12 bytes, so the file size and the pixel offset are rewritten.
  Put32(v, 30, BI_BITFIELDS);
  std::vector<uint8_t> masks(12);
  Put32(masks, 0, 0xFF0000), Put32(masks, 4, 0xFF00), Put32(masks, 8, 0xFF);
  v.insert(v.begin() + 54, masks.begin(), masks.end());
  Put32(v, 2, uint32_t(v.size()));
  Put32(v, 10, 54 + 12);
  TMemoryStream s = StreamOf(v);
  TBitmap b;
  b.LoadFromStream(&s);
  ExpectPattern(b, 32, 3, 2);

  Put32(v, 54, 0xFF00);  // red read from the green bits: refused rather than shown wrong
  TMemoryStream t = StreamOf(v);
  EXPECT_THROW(b.LoadFromStream(&t), EInvalidGraphic);
}

TEST(BmpLoad, EmptyStreamGivesAnEmptyBitmap) {
  TMemoryStream s;
  TBitmap b(3, 3);
  b.LoadFromStream(&s);
  // An empty stream empties the bitmap instead of throwing.
  EXPECT_TRUE(b.Empty());
}

TEST(BmpLoad, BadHeadersAreRefused) {
  const std::vector<uint8_t> good = MakeBmp(8, 6, 4);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // Each case spoils one field or cuts the data of a valid 8-bit 6 by 4 file.
  const Case cases[] = {
      {"magic", [](auto& v) { v[1] = 'X'; }},
      {"file size past the data", [](auto& v) { Put32(v, 2, uint32_t(v.size() + 1)); }},
      {"file size below the headers", [](auto& v) { Put32(v, 2, 20); }},
      {"pixel offset past the data", [](auto& v) { Put32(v, 10, uint32_t(v.size() + 10)); }},
      {"pixels cut short", [](auto& v) { v.resize(v.size() - 3), Put32(v, 2, uint32_t(v.size())); }},
      {"core header", [](auto& v) { Put32(v, 14, 12); }},
      {"header size past the data", [](auto& v) { Put32(v, 14, 100000); }},
      {"zero width", [](auto& v) { Put32(v, 18, 0); }},
      {"negative width", [](auto& v) { Put32(v, 18, uint32_t(-6)); }},
      {"huge width", [](auto& v) { Put32(v, 18, 0x7FFFFFFF); }},
      {"zero height", [](auto& v) { Put32(v, 22, 0); }},
      {"huge height", [](auto& v) { Put32(v, 22, 0x80000000u); }},
      {"two planes", [](auto& v) { Put16(v, 26, 2); }},
      {"16 bits", [](auto& v) { Put16(v, 28, 16); }},
      {"2 bits", [](auto& v) { Put16(v, 28, 2); }},
      {"run-length coded", [](auto& v) { Put32(v, 30, BI_RLE8); }},
      {"palette larger than the depth", [](auto& v) { Put32(v, 46, 257); }},
      {"only the file header", [](auto& v) { v.resize(14), Put32(v, 2, 14); }},
      {"two bytes", [](auto& v) { v.resize(2); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = good;
    c.spoil(v);
    TMemoryStream s = StreamOf(v);
    TBitmap b(2, 2);
    EXPECT_THROW(b.LoadFromStream(&s), EInvalidGraphic) << c.what;
    // A refused load must not have moved past the data.
    EXPECT_LE(s.GetPosition(), int64_t(v.size())) << c.what;
    EXPECT_EQ(b.Width(), 2) << c.what;  // the picture it had is kept
  }
}

// Damaged data is either read or refused, never read out of bounds.
TEST(BmpLoad, RandomDamageIsReadOrRefused) {
  const std::vector<uint8_t> good = MakeBmp(4, 9, 7);
  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator, so the same 3000 files are tried on every run. Its
  // low 8 bits are dropped.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> v = good;
    // Only the first 70 bytes are hit: the 54 header bytes and the start of the 16-entry colour
    // table.
    for (int k = 0; k < 3; ++k) v[next() % 70] = uint8_t(next());  // the headers and the palette
    TMemoryStream s = StreamOf(v);
    TBitmap b;
    try {
      // A load may succeed or throw EInvalidGraphic. Any other exception or a crash fails the
      // test.
      b.LoadFromStream(&s);
    } catch (const EInvalidGraphic&) {
      ++refused;
    }
  }
  // At least one of the 3000 damaged files must be refused.
  EXPECT_GT(refused, 0);
}

TEST(BmpSave, RoundTripAndFileHeader) {
  for (TPixelFormat f : {pf24bit, pf32bit}) {
    TMemoryStream in = StreamOf(MakeBmp(24, 5, 3));
    TBitmap a;
    a.LoadFromStream(&in);
    // The 24-bit pattern is converted to the format under test before saving. Reloading must bring
    // back both the format and every pixel.
    a.SetPixelFormat(f);
    TMemoryStream out;
    a.SaveToStream(&out);
    const std::vector<char>& bytes = out.Bytes();
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    uint32_t size;
    std::memcpy(&size, bytes.data() + 2, 4);
    // The file header's size field must equal the number of bytes written.
    EXPECT_EQ(size, bytes.size());
    out.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&out);
    EXPECT_EQ(b.PixelFormat(), f);
    ExpectPattern(b, 24, 5, 3);
  }
}

TEST(BmpLoad, MonochromeBitmapResource) {
  TBitmap b;
  b.LoadFromResourceName(GetModuleHandleA(nullptr), "TESTGLYPHS");
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(PixelAt(b, x, y), (x + 2 * y) % 5 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
  // A missing resource throws EInvalidGraphic.
  EXPECT_THROW(b.LoadFromResourceName(GetModuleHandleA(nullptr), "NOSUCHBITMAP"), EInvalidGraphic);
}

// ---- Picture -----------------------------------------------------------------------------------

TEST(Picture, KeepsACopyOfTheGraphic) {
  TBitmap b(3, 2);
  b.Canvas()->SetPixels(1, 1, clRed);
  TPicture p;
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  p.SetGraphic(&b);
  EXPECT_EQ(changes, 1);
  ASSERT_NE(p.Graphic(), nullptr);
  // SetGraphic stores a copy, so the picture has its own graphic and later drawing on b does not
  // reach it.
  EXPECT_NE(p.Graphic(), &b);
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 2);
  EXPECT_EQ(PixelAt(*p.Bitmap(), 1, 1), RGB(255, 0, 0));
  // Resizing through Bitmap() fires the picture's OnChange a second time.
  p.Bitmap()->SetSize(5, 5);  // changes of the graphic reach the picture's listener
  EXPECT_EQ(changes, 2);

  TPicture q;
  q.Assign(&p);
  EXPECT_EQ(q.Width(), 5);
  q.Assign(nullptr);
  EXPECT_EQ(q.Graphic(), nullptr);
  // With no graphic, the picture's width reads 0.
  EXPECT_EQ(q.Width(), 0);
}

TEST(Picture, FormDataRoundTripAndUnknownClass) {
  TPicture p;
  p.Bitmap()->SetSize(4, 3);
  p.Bitmap()->Canvas()->SetPixels(3, 2, clBlue);
  TMemoryStream data;
  p.WriteData(&data);
  EXPECT_EQ(data.Bytes()[0], 7);  // "TBitmap"
  data.SetPosition(0);
  TPicture q;
  q.ReadData(&data);
  ASSERT_TRUE(q.Graphic() && q.Graphic()->Is<TBitmap>());
  EXPECT_EQ(PixelAt(*q.Bitmap(), 3, 2), RGB(0, 0, 255));
  // ReadData consumes exactly what WriteData wrote, ending at the stream's end.
  EXPECT_EQ(data.GetPosition(), data.GetSize());

  TMemoryStream unknown;
  unknown.WriteBuffer("\x05TIcon\0\0\0\0", 10);
  unknown.SetPosition(0);
  // A class name the picture does not know throws EInvalidGraphic.
  EXPECT_THROW(q.ReadData(&unknown), EInvalidGraphic);

  TMemoryStream lying;  // a byte count past the end of the data
  lying.WriteBuffer("\x07TBitmap\xFF\x00\x00\x00", 12);
  lying.SetPosition(0);
  // A byte count past the end of the data throws EReadError instead of reading past the stream.
  EXPECT_THROW(q.ReadData(&lying), EReadError);
}
