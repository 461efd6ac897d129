// The small skinned controls on real system windows: check and radio frames per state and where
// the box sits, the track bar's custom-drawn thumb, the up-down buttons, and the progress bar's
// filled part, checked by pixel against the solid-colour test skin.
#include <gtest/gtest.h>

#include "GraphicsHelpers.h"
#include "WinSubClassTesting.h"
#include "skin/RezIderForm.h"

using namespace ctltest;
using namespace testskin;

namespace {

TEST(CheckFrames, FollowTheStripLengthAndTheState) {
  // Twelve-frame check strip and eight-frame radio strip.
  EXPECT_EQ(CheckFrame(false, 12, false, false, false), 1);
  EXPECT_EQ(CheckFrame(false, 12, true, false, false), 5);
  EXPECT_EQ(CheckFrame(false, 12, false, true, false), 4);
  EXPECT_EQ(CheckFrame(false, 12, true, true, false), 8);
  EXPECT_EQ(CheckFrame(false, 12, false, false, true), 9);
  EXPECT_EQ(CheckFrame(false, 12, true, true, true), 12);
  EXPECT_EQ(CheckFrame(true, 8, true, false, false), 5);
  EXPECT_EQ(CheckFrame(true, 8, false, true, false), 4);
  EXPECT_EQ(CheckFrame(true, 8, true, true, false), 8);
  // Other lengths: four states, indeterminate always the last.
  EXPECT_EQ(CheckFrame(false, 4, true, false, false), 2);
  EXPECT_EQ(CheckFrame(false, 4, false, true, false), 3);
  EXPECT_EQ(CheckFrame(false, 4, false, false, true), 4);
  EXPECT_EQ(CheckFrame(false, 4, false, true, true), 4);
  EXPECT_EQ(CheckFrame(true, 4, true, true, false), 4);
  EXPECT_EQ(CheckFrame(true, 12, true, false, false), 2);
  EXPECT_EQ(CheckFrame(true, 8, false, false, true), 1);  // a radio button has no third state
}

class CheckTest : public SkinControlTest {
 protected:
  // The middle of the 13-pixel box at (x, 3) of a 20-pixel high control.
  COLORREF Box(TSkinControl* skin, HWND wnd, int x) { return PixelAt(*Picture(skin, wnd), x + 6, 3 + 6); }
};

TEST_F(CheckTest, CheckBoxShowsTheFrameOfItsStateTwoPixelsIn) {
  // A 120 by 20 three-state check box whose text is on the right, so its 13-pixel box starts two
  // columns in at column 2.
  HWND w = Child("BUTTON", BS_AUTO3STATE, 10, 10, 120, 20, "Check");
  auto* skin = SkinBare<TSkinCheckBox>(w);
  EXPECT_EQ(Box(skin, w, 2), Frame(tpCheck, 1));
  auto pic = Picture(skin, w);
  // Column 1 lies just left of the box, so it must still show the face colour.
  EXPECT_EQ(PixelAt(*pic, 1, 9), Named(kButtonFace));  // the background beside the box
  // (2, 3) is the box's top-left corner, which shows that the frame is placed at exactly (2, 3).
  EXPECT_EQ(PixelAt(*pic, 2, 3), Frame(tpCheck, 1));
  SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Box(skin, w, 2), Frame(tpCheck, 5));
  SendMessageA(w, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Box(skin, w, 2), Frame(tpCheck, 9));
  EnableWindow(w, FALSE);
  // Disabled while indeterminate picks the last of the twelve frames, which matches
  // CheckFrame(false, 12, true, true, true).
  EXPECT_EQ(Box(skin, w, 2), Frame(tpCheck, 12));
  SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
  // Unchecked and disabled gives frame 4, as in the third CheckFrame case above.
  EXPECT_EQ(Box(skin, w, 2), Frame(tpCheck, 4));
  EnableWindow(w, TRUE);

