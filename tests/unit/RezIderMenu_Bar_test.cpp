// The skinned menu bar on real windows: items taken from the window's menu, the bar painted in the
// non-client strip from the solid-colour test skin, sub-menus tracked and switched by keys and
// pointer through the message-filter hook, and everything given back.
#include "RezIderFormTesting.h"
#include "skin/RezIderMenuBar.h"

using namespace formtest;
using namespace testskin;

namespace {

// Tests for the skinned menu bar on real windows. The Bar fixture builds a five-item menu, sets it
// on a window, skins it, activates it and pumps, so each test starts from a painted bar. Tests
// then read the bar's buttons, their rectangles and the window's pixels, or feed messages to the
// message-filter hook after setting the shared MenuTrack state by hand. Opening and switching are
// checked with Drive: a thread timer records a TTrackStep snapshot on each tick inside the menu
// loop and runs the next scripted action. When the script runs out, the timer ends the menu.
enum : UINT { idOpen = 101, idExit = 102, idCut = 201, idDeep = 202, idAbout = 301, idLocked = 401 };

// Keeps every menu it creates in FMenus so that TearDown can destroy any that are still alive.
class Bar : public MenuFormTest {
 protected:
  // The base teardown runs first, and only then are the menus destroyed. IsMenu skips handles that
  // have already gone, such as a menu destroyed along with its window.
  void TearDown() override {
    MenuFormTest::TearDown();
    for (HMENU m : FMenus)
      if (IsMenu(m)) DestroyMenu(m);
  }

  // "&File" (Open, Exit), "&Edit" (Cut, More > Deep), "&Help" (a plain command), an empty
  // owner-drawn item, "&Locked" (disabled, with a sub-menu).
  HMENU MakeMenu() {
    // Only this bar menu goes into FMenus. Destroying it also destroys the sub-menus appended to
    // it.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, idOpen, "&Open");
    AppendMenuA(file, MF_STRING, idExit, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, idCut, "Cu&t");
    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, idDeep, "&Deep");
    AppendMenuA(edit, MF_POPUP, UINT_PTR(more), "&More");
    HMENU locked = CreatePopupMenu();
    // The only item inside the disabled Locked sub-menu. Tests check that this level never opens.
    AppendMenuA(locked, MF_STRING, 402, "&Inside");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(file), "&File");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(edit), "&Edit");
    AppendMenuA(bar, MF_STRING, idAbout, "&Help");
    // An owner-drawn item with no text. It becomes button 3, with an empty caption and zero width.
    AppendMenuA(bar, MF_OWNERDRAW, 350, nullptr);
    // Button 4, the last one. It is disabled yet has a sub-menu, which makes it the target of the
    // wrap-around and disabled-item tests.
    AppendMenuA(bar, MF_POPUP | MF_GRAYED, UINT_PTR(locked), "&Locked");
    FMenus.push_back(bar);
    return bar;
  }

  // The menu handle is returned through Menu, so callers can store it in FMenu. The menu is set
  // before any skinning, so the skin finds it on the window.
  HWND MenuWindow(HMENU& Menu) {
    HWND w = Window("With menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 420, 240);
    Menu = MakeMenu();
    SetMenu(w, Menu);
    return w;
  }

  TRezIderMenuBar* BarOf(TRezIderFormImpl* f) { return ObjectAs<TRezIderMenuBar>(f->FMenuBar); }

  // A skinned, activated and painted window with the menu above.
  TRezIderMenuBar* Skinned(bool Active = true) {
    // The order matters. Skinning needs the menu already set, WM_NCACTIVATE picks the active or
    // inactive bar picture, and Pump lets queued painting finish before any pixels are read.
    FWindow = MenuWindow(FMenu);
    FForm = Skin(FWindow);
    SendMessageA(FWindow, WM_NCACTIVATE, Active, 0);
    Pump();
    return BarOf(FForm);
  }

  int TakePostedClicks() { return MenuFormTest::TakePostedClicks(FWindow); }
  // The identifier of the last command that reached the window once its queue is handled; 0 for none.
  WPARAM LastCommand() {
    // Pumps first so that WM_COMMAND messages the bar posted have been dispatched to the window
    // before the record is read.
    Pump();
    const TSeen* command = LastSeen(FWindow, WM_COMMAND);
    return command ? command->WParam : 0;
  }
  // Calls the hook's filter directly, with Pt standing in for the message's cursor position.
  void Filter(UINT Msg, WPARAM wParam, LPARAM lParam, POINT Pt = {}) {
    FilterMenuMessage(FWindow, Msg, wParam, lParam, Pt);
  }

  std::vector<HMENU> FMenus;
  HWND FWindow = nullptr;
  HMENU FMenu = nullptr;
  TRezIderFormImpl* FForm = nullptr;
};

// Uses the window DC, so RECT is in window coordinates, the same ones the bar's FRect values use.
// This includes the kLeft/kTop frame offset.
int CountColour(HWND w, const RECT& r, COLORREF c) {
  HDC dc = GetWindowDC(w);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (GetPixel(dc, x, y) == c) ++n;
  ReleaseDC(w, dc);
  return n;
}

// Replaces the whole keyboard state. A value of 0x80 marks a key as down. SetKeys({}) releases
// every key, so a test that holds Alt must call it before it ends.
void SetKeys(std::initializer_list<int> Down) {
  BYTE keys[256] = {};
  for (int k : Down) keys[k] = 0x80;
  SetKeyboardState(keys);
}

// ---- taking the menu over and giving it back -----------------------------------------------------