  // The change is shown on the screen at once, over the control's own painting.
  SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
  // This reads the real window's device context rather than an off-screen picture, so it checks
  // what the window shows right after BM_SETCHECK.
  HDC dc = GetWindowDC(w);
  COLORREF shown = GetPixel(dc, 2 + 6, 3 + 6);
  ReleaseDC(w, dc);
  EXPECT_EQ(shown, Frame(tpCheck, 5));
}

TEST_F(CheckTest, TextOnTheLeftPutsTheBoxAtTheRight) {
  HWND w = Child("BUTTON", BS_AUTOCHECKBOX | BS_LEFTTEXT, 10, 10, 120, 20, "Left");
  auto* skin = SkinBare<TSkinCheckBox>(w);
  // With BS_LEFTTEXT the box ends at the right edge: 120 - 13 = 107, so the box takes columns 107
  // to 119.
  EXPECT_EQ(Box(skin, w, 120 - 13), Frame(tpCheck, 1));
  auto pic = Picture(skin, w);
  // Column 119 is the control's last column and the box's right edge.
  EXPECT_EQ(PixelAt(*pic, 119, 3), Frame(tpCheck, 1));
  // Column 106 lies just left of the moved box, so it stays background.
  EXPECT_EQ(PixelAt(*pic, 120 - 14, 9), Named(kButtonFace));
}

TEST_F(CheckTest, RadioButtonSitsAtTheLeftEdge) {
  HWND w = Child("BUTTON", BS_AUTORADIOBUTTON, 10, 10, 120, 20, "Radio");
  auto* skin = SkinBare<TSkinRadioButton>(w);
  EXPECT_EQ(Box(skin, w, 0), Frame(tpRadio, 1));
  // The 13-pixel circle takes columns 0 to 12 (a check box's would take 2 to 14).
  auto pic = Picture(skin, w);
  EXPECT_EQ(PixelAt(*pic, 0, 9), Frame(tpRadio, 1));
  EXPECT_EQ(PixelAt(*pic, 13, 9), Named(kButtonFace));
  SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Box(skin, w, 0), Frame(tpRadio, 5));
  EnableWindow(w, FALSE);
  EXPECT_EQ(Box(skin, w, 0), Frame(tpRadio, 8));
  // Without a radio strip the control's own painting stays.
  Data->Buttons->RadioImage->SetSize(0, 0);
  TBitmap blank(120, 20);
  blank.Canvas()->Brush()->SetColor(clWhite);
  blank.Canvas()->FillRect(RECT{0, 0, 120, 20});
  // Painting onto a white bitmap shows whether the skin drew anything at all; the box's middle
  // must stay white.
  skin->PaintFrame(blank.Canvas()->Handle());
  EXPECT_EQ(PixelAt(blank, 6, 9), RGB(255, 255, 255));
}

// ---- Track bars ----------------------------------------------------------------------------------

class TrackTest : public SkinControlTest {
 protected:
  // Builds an NM_CUSTOMDRAW as if it came from the track bar itself, unless from names another
  // window, and sends it to w as WM_NOTIFY, just as the control's own drawing would.
  LRESULT Notify(HWND w, DWORD stage, DWORD_PTR item, HDC dc, HWND from = nullptr) {
    NMCUSTOMDRAW nm{};
    nm.hdr.hwndFrom = from ? from : w;
    nm.hdr.code = UINT(NM_CUSTOMDRAW);
    nm.dwDrawStage = stage;
    nm.dwItemSpec = item;
    nm.hdc = dc;
    return SendMessageA(w, WM_NOTIFY, 0, LPARAM(&nm));
  }
  // Asks the control where its thumb lies, in client coordinates, so that the tests probe the
  // middle of the thumb.
  RECT Thumb(HWND w) {
    RECT t{};
    SendMessageA(w, TBM_GETTHUMBRECT, 0, LPARAM(&t));
    return t;
  }
};

TEST_F(TrackTest, ThumbIsDrawnFromTheSkinAndTicsAndChannelStayTheControls) {
  HWND w = Child(TRACKBAR_CLASSA, TBS_HORZ, 10, 10, 150, 30);
  SkinBare<TSkinTrackBar>(w);
  TBitmap into(150, 30);
  HDC dc = into.Canvas()->Handle();
  // The prepaint stage must ask for item notifications, or the thumb stage would never come.
  EXPECT_EQ(Notify(w, CDDS_PREPAINT, 0, dc), CDRF_NOTIFYITEMDRAW);
  EXPECT_EQ(Notify(w, CDDS_ITEMPREPAINT, TBCD_CHANNEL, dc), CDRF_DODEFAULT);
  EXPECT_EQ(Notify(w, CDDS_ITEMPREPAINT, TBCD_TICS, dc), CDRF_DODEFAULT);
  // The skin draws the thumb itself, so it returns CDRF_SKIPDEFAULT to keep the control from
  // painting over it.
  EXPECT_EQ(Notify(w, CDDS_ITEMPREPAINT, TBCD_THUMB, dc), CDRF_SKIPDEFAULT);
  RECT t = Thumb(w);
  ASSERT_LT(t.left, t.right);
  EXPECT_EQ(PixelAt(into, (t.left + t.right) / 2, (t.top + t.bottom) / 2), Frame(tpTrackHorz, 2));
  // Erasing the background is reported as handled (1).
  EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, WPARAM(dc), 0), 1);
}

TEST_F(TrackTest, CustomDrawOfAnotherWindowIsLeftToTheTrackBar) {
  HWND w = Child(TRACKBAR_CLASSA, TBS_HORZ, 10, 10, 150, 30);
  HWND tip = Child("STATIC", 0, 10, 50, 40, 20);
  SkinBare<TSkinTrackBar>(w);
  TBitmap into(150, 30);
  HDC dc = into.Canvas()->Handle();
  into.Canvas()->Brush()->SetColor(clWhite);
  into.Canvas()->FillRect(RECT{0, 0, 150, 30});
  // Because hwndFrom is another window, the skin must not treat the notification as its own track
  // bar's.
  EXPECT_NE(Notify(w, CDDS_PREPAINT, 0, dc, tip), CDRF_NOTIFYITEMDRAW);
  EXPECT_NE(Notify(w, CDDS_ITEMPREPAINT, TBCD_THUMB, dc, tip), CDRF_SKIPDEFAULT);
  RECT t = Thumb(w);
  // The thumb area stays as it was filled, which proves that nothing was drawn into the bitmap.
  EXPECT_EQ(PixelAt(into, (t.left + t.right) / 2, (t.top + t.bottom) / 2), RGB(255, 255, 255));
}

// The thumb falls back in three steps: the vertical element, then the horizontal one, then a plain
// outlined rectangle.
TEST_F(TrackTest, VerticalWithoutItsOwnThumbTakesTheHorizontalOneThenAPlainRectangle) {
  HWND w = Child(TRACKBAR_CLASSA, TBS_VERT, 10, 10, 30, 150);
  SkinBare<TSkinTrackBar>(w);
  TBitmap into(30, 150);
  HDC dc = into.Canvas()->Handle();
  RECT t = Thumb(w);
  POINT mid{(t.left + t.right) / 2, (t.top + t.bottom) / 2};
  Notify(w, CDDS_ITEMPREPAINT, TBCD_THUMB, dc);
  EXPECT_EQ(PixelAt(into, mid.x, mid.y), Frame(tpTrackVert, 2));
  // Dropping the vertical thumb element makes the next paint use the horizontal one.
  Data->TrackbarThumbVert.reset();
  Notify(w, CDDS_ITEMPREPAINT, TBCD_THUMB, dc);
  EXPECT_EQ(PixelAt(into, mid.x, mid.y), Frame(tpTrackHorz, 2));
  Data->TrackbarThumbHorz.reset();
  into.Canvas()->Brush()->SetColor(clWhite);
  into.Canvas()->FillRect(RECT{0, 0, 30, 150});
  Notify(w, CDDS_ITEMPREPAINT, TBCD_THUMB, dc);
  // With neither element left, the thumb's left and top edges show the button shadow colour of the
  // drawn rectangle.
  EXPECT_EQ(PixelAt(into, t.left, mid.y), Named(kButtonShadow));
  EXPECT_EQ(PixelAt(into, mid.x, t.top), Named(kButtonShadow));
  // The plain-rectangle path must leave the shared FormCanvas without a context once it is done.
  EXPECT_FALSE(FormCanvas.HandleAllocated());
}