TEST_F(Bar, TakesTheMenuOffTheWindowWithOneItemPerTopLevelItem) {
  TRezIderMenuBar* bar = Skinned();
  ASSERT_NE(bar, nullptr);
  // The menu is taken off the window, so the system no longer shows its own bar. The bar's height
  // is SM_CYMENU.
  EXPECT_EQ(GetMenu(FWindow), nullptr);
  EXPECT_EQ(bar->FMenuHandle, FMenu);
  EXPECT_EQ(FForm->FMenuBarHeight, GetSystemMetrics(SM_CYMENU));
  // There is one button per top-level item, including the owner-drawn one with no text.
  ASSERT_EQ(bar->FCount, 5);
  ASSERT_EQ(bar->FButtons.size(), 5u);
  EXPECT_EQ(bar->FButtons[0]->FCaption, "&File");
  EXPECT_EQ(bar->FButtons[0]->FSubMenu, GetSubMenu(FMenu, 0));
  EXPECT_EQ(bar->FButtons[2]->FCaption, "&Help");
  EXPECT_EQ(bar->FButtons[2]->FSubMenu, nullptr);
  EXPECT_EQ(bar->FButtons[2]->FCommand, UINT(idAbout));
  EXPECT_TRUE(bar->FButtons[2]->FEnabled);
  // The owner-drawn item was appended with a null text, so its caption reads as empty.
  EXPECT_EQ(bar->FButtons[3]->FCaption, "");
  EXPECT_FALSE(bar->FButtons[4]->FEnabled);
  for (size_t i = 0; i < bar->FButtons.size(); ++i) EXPECT_EQ(bar->FButtons[i]->FIndex, int(i));
}