// ---- Up-down controls ----------------------------------------------------------------------------

// Wine's up-down without a buddy keeps the system's width of 16 pixels; ours asks for it.
class UpDownTest : public SkinControlTest {
 protected:
  // A 16 by 40 up-down with no buddy; each of its two buttons is 16 by 20.
  HWND UpDown() { return Child(UPDOWN_CLASSA, 0, 200, 10, 16, 40); }
};

TEST_F(UpDownTest, ButtonsShowTheirFramesAndGlyphs) {
  HWND w = UpDown();
  auto* skin = SkinBare<TSkinUpDown>(w);
  auto pic = Picture(skin, w);
  // (1, 1) lies in the upper button and (1, 38) in the lower; at rest they show frames 1 and 5.
  EXPECT_EQ(PixelAt(*pic, 1, 1), Frame(tpUpDownVert, 1));
  EXPECT_EQ(PixelAt(*pic, 1, 38), Frame(tpUpDownVert, 5));
  // The glyph sits in the middle of its button, from the glyph strip's frame of the same number.
  EXPECT_EQ(PixelAt(*pic, 7, 10), Frame(tpUpDownVertGlyphs, 1));
  EXPECT_EQ(PixelAt(*pic, 7, 30), Frame(tpUpDownVertGlyphs, 5));

  // Pressed under the pointer: only the button under it shows the pressed frame.
  RECT wr;
  GetWindowRect(w, &wr);
  // Setting the pressed flag directly, with the pointer placed 30 pixels down, puts the press over
  // the lower button only.
  skin->FMouseState |= msPressed;
  pic = PictureWithPointerAt(skin, w, POINT{wr.left + 5, wr.top + 30});
  EXPECT_EQ(PixelAt(*pic, 1, 1), Frame(tpUpDownVert, 1));
  // The lower button moves from frame 5 to 6, while the upper keeps 1.
  EXPECT_EQ(PixelAt(*pic, 1, 38), Frame(tpUpDownVert, 6));
  // Disabled shows state 3 on both, even while pressed.
  EnableWindow(w, FALSE);
  pic = Picture(skin, w);
  // Disabled gives 3 and 7 however the pressed flag is set.
  EXPECT_EQ(PixelAt(*pic, 1, 1), Frame(tpUpDownVert, 3));
  EXPECT_EQ(PixelAt(*pic, 1, 38), Frame(tpUpDownVert, 7));
  // Moves the pointer off the control so that later tests do not see it hovering there.
  SetCursorPos(0, 0);
}

TEST_F(UpDownTest, InsideAnEditItDrawsOnePixelInAndSideBySideWhenHorizontal) {
  HWND w = UpDown();
  auto* skin = SkinBare<TSkinUpDown>(w);
  // Drawn inside an edit, the buttons are inset by one pixel on each side.
  skin->FInEdit = true;
  TBitmap into(16, 40);
  into.Canvas()->Brush()->SetColor(clWhite);
  into.Canvas()->FillRect(RECT{0, 0, 16, 40});
  skin->PaintFrame(into.Canvas()->Handle());
  // The one-pixel margin at (0, 0) is filled with the face colour.
  EXPECT_EQ(PixelAt(into, 0, 0), Named(kButtonFace));
  EXPECT_EQ(PixelAt(into, 1, 1), Frame(tpUpDownVert, 1));
  // The inset picture is 14 wide, from column 1 to 14, so column 15 stays white.
  EXPECT_EQ(PixelAt(into, 15, 20), RGB(255, 255, 255));  // a picture one pixel smaller
  EXPECT_EQ(PixelAt(into, 14, 20), Frame(tpUpDownVert, 5));

  skin->FInEdit = false;
  // Horizontal puts the buttons side by side: the first at the left, the second ending near column
  // 14.
  skin->FHorizontal = 1;
  auto pic = Picture(skin, w);
  EXPECT_EQ(PixelAt(*pic, 1, 1), Frame(tpUpDownHorz, 1));
  EXPECT_EQ(PixelAt(*pic, 14, 1), Frame(tpUpDownHorz, 5));
}

TEST_F(UpDownTest, WithoutTheElementButtonsArePlainWithDrawnArrows) {
  HWND w = UpDown();
  auto* skin = SkinBare<TSkinUpDown>(w);
  // Without the vertical up-down element the buttons are drawn as plain 3D buttons, with arrows
  // stroked by DrawArrowGlyph.
  Data->UpDownVert.reset();
  auto pic = Picture(skin, w);
  EXPECT_EQ(PixelAt(*pic, 0, 0), Named(kButtonDkShadow));  // the frame line
  EXPECT_EQ(PixelAt(*pic, 2, 2), Named(kButtonFace));
  // The up arrow's tip: button 0 is (0, 0, 16, 20), point (8, 8).
  EXPECT_EQ(PixelAt(*pic, 8, 8), Named(kButtonDkShadow));
  EXPECT_EQ(PixelAt(*pic, 8, 10), Named(kButtonDkShadow));
  // The lower button is (0, 20, 16, 40); its arrow's tip comes out at row 30 - 2 + 3 = 31.
  EXPECT_EQ(PixelAt(*pic, 8, 30 - 2 + 3), Named(kButtonDkShadow));  // the down arrow's tip
}