TEST_F(Bar, LongCaptionsAreCutTo80Characters) {
  HWND w = Window("Long", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU m = CreateMenu();
  FMenus.push_back(m);
  // A 120-character caption.
  AppendMenuA(m, MF_STRING, 1, std::string(120, 'x').c_str());
  SetMenu(w, m);
  TRezIderFormImpl* f = Skin(w);
  ASSERT_NE(f->FMenuBar, nullptr);
  EXPECT_EQ(BarOf(f)->FButtons.at(0)->FCaption.size(), 80u);
}

TEST_F(Bar, AWindowWithAnEmptyMenuKeepsItAndShowsNoItems) {
  HWND w = Window("Empty", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU m = CreateMenu();
  FMenus.push_back(m);
  SetMenu(w, m);
  TRezIderFormImpl* f = Skin(w);
  ASSERT_NE(f->FMenuBar, nullptr);
  // An empty menu stays on the window. The bar object still exists but has no buttons.
  EXPECT_EQ(GetMenu(w), m);
  EXPECT_EQ(BarOf(f)->FCount, 0);
  EXPECT_TRUE(BarOf(f)->FButtons.empty());
}

TEST_F(Bar, UnskinGivesTheWindowItsMenuAndProcedureBack) {
  FWindow = MenuWindow(FMenu);
  const LONG_PTR proc = Proc(FWindow);
  FForm = Skin(FWindow);
  EXPECT_EQ(GetMenu(FWindow), nullptr);
  Unskin(FForm);
  EXPECT_EQ(GetMenu(FWindow), FMenu);
  EXPECT_EQ(Proc(FWindow), proc);
  // The menu is given back with all five top-level items.
  EXPECT_EQ(GetMenuItemCount(FMenu), 5);
}

TEST_F(Bar, AChangedMenuIsScannedAgainWhenTheSkinUpdatesMenus) {
  TRezIderMenuBar* bar = Skinned();
  // With MenuUpdate set, CM_MENUCHANGED scans whatever menu the window now has.
  FData->MenuUpdate = true;
  HMENU other = CreateMenu();
  FMenus.push_back(other);
  AppendMenuA(other, MF_STRING, 7, "&Only");
  SetMenu(FWindow, other);
  SendMessageA(FWindow, CM_MENUCHANGED, 0, 0);
  EXPECT_EQ(GetMenu(FWindow), nullptr);
  EXPECT_EQ(bar->FMenuHandle, other);
  ASSERT_EQ(bar->FButtons.size(), 1u);
  EXPECT_EQ(bar->FButtons[0]->FCaption, "&Only");
  // RebuildMenu called directly takes the first menu over again, with its five buttons.
  bar->RebuildMenu(FMenu);
  EXPECT_EQ(bar->FButtons.size(), 5u);
  EXPECT_EQ(bar->FMenuHandle, FMenu);
}

// ---- painting ------------------------------------------------------------------------------------

TEST_F(Bar, TheBarShowsTheActiveOrInactiveFrameOfTheMenuBarPicture) {
  TRezIderMenuBar* bar = Skinned(true);
  const SIZE s = WindowSize(FWindow);
  // The point sits halfway down the bar strip and three pixels inside the right border. That is
  // past every item, so only the bar picture shows there. Frame 1 is the active picture and frame
  // 2 the inactive one.
  const int y = kTop + FForm->FMenuBarHeight / 2;
  EXPECT_EQ(bar->FBarRect.left, kLeft);
  EXPECT_EQ(bar->FBarRect.top, kTop);
  EXPECT_EQ(bar->FBarRect.bottom, kTop + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(WindowPixel(FWindow, s.cx - kRight - 3, y), Colour(tpMenuBar, 1));
  // The message is sent, so the inactive frame is painted before the next read.
  SendMessageA(FWindow, WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(WindowPixel(FWindow, s.cx - kRight - 3, y), Colour(tpMenuBar, 2));
}

TEST_F(Bar, ItemsLineUpAfterTheLeftMarginAndCarryTheirTextColours) {
  TRezIderMenuBar* bar = Skinned();
  auto& b = bar->FButtons;
  // The element's left width (1) plus 4.
  EXPECT_EQ(b[0]->FRect.left, kLeft + 1 + 4);
  // Each button starts where the one before it ends.
  for (size_t i = 1; i < b.size(); ++i) EXPECT_EQ(b[i]->FRect.left, b[i - 1]->FRect.right);
  EXPECT_GT(b[0]->FRect.right - b[0]->FRect.left, 10);
  EXPECT_EQ(b[3]->FRect.left, b[3]->FRect.right);  // no caption, no width
  EXPECT_EQ(b[0]->FRect.top, kTop);
  // The buttons stop one pixel short of the bar's height.
  EXPECT_EQ(b[0]->FRect.bottom, kTop + FForm->FMenuBarHeight - 1);
  EXPECT_GT(CountColour(FWindow, b[0]->FRect, NamedColour("MenuBarText")), 0);
  EXPECT_EQ(CountColour(FWindow, b[0]->FRect, NamedColour("ButtonShadow")), 0);
  // The disabled Locked item is drawn in ButtonShadow instead of MenuBarText.
  EXPECT_GT(CountColour(FWindow, b[4]->FRect, NamedColour("ButtonShadow")), 0);
  EXPECT_EQ(CountColour(FWindow, b[4]->FRect, NamedColour("MenuBarText")), 0);
}

TEST_F(Bar, WithoutAMenuBarPictureTheBarIsFilledAndItemsStartSixIn) {
  // Removing the picture before skinning leaves the bar filled with the Menubar colour. The left
  // margin becomes a fixed 6 pixels.
  FData->MenuBarSkin.reset();
  TRezIderMenuBar* bar = Skinned();
  const SIZE s = WindowSize(FWindow);
  EXPECT_EQ(bar->FButtons[0]->FRect.left, kLeft + 6);
  EXPECT_EQ(WindowPixel(FWindow, s.cx - kRight - 3, kTop + 2), NamedColour("Menubar"));
}

TEST_F(Bar, ABareWindowsBarReadsLeftToRightWhateverTheWindowsStyles) {
  FWindow = MenuWindow(FMenu);
  // Right-to-left reading and a left scroll bar are added before skinning to show that neither
  // changes the layout.
  SetWindowLongA(FWindow, GWL_EXSTYLE,
                 GetWindowLongA(FWindow, GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR | WS_EX_RTLREADING);
  FForm = Skin(FWindow);
  SendMessageA(FWindow, WM_NCACTIVATE, TRUE, 0);
  auto& b = BarOf(FForm)->FButtons;
  EXPECT_EQ(b[0]->FRect.left, kLeft + 1 + 4);
  for (size_t i = 1; i < b.size(); ++i) EXPECT_EQ(b[i]->FRect.left, b[i - 1]->FRect.right);
  // Nor are the arrows swapped: Right goes on from File to Edit.
  MenuTrack.MenuTrackForm = FForm;
  MenuTrack.MenuTrackIndex = 0;
  MenuTrack.MenuFirstKeySent = true;
  FForm->FTrackedMenu = GetSubMenu(FMenu, 0);
  // Tells the form that Open is selected in the tracked sub-menu, as the menu loop would.
  SendMessageA(FWindow, WM_MENUSELECT, MAKEWPARAM(idOpen, 0), LPARAM(FForm->FTrackedMenu));
  // Clears clicks posted earlier, so the next PostedClick is the one the arrow caused.
  TakePostedClicks();
  EXPECT_EQ(FilterMenuMessage(FWindow, WM_KEYDOWN, VK_RIGHT, 0), WPARAM(VK_RIGHT));
  EXPECT_EQ(PostedClick(FForm), b[1].get());
}

TEST_F(Bar, AnMdiFramesBarShowsTheMaximisedChildsButtons) {
  // Registered once per process through a static initialiser. Messages the child gets go straight
  // to DefMDIChildProcA.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefMDIChildProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MenuBarTestChild";
    return RegisterClassA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  FWindow = MenuWindow(FMenu);
  // No window menu, and the first MDI child identifier is 1000.
  CLIENTCREATESTRUCT ccs{nullptr, 1000};
  HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, FWindow,
                                nullptr, nullptr, &ccs);
  ASSERT_TRUE(client);
  // A maximised child makes the frame's bar carry the child's system buttons.
  HWND child = CreateMDIWindowA("MenuBarTestChild", "Child", WS_MAXIMIZE | WS_VISIBLE, 0, 0, 100, 100, client,
                                GetModuleHandleA(nullptr), 0);
  ASSERT_TRUE(child);
  FForm = Skin(FWindow);
  SendMessageA(FWindow, WM_NCACTIVATE, TRUE, 0);
  ASSERT_TRUE(FForm->IsMdiChildMaximized());
  ASSERT_NE(BarOf(FForm), nullptr);
  int shown = 0;
  for (auto& b : FForm->FSysButtons) {
    TDataSkinSysButton& d = *b->FButtonData;
    // Buttons are counted only when they are shown (Visibility 100) and have a non-empty image.
    if (d.Visibility != 100 || !d.Image || d.Image->Empty()) continue;
    // The width of one frame is the image width divided by the frame count, with counts below 1
    // taken as 1. For example, a 60-pixel image with 3 frames gives 20, and its first frame's
    // centre is at x 10.
    const int fw = d.Image->Width() / (d.FrameCount < 1 ? 1 : d.FrameCount);
    const COLORREF first = COLORREF(d.Image->Canvas()->Pixels(fw / 2, d.Image->Height() / 2));
    const RECT& r = b->FRect;
    EXPECT_EQ(WindowPixel(FWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2), first);
    ++shown;
  }
  // Exactly three buttons must show their first frame at their centre.
  EXPECT_EQ(shown, 3);
  // The child is destroyed through the MDI client, so the frame's maximised-child state is cleared
  // before teardown.
  SendMessageA(client, WM_MDIDESTROY, WPARAM(child), 0);
}

TEST_F(Bar, AHotOrPressedItemIsFramedAndANormalOneIsNot) {
  TRezIderMenuBar* bar = Skinned();
  TMenuBtn* item = bar->FButtons[1].get();
  const RECT r = item->FRect;
  const COLORREF frame = NamedColour("ButtonHilight");
  // Hover makes the item the form's current object and paints a ButtonHilight frame, checked at
  // both corners.
  item->Hover();
  EXPECT_EQ(FForm->FCurrentObject, item);
  EXPECT_EQ(WindowPixel(FWindow, r.left, r.top), frame);
  EXPECT_EQ(WindowPixel(FWindow, r.right - 1, r.bottom - 1), frame);
  item->Leave();
  // Back to the bar's own background as last composed.
  const TColor background = bar->FBarBitmap->Canvas()->Pixels(r.left - bar->FBarRect.left, 0);
  EXPECT_EQ(WindowPixel(FWindow, r.left, r.top), COLORREF(background));
  EXPECT_TRUE(background == TColor(Colour(tpMenuBar, 1)) || background == TColor(Colour(tpMenuBar, 2)));
  // The pressed frame is checked three pixels in from the left on the top row.
  item->Press();
  EXPECT_EQ(item->FState, nsPressed);
  EXPECT_EQ(WindowPixel(FWindow, r.left + 3, r.top), frame);
  item->Leave();
}

TEST_F(Bar, ThePointerFindsItemsWithACaptionOnly) {
  TRezIderMenuBar* bar = Skinned();
  auto& b = bar->FButtons;
  EXPECT_EQ(bar->ItemAtPoint({b[1]->FRect.left + 2, b[1]->FRect.top + 2}), b[1].get());
  // The empty item has zero width and shares its left edge with Locked, so a point there hits
  // Locked. Items without a caption are never found.
  EXPECT_EQ(bar->ItemAtPoint({b[3]->FRect.left, b[3]->FRect.top + 2}), b[4].get());
  // A point right of the last item hits nothing.
  EXPECT_EQ(bar->ItemAtPoint({b[4]->FRect.right + 5, b[4]->FRect.top + 2}), nullptr);
  // Through the window: a pointer move over an item of the active window makes it hot.
  ASSERT_EQ(GetActiveWindow(), FWindow);
  SendMessageA(FWindow, WM_NCMOUSEMOVE, HTMENU, ScreenAt(FWindow, b[0]->FRect.left + 3, b[0]->FRect.top + 3));
  EXPECT_EQ(FForm->FCurrentObject, b[0].get());
  EXPECT_EQ(b[0]->FState, nsHot);
}

TEST_F(Bar, RepaintingAndSkinningAgainLeakNoGdiObjects) {
  TRezIderMenuBar* bar = Skinned();
  // The first rounds create whatever the bar creates on first use, so the baseline below is taken
  // only after them.
  for (int i = 0; i < 5; ++i) {
    SendMessageA(FWindow, WM_NCPAINT, 1, 0);
    bar->FButtons[0]->Hover();
    bar->FButtons[0]->Leave();
  }
  Unskin(FForm);
  const int before = GdiObjectCount();
  for (int i = 0; i < 40; ++i) {
    TRezIderFormImpl* f = Skin(FWindow);
    SendMessageA(FWindow, WM_NCACTIVATE, i % 2, 0);
    SendMessageA(FWindow, WM_NCPAINT, 1, 0);
    BarOf(f)->FButtons[1]->Hover();
    BarOf(f)->FButtons[1]->Leave();
    Unskin(f);
  }
  // Forty skin, paint, hover and unskin rounds may leave at most two GDI objects.
  EXPECT_LE(GdiObjectCount() - before, 2);
  EXPECT_EQ(GetMenu(FWindow), FMenu);
}

// ---- opening and switching -----------------------------------------------------------------------

// What a step-by-step driver of a tracked menu saw: one entry per timer step.
struct TTrackStep {
  // The value of MenuTrack.MenuTrackIndex at the tick, or -1 once nothing is tracked.
  int Index;
  bool Hooked;
  bool Tracking;
  int Levels;  // open menu windows
  HMENU Tracked;
  TNCObject* Current;  // the form's hot or pressed object
};
// These are globals because the thread timer callback gets no context. Drive fills them and
// DriveStep reads them.
std::vector<TTrackStep> Steps;
std::vector<std::function<void()>> Actions;
TRezIderFormImpl* Driven = nullptr;
bool Finished = false;

HWND PopupWindow() { return ThreadMenuWindow(); }

// Each tick first records a snapshot, then runs the action whose number matches the count of
// snapshots. Once every action has run, one more tick stops the timer, ends the menu and sets
// Finished. With N actions there are N+1 steps, and step k shows the state after action k-1.
void CALLBACK DriveStep(HWND, UINT, UINT_PTR id, DWORD) {
  Steps.push_back({MenuTrack.MenuTrackIndex, MenuTrack.MenuHookHandle != nullptr, Driven->FMenuTracking,
                   ThreadMenuLevels(), Driven->FTrackedMenu, Driven->FCurrentObject});
  // After the push, Steps.size() is k, so the action for this tick is Actions[k-1].
  if (Steps.size() <= Actions.size()) {
    Actions[Steps.size() - 1]();
  } else {
    KillTimer(nullptr, id);
    EndMenu();
    Finished = true;
  }
}

// Opens Item by its posted click and runs Steps through the tracked menus, one per timer tick.
void Drive(TRezIderMenuBar* Bar, int Item, std::vector<std::function<void()>> Steps_) {
  Steps.clear();
  Actions = std::move(Steps_);
  Driven = Bar->FForm;
  Finished = false;
  // A 150 ms timer with no window, so the menu's own modal loop dispatches it while a sub-menu is
  // open.
  SetTimer(nullptr, 0, 150, DriveStep);
  // The item's menu opens from a posted click, which the pump loop below handles.
  Bar->OpenMenuItem(Bar->FButtons[size_t(Item)].get());
  const DWORD until = GetTickCount() + 8000;
  // Gives up after 8 seconds, so a menu that never closes leaves Finished false and fails the test
  // instead of hanging it.
  while (!Finished && GetTickCount() < until) {
    Pump();
    Sleep(5);
  }
  // Delivers whatever was posted while the menu ended.
  Pump();
}

// The key is posted, not sent, so it goes through the menu loop's queue and past the filter hook.
void PostKey(HWND w, WPARAM key) { PostMessageA(w, WM_KEYDOWN, key, 0); }

// Edit opens with Cut selected and Down selects More: Into opens More's level and OutOf closes it,
// as Escape does after Into again; OutOf once more, on the first level, switches to File.
void ExpectLevelKeys(TRezIderMenuBar* Bar, WPARAM Into, WPARAM OutOf) {
  HWND w = Bar->FForm->FHandle;
  std::vector<std::function<void()>> keys;
  // Six keys plus an empty seventh action give eight steps. Steps 2 and 4 follow Into (two
  // levels). Steps 3 and 5 follow OutOf and Escape, which are back on Edit with one level. Step 6
  // follows the last OutOf, which is on File.
  for (WPARAM key : {WPARAM(VK_DOWN), Into, OutOf, Into, WPARAM(VK_ESCAPE), OutOf})
    keys.push_back([=] { PostKey(w, key); });
  keys.push_back([] {});
  Drive(Bar, 1, keys);
  ASSERT_TRUE(Finished);
  ASSERT_GE(Steps.size(), 7u);
  for (size_t i : {2, 4}) EXPECT_EQ(Steps[i].Levels, 2) << i;
  for (size_t i : {3, 5}) {
    EXPECT_EQ(Steps[i].Index, 1) << i;
    EXPECT_EQ(Steps[i].Levels, 1) << i;
  }
  EXPECT_EQ(Steps[6].Index, 0);
  EXPECT_EQ(Steps[6].Tracked, GetSubMenu(Bar->FMenuHandle, 0));
}

TEST_F(Bar, RightOnASubMenuItemOpensThatLevelAndLeftInsideItClosesIt) {
  ExpectLevelKeys(Skinned(), VK_RIGHT, VK_LEFT);
}

TEST_F(Bar, AClickOpensTheSubMenuUnderTheItemWithTheHookAndGivesItBackAfter) {
  TRezIderMenuBar* bar = Skinned();
  RECT popup{};
  // The one action records the popup window's rectangle while it is open.
  Drive(bar, 0, {[&] {
          if (HWND p = PopupWindow()) GetWindowRect(p, &popup);
        }});
  ASSERT_TRUE(Finished);
  ASSERT_GE(Steps.size(), 1u);
  EXPECT_EQ(Steps[0].Index, 0);
  EXPECT_TRUE(Steps[0].Hooked);
  EXPECT_TRUE(Steps[0].Tracking);
  EXPECT_EQ(Steps[0].Levels, 1);
  EXPECT_EQ(Steps[0].Tracked, GetSubMenu(FMenu, 0));
  RECT w{};
  GetWindowRect(FWindow, &w);
  // The popup opens at the item's bottom-left corner, converted to screen coordinates with the
  // window's origin.
  EXPECT_EQ(popup.left, w.left + bar->FButtons[0]->FRect.left);
  EXPECT_EQ(popup.top, w.top + bar->FButtons[0]->FRect.bottom);
  // Afterwards: the hook is gone and nothing is tracked.
  EXPECT_EQ(MenuTrack.MenuHookHandle, nullptr);
  EXPECT_EQ(MenuTrack.MenuTrackIndex, -1);
  EXPECT_FALSE(FForm->FMenuTracking);
  // The sub-menu's items were made owner-drawn for the skinned item drawing.
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoA(GetSubMenu(FMenu, 0), 0, TRUE, &info);
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
}

TEST_F(Bar, AnItemShowsPressedOnlyWhileItsMenuIsOpen) {
  TRezIderMenuBar* bar = Skinned();
  TMenuBtn* file = bar->FButtons[0].get();
  RECT w{};
  GetWindowRect(FWindow, &w);
  // The pointer is kept away from the bar so that hovering cannot keep File hot once its menu
  // closes.
  SetCursorPos(w.left + 200, w.top + 150);  // away from the bar
  int state = 0;
  Drive(bar, 0, {[&] { state = file->FState; }});
  ASSERT_TRUE(Finished);
  EXPECT_EQ(state, nsPressed);
  EXPECT_EQ(file->FState, nsNormal);
  EXPECT_NE(WindowPixel(FWindow, file->FRect.left + 3, file->FRect.top), NamedColour("ButtonHilight"));
}

TEST_F(Bar, ArrowKeysSwitchToTheNeighboursAndWrapAroundTheEnds) {
  TRezIderMenuBar* bar = Skinned();
  HWND w = FWindow;
  // Right from File opens Edit, Left goes back to File; Left from File wraps to the last item,
  // Locked, which is disabled: File's menu closes and Locked's never opens.
  Drive(bar, 0,
        {[&] { PostKey(w, VK_RIGHT); }, [&] { PostKey(w, VK_LEFT); }, [&] { PostKey(w, VK_LEFT); }, [] {}});
  ASSERT_TRUE(Finished);
  ASSERT_GE(Steps.size(), 4u);
  EXPECT_EQ(Steps[0].Index, 0);
  EXPECT_EQ(Steps[1].Index, 1);
  EXPECT_EQ(Steps[1].Tracked, GetSubMenu(FMenu, 1));
  EXPECT_EQ(Steps[1].Levels, 1);
  EXPECT_EQ(Steps[2].Index, 0);
  EXPECT_EQ(Steps[2].Tracked, GetSubMenu(FMenu, 0));
  // After the wrap to the disabled Locked item nothing is tracked, but FTrackedMenu still holds
  // File's sub-menu.
  EXPECT_EQ(Steps[3].Index, -1);
  EXPECT_FALSE(Steps[3].Hooked);
  EXPECT_FALSE(Steps[3].Tracking);
  EXPECT_EQ(Steps[3].Levels, 0);
  EXPECT_EQ(Steps[3].Tracked, GetSubMenu(FMenu, 0));
}

TEST_F(Bar, ThePointerMovingOntoAnotherItemSwitchesToIt) {
  TRezIderMenuBar* bar = Skinned();
  RECT w{};
  GetWindowRect(FWindow, &w);
  const RECT edit = bar->FButtons[1]->FRect;
  auto move = [&] {
    SetCursorPos(w.left + edit.left + 4, w.top + edit.top + 4);
    PostMessageA(PopupWindow() ? PopupWindow() : FWindow, WM_MOUSEMOVE, 0, 0);
  };
  // The pointer rests elsewhere when the menu opens: a move to where it was then is no move.
  SetCursorPos(w.left + 200, w.top + 150);
  Drive(bar, 0, {move, [] {}});
  ASSERT_TRUE(Finished);
  // One move and one empty action give exactly three steps.
  ASSERT_EQ(Steps.size(), 3u);
  EXPECT_EQ(Steps[0].Index, 0);
  EXPECT_EQ(Steps.back().Index, 1);
  EXPECT_EQ(Steps.back().Tracked, GetSubMenu(FMenu, 1));
  EXPECT_EQ(Steps.back().Levels, 1);
}

TEST_F(Bar, PassingOntoAnItemWithoutSubMenuClosesTheOpenMenuAndOnlyAClickRunsIt) {
  TRezIderMenuBar* bar = Skinned();
  TMenuBtn* help = bar->FButtons[2].get();
  RECT w{};
  GetWindowRect(FWindow, &w);
  // The pointer rests away from the bar, and no timer takes the keyboard's selection away.
  SetCursorPos(w.left + 200, w.top + 150);
  // The form's timer is stopped so the keyboard-made hot state of Help stays put for the check.
  FForm->FTimer->SetEnabled(false);
  // Clears earlier messages so that LastCommand sees only commands from here on.
  Seen().clear();
  // Right from Edit's open menu.
  Drive(bar, 1, {[&] { PostKey(FWindow, VK_RIGHT); }, [] {}});
  ASSERT_TRUE(Finished);
  ASSERT_GE(Steps.size(), 2u);
  EXPECT_EQ(Steps[0].Index, 1);
  EXPECT_EQ(Steps[1].Levels, 0);
  EXPECT_FALSE(Steps[1].Tracking);
  EXPECT_EQ(Steps[1].Current, help);
  EXPECT_EQ(help->FState, nsHot);
  // The pointer moving onto it from Edit's open menu.
  const POINT over{w.left + help->FRect.left + 3, w.top + help->FRect.top + 3};
  auto move = [&] {
    // Acts only while Edit is tracked, so the second call does nothing once the switch has
    // happened.
    if (MenuTrack.MenuTrackIndex != 1) return;
    SetCursorPos(over.x, over.y);
    PostMessageA(PopupWindow() ? PopupWindow() : FWindow, WM_MOUSEMOVE, 0, 0);
  };
  // Help is set back to normal before the pointer run.
  help->Leave();
  Drive(bar, 1, {move, move, [] {}});
  ASSERT_TRUE(Finished);
  EXPECT_EQ(Steps.back().Levels, 0);
  EXPECT_EQ(Steps.back().Current, help);
  EXPECT_EQ(LastCommand(), 0u);
  // The user's own click on it runs it.
  SendMessageA(FWindow, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(LastCommand(), WPARAM(idAbout));
}

TEST_F(Bar, AnItemDisabledAfterTheBarWasBuiltShowsDisabledAndRunsAndOpensNothing) {
  TRezIderMenuBar* bar = Skinned();
  // Disabled in the menu alone, as a bare window's own code does: nothing scans the menu again.
  EnableMenuItem(FMenu, 0, MF_BYPOSITION | MF_GRAYED);
  EnableMenuItem(FMenu, 2, MF_BYPOSITION | MF_GRAYED);
  SendMessageA(FWindow, WM_NCPAINT, 1, 0);
  TMenuBtn* help = bar->FButtons[2].get();
  EXPECT_GT(CountColour(FWindow, help->FRect, NamedColour("ButtonShadow")), 0);
  EXPECT_EQ(CountColour(FWindow, help->FRect, NamedColour("MenuBarText")), 0);
  // File is now grayed, so opening it shows no menu level.
  Drive(bar, 0, {[] {}});
  ASSERT_TRUE(Finished);
  EXPECT_EQ(Steps[0].Levels, 0);
  Seen().clear();
  // The pointer's click, and Alt with its accelerator.
  SendMessageA(FWindow, WM_NCLBUTTONDOWN, HTMENU,
               ScreenAt(FWindow, help->FRect.left + 3, help->FRect.top + 3));
  SetKeys({VK_MENU});
  // An Alt-held keyboard-menu request for Help's accelerator.
  SendMessageA(FWindow, WM_SYSCOMMAND, SC_KEYMENU, 'h');
  SetKeys({});
  EXPECT_EQ(TakePostedClicks(), 0);
  // Right from Edit's open menu.
  Drive(bar, 1, {[&] { PostKey(FWindow, VK_RIGHT); }, [] {}});
  ASSERT_TRUE(Finished);
  EXPECT_EQ(Steps.back().Levels, 0);
  EXPECT_EQ(LastCommand(), 0u);
}

TEST_F(Bar, AWindowDestroyedWhileItsMenuIsTrackedLeavesNoHookOrTrackingBehind) {
  TRezIderMenuBar* bar = Skinned();
  HWND w = FWindow;
  // The window is destroyed from inside the menu loop. The second step checks that the hook is
  // gone.
  Drive(bar, 0, {[&] { DestroyWindow(w); }, [] {}});
  ASSERT_TRUE(Finished);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(MenuTrack.MenuHookHandle, nullptr);
  EXPECT_EQ(MenuTrack.MenuTrackForm, nullptr);
  EXPECT_EQ(MenuTrack.MenuTrackIndex, -1);
  ASSERT_GE(Steps.size(), 2u);
  EXPECT_FALSE(Steps[1].Hooked);
}

TEST_F(Bar, AnItemWithoutSubMenuPostsItsCommandOnly) {
  TRezIderMenuBar* bar = Skinned();
  Seen().clear();
  // A plain command item only posts its WM_COMMAND. No tracking starts and no hook is set.
  bar->TrackMenuItem(bar->FButtons[2].get(), false);
  EXPECT_FALSE(FForm->FMenuTracking);
  EXPECT_EQ(MenuTrack.MenuHookHandle, nullptr);
  EXPECT_EQ(LastCommand(), WPARAM(idAbout));
}

TEST_F(Bar, ADisabledItemWithASubMenuShowsNothingAndLeavesNoHook) {
  TRezIderMenuBar* bar = Skinned();
  Seen().clear();
  bar->TrackMenuItem(bar->FButtons[4].get(), false);
  EXPECT_EQ(PopupWindow(), nullptr);
  EXPECT_EQ(MenuTrack.MenuHookHandle, nullptr);
  EXPECT_EQ(MenuTrack.MenuTrackIndex, -1);
  EXPECT_FALSE(FForm->FMenuTracking);
  Pump();
  // A sub-menu item's identifier is its menu handle: no command is sent for it.
  EXPECT_FALSE(Reached(FWindow, WM_COMMAND));
}

// ---- the hook's decisions, message by message ----------------------------------------------------

TEST_F(Bar, TheSwitchClickLandsOnTheNeighbourAndTheEndsWrap) {
  TRezIderMenuBar* bar = Skinned();
  // Hook decisions are tested without any open menu by setting the tracking state directly.
  MenuTrack.MenuTrackForm = FForm;
  MenuTrack.MenuFirstKeySent = true;
  RECT w{};
  GetWindowRect(FWindow, &w);
  // Index 4 is the last item, so Right wraps round to the first.
  MenuTrack.MenuTrackIndex = 4;
  Filter(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(PostedClick(FForm), bar->FButtons[0].get());
  MenuTrack.MenuTrackIndex = 0;
  Filter(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(PostedClick(FForm), bar->FButtons[4].get());
  // The index is still 0 here, so the next item is Edit and the previous one wraps to Locked.
  EXPECT_EQ(MenuNeighbourItem(true), bar->FButtons[1].get());
  EXPECT_EQ(MenuNeighbourItem(false), bar->FButtons[4].get());
}

TEST_F(Bar, APointerMoveSwitchesOnlyWhenThePointerReallyMovedOntoAnotherItem) {
  TRezIderMenuBar* bar = Skinned();
  MenuTrack.MenuTrackForm = FForm;
  MenuTrack.MenuTrackIndex = 0;
  MenuTrack.MenuFirstKeySent = true;
  RECT w{};
  GetWindowRect(FWindow, &w);
  const RECT help = bar->FButtons[2]->FRect;
  const POINT over{w.left + help.left + 3, w.top + help.top + 3};
  // The last cursor already equals the target, so the first move counts as no movement.
  MenuTrack.MenuLastCursor = over;
  Filter(WM_MOUSEMOVE, 0, 0, over);
  EXPECT_EQ(TakePostedClicks(), 0);
  const POINT own{w.left + bar->FButtons[0]->FRect.left + 3, over.y};
  // A real move, but onto File, the tracked item itself, so nothing is posted.
  Filter(WM_MOUSEMOVE, 0, 0, own);
  EXPECT_EQ(TakePostedClicks(), 0);
  // A real move onto Help posts one click, marks a switch and records the new cursor.
  Filter(WM_MOUSEMOVE, 0, 0, over);
  EXPECT_EQ(TakePostedClicks(), 1);
  EXPECT_TRUE(MenuTrack.MenuSwitching);
  EXPECT_EQ(MenuTrack.MenuLastCursor.x, over.x);
}

TEST_F(Bar, TheFirstFilteredMessagePostsADownArrowOnce) {
  Skinned();
  MenuTrack.MenuTrackForm = FForm;
  // Pump empties the queue first, so only keys posted by the filter are counted.
  MenuTrack.MenuFirstKeySent = false;
  Pump();
  Filter(WM_TIMER, 0, 0);
  Filter(WM_TIMER, 0, 0);
  int downs = 0;
  MSG m;
  // Removes the posted key-downs while counting the Down arrows.
  while (PeekMessageA(&m, FWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    if (m.wParam == VK_DOWN) ++downs;
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(MenuTrack.MenuFirstKeySent);
}

TEST_F(Bar, AClosingMenuEndsTrackingUnlessItSwitches) {
  Skinned();
  MenuTrack.MenuTrackForm = FForm;
  MenuTrack.MenuTrackIndex = 0;
  MenuTrack.MenuFirstKeySent = true;
  FForm->FMenuTracking = true;
  // The menu tells its owner that it closed.
  MenuTrack.MenuSwitching = true;
  // A WM_MENUSELECT with 0xFFFF flags and a null menu is the system's notice that the menu closed.
  // While switching, tracking stays on.
  SendMessageA(FWindow, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_TRUE(FForm->FMenuTracking);
  // Escape ends a switch.
  Filter(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(MenuTrack.MenuSwitching);
  SendMessageA(FWindow, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_FALSE(FForm->FMenuTracking);
  FForm->FMenuTracking = true;
  // Alt pressed during tracking ends it at once.
  Filter(WM_SYSKEYDOWN, VK_MENU, 0);
  EXPECT_FALSE(FForm->FMenuTracking);
}

// ---- keyboard accelerators -----------------------------------------------------------------------

TEST_F(Bar, AltAndTheAcceleratorOpensTheFirstEnabledMatchingItemOnly) {
  TRezIderMenuBar* bar = Skinned();
  TakePostedClicks();
  // The match ignores case. Lowercase 'e' finds &Edit, while the disabled &Locked is not found at
  // all.
  EXPECT_EQ(bar->FindAccelItem('e'), bar->FButtons[1].get());
  EXPECT_EQ(bar->FindAccelItem('L'), nullptr);  // disabled
  SetKeys({VK_MENU});
  // With Alt alone held down, a match posts a click on the item and returns true.
  EXPECT_TRUE(bar->FindMenuAccel('f'));
  EXPECT_EQ(PostedClick(FForm), bar->FButtons[0].get());
  // Found but not opened with other keys held too.
  SetKeys({VK_MENU, VK_SHIFT});
  // With Shift or Ctrl also held, the item is still reported as found, but no click is posted; the
  // count below stays 0.
  EXPECT_TRUE(bar->FindMenuAccel('f'));
  SetKeys({VK_MENU, VK_CONTROL});
  EXPECT_TRUE(bar->FindMenuAccel('f'));
  SetKeys({VK_MENU});
  EXPECT_FALSE(bar->FindMenuAccel('q'));
  EXPECT_EQ(TakePostedClicks(), 0);
  // Through the system's keyboard menu request.
  TMessage dialogChar{CM_DIALOGCHAR, 'H', 0, 0};
  bar->MenuAccelerator(dialogChar);
  EXPECT_EQ(dialogChar.Result, 1);
  EXPECT_EQ(TakePostedClicks(), 1);
  EXPECT_EQ(SendMessageA(FWindow, WM_SYSCOMMAND, SC_KEYMENU, 'e'), 1);
  EXPECT_EQ(TakePostedClicks(), 1);
  SetKeys({});
}

TEST_F(Bar, AKeyMenuRequestForAnItemsAcceleratorIsSwallowedWhateverOtherKeysAreHeld) {
  Skinned();
  TakePostedClicks();
  SetKeys({VK_MENU, VK_SHIFT});
  Seen().clear();
  // The request for an item's accelerator is answered with 1 and never reaches the window's own
  // procedure.
  EXPECT_EQ(SendMessageA(FWindow, WM_SYSCOMMAND, SC_KEYMENU, 'f'), 1);
  EXPECT_FALSE(Reached(FWindow, WM_SYSCOMMAND));
  EXPECT_EQ(TakePostedClicks(), 0);  // only Alt alone opens the item
  // A key no item answers to goes on to the system.
  SendMessageA(FWindow, WM_SYSCOMMAND, SC_KEYMENU, 'q');
  EXPECT_TRUE(Reached(FWindow, WM_SYSCOMMAND));
  SetKeys({});
}

TEST_F(Bar, AToolkitFormsDialogCharacterOpensItsItemAndItsMenuComesBack) {
  TForm* form = Form("Tool");
  FWindow = form->Handle();
  FMenu = MakeMenu();
  SetMenu(FWindow, FMenu);
  // The form's method is saved to check that unskinning restores it.
  const TWndMethod method = form->WindowProc;
  auto* f = new TRezIderFormImpl(form);  // the form's component: freed with it
  f->FHandle = FWindow;
  f->AttachForm(FData.get(), form);
  // Skinning of a toolkit form is started by this message after AttachForm.
  SendMessageA(FWindow, WM_SKINACTIVATED, 0, SkinActivatedParam);
  Pump();
  ASSERT_NE(BarOf(f), nullptr);
  EXPECT_EQ(GetMenu(FWindow), nullptr);
  SetKeys({VK_MENU});
  // Perform returns 1 when an item answers the character, and it posts a click on Edit.
  EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'e', 0), 1);
  EXPECT_EQ(PostedClick(f), BarOf(f)->FButtons[1].get());
  // No item has that accelerator: the form's own handling answers.
  EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'z', 0), 0);
  EXPECT_EQ(TakePostedClicks(), 0);
  SetKeys({});
  // Unskinning gives the form both its menu and its window method back.
  f->UnskinForm();
  EXPECT_EQ(GetMenu(FWindow), FMenu);
  EXPECT_TRUE(form->WindowProc == method);
}

TEST(MenuAccel, TheCharacterAfterASingleAmpersand) {
  EXPECT_EQ(MenuAccelChar("&File"), 'F');
  EXPECT_EQ(MenuAccelChar("E&xit"), 'x');
  // A doubled ampersand is a literal '&', so the accelerator is the character after the single
  // one. A trailing '&' has no character after it and gives 0.
  EXPECT_EQ(MenuAccelChar("Save && &Quit"), 'Q');
  EXPECT_EQ(MenuAccelChar("Plain"), 0);
  EXPECT_EQ(MenuAccelChar("End&"), 0);
}

}  // namespace