TEST(ArrowGlyphs, EachKindStrokesItsShape) {
  // Each kind is drawn with a black pen centred at (10, 10) on a white 20 by 20 bitmap.
  auto draw = [](int kind) {
    auto b = drawtest::Solid(20, 20, RGB(255, 255, 255));
    b->Canvas()->Pen()->SetColor(clBlack);
    DrawArrowGlyph(b->Canvas(), 10, 10, kind);
    return b;
  };
  auto up = draw(0);
  EXPECT_EQ(PixelAt(*up, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(*up, 13, 13), RGB(0, 0, 0));
  // The line from (10, 10) reaches (13, 13) but not (14, 14), because LineTo leaves out its end
  // point.
  EXPECT_EQ(PixelAt(*up, 14, 14), RGB(255, 255, 255));  // end points are not drawn
  auto down = draw(1);
  EXPECT_EQ(PixelAt(*down, 10, 13), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(*down, 13, 10), RGB(0, 0, 0));
  auto left = draw(2);
  EXPECT_EQ(PixelAt(*left, 9, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(*left, 11, 10), RGB(0, 0, 0));
  auto right = draw(3);
  EXPECT_EQ(PixelAt(*right, 11, 10), RGB(0, 0, 0));
  // A kind outside 0 to 3 draws nothing, so all 400 pixels must stay white.
  auto none = draw(7);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(*none, x, y), RGB(255, 255, 255));
}

// ---- Progress bars -------------------------------------------------------------------------------

class ProgressTest : public SkinControlTest {
 protected:
  // Makes a 200 by 20 progress bar; PBM_SETRANGE32 takes the low limit in wParam and the high
  // limit in lParam.
  HWND Bar(int low, int high, int pos) {
    HWND w = Child(PROGRESS_CLASSA, 0, 10, 100, 200, 20);
    SendMessageA(w, PBM_SETRANGE32, WPARAM(low), LPARAM(high));
    SendMessageA(w, PBM_SETPOS, WPARAM(pos), 0);
    return w;
  }
};

TEST_F(ProgressTest, FilledPartFollowsThePositionOfTheUpperLimit) {
  HWND half = Bar(0, 100, 50);
  auto* skin = SkinBare<TSkinProgress>(half);
  auto pic = Picture(skin, half);
  // 50 of 100 across 200 pixels fills 100 columns, 0 to 99, with frame 2; the rest of the track
  // shows frame 1.
  EXPECT_EQ(PixelAt(*pic, 99, 10), Frame(tpProgress, 2));
  EXPECT_EQ(PixelAt(*pic, 100, 10), Frame(tpProgress, 1));
  EXPECT_EQ(PixelAt(*pic, 199, 10), Frame(tpProgress, 1));

  // 75 * 200 / 100 = 150, so the fill ends at column 149 even though the low limit is 50.
  HWND upper = Bar(50, 100, 75);  // 75 of 100: the lower limit is not read
  auto* upperSkin = SkinBare<TSkinProgress>(upper);
  pic = Picture(upperSkin, upper);
  EXPECT_EQ(PixelAt(*pic, 149, 10), Frame(tpProgress, 2));
  EXPECT_EQ(PixelAt(*pic, 150, 10), Frame(tpProgress, 1));

  SendMessageA(upper, PBM_SETPOS, 50, 0);
  // A high limit of 0 gives no fill at all, so even column 5 shows the track frame.
  SendMessageA(upper, PBM_SETRANGE32, 50, 0);  // an upper limit of 0 shows the empty track
  pic = Picture(upperSkin, upper);
  EXPECT_EQ(PixelAt(*pic, 5, 10), Frame(tpProgress, 1));
}

TEST_F(ProgressTest, WithoutTheSharedPictureNothingIsDrawn) {
  HWND w = Bar(0, 100, 50);
  auto* skin = SkinBare<TSkinProgress>(w);
  // SharedBitmap is put back before the check so that later tests still have it.
  TBitmap* shared = SharedBitmap;
  SharedBitmap = nullptr;  // as after the engine's finalisation
  auto pic = Picture(skin, w);
  SharedBitmap = shared;
  EXPECT_EQ(PixelAt(*pic, 5, 10), RGB(255, 255, 255));
}

TEST_F(ProgressTest, ChunksRepeatFromTheLeftMarginAsWideAsThePosition) {
  // Style 1 switches the progress element to repeated chunks.
  Data->Progress->Style = 1;
  HWND w = Bar(0, 100, 50);
  auto* skin = SkinBare<TSkinProgress>(w);
  auto pic = Picture(skin, w);
  // The probes assume a chunk 4 pixels high, centred: (20 - 4) / 2 = 8.
  int top = (20 - 4) / 2;
  EXPECT_EQ(PixelAt(*pic, 1, top + 1), Frame(tpProgressChunk, 1));
  // At position 50 the chunks cover up to column 100; column 102 lies past them.
  EXPECT_EQ(PixelAt(*pic, 100, top + 1), Frame(tpProgressChunk, 1));
  EXPECT_NE(PixelAt(*pic, 102, top + 1), Frame(tpProgressChunk, 1));
  EXPECT_NE(PixelAt(*pic, 50, top - 1), Frame(tpProgressChunk, 1));
  // Fifty repaints must leave the process's count of GDI objects unchanged.
  int before = GdiObjectCount();
  for (int i = 0; i < 50; ++i) skin->PaintFrame(nullptr);
  EXPECT_EQ(GdiObjectCount(), before);
}

}  // namespace
