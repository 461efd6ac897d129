// The skinned form's window procedure with real windows: what it answers itself and what reaches
// the window's own procedure, for the non-client size, hit test, activation, mouse and commands.
#include "RezIderFormTesting.h"
#include "tests/unit/MessageBoxWatch.h"

using namespace formtest;

namespace {

class Proc : public FormTest {
 protected:
  // Sends and tells whether the window's own procedure saw it.
  bool PassedOn(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0, LRESULT* result = nullptr) {
    Seen().clear();
    LRESULT r = SendMessageA(w, msg, wp, lp);
    if (result) *result = r;
    return Reached(w, msg);
  }
};

// Window A is skinned with its first activation left unhandled, and B is skinned after the main
// menu element was excluded, so B lacks the full skin. Both still answer the query with 1, and the
// skin gives that answer itself.
TEST_F(Proc, TheSkinnedQueryIsAnsweredBeforeActivationAndWithoutFullSkin) {
  HWND a = Window("A");
  Skin(a, false);
  EXPECT_EQ(SendMessageA(a, WM_SKINQUERY, 0, 0), 1);
  // The exclusion is made after A was skinned, so only B is affected by it.
  FData->SkinControls.Exclude(xcMainMenu);
  HWND b = Window("B");
  Skin(b);
  LRESULT r = 0;
  // False here means the skin answered without calling B's own procedure, and r holds the skin's
  // answer.
  EXPECT_FALSE(PassedOn(b, WM_SKINQUERY, 0, 0, &r));
  EXPECT_EQ(r, 1);
}

// Until the first activation is handled, the skin leaves the frame to the system: painting,
// non-client mouse moves and activation all reach the window's own procedure.
TEST_F(Proc, BeforeTheFirstActivationTheFrameMessagesReachTheWindow) {
  HWND w = Window();
  Skin(w, false);
  EXPECT_TRUE(PassedOn(w, WM_NCPAINT, 1));
  EXPECT_TRUE(PassedOn(w, WM_NCMOUSEMOVE, HTCAPTION, ScreenAt(w, 50, 2)));
  EXPECT_TRUE(PassedOn(w, WM_NCACTIVATE, TRUE));
}

// A child window with a caption gets FFullSkin set, yet its frame messages still go on like those
// of a window without the full skin. Only the skinned query is answered by the skin.
TEST_F(Proc, AChildWindowIsHandledLikeOneWithoutFullSkin) {
  HWND parent = Window("Parent");
  HWND child = CreateWindowExA(0, kClass, "Child", WS_CHILD | WS_VISIBLE | WS_CAPTION, 5, 5, 100, 80, parent,
                               nullptr, nullptr, nullptr);
  TRezIderFormImpl* f = Skin(child);
  EXPECT_TRUE(f->FFullSkin);
  EXPECT_TRUE(PassedOn(child, WM_NCPAINT, 1));
  EXPECT_TRUE(PassedOn(child, WM_NCACTIVATE, TRUE));
  LRESULT r = 0;
  EXPECT_FALSE(PassedOn(child, WM_SKINQUERY, 0, 0, &r));
  EXPECT_EQ(r, 1);
}

// With wParam TRUE the skin computes the client itself. The window rectangle (10, 20, 210, 120)
// becomes (10 + kLeft, 20 + kTop, 210 - kRight, 120 - kBottom), the answer is WVR_VALIDRECTS, and
// rgrc[1] is made equal to the new client.
TEST_F(Proc, NcCalcSizePutsTheClientInsideTheSkinBorders) {
  HWND w = Window();
  Skin(w);
  NCCALCSIZE_PARAMS p{};
  // lppos must point at a real WINDOWPOS, because with wParam TRUE the message carries one.
  WINDOWPOS pos{w, nullptr, 10, 20, 200, 100, 0};
  p.rgrc[0] = {10, 20, 210, 120};
  p.rgrc[1] = p.rgrc[0];
  p.rgrc[2] = p.rgrc[0];
  p.lppos = &pos;
  EXPECT_EQ(SendMessageA(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p)), WVR_VALIDRECTS);
  EXPECT_EQ(p.rgrc[0].left, 10 + kLeft);
  EXPECT_EQ(p.rgrc[0].top, 20 + kTop);
  EXPECT_EQ(p.rgrc[0].right, 210 - kRight);
  EXPECT_EQ(p.rgrc[0].bottom, 120 - kBottom);
  EXPECT_TRUE(EqualRect(&p.rgrc[1], &p.rgrc[0]));
}

// With wParam FALSE the message goes on. The rectangle must end exactly as the system's default
// procedure leaves the same input.
TEST_F(Proc, NcCalcSizeWithoutValidRectsAnswersZeroAndKeepsTheDefaultRectangle) {
  HWND w = Window();
  Skin(w);
  RECT r{10, 20, 210, 120};
  // Starts non-zero, so an answer of 0 is known to have been written.
  LRESULT result = 1;
  EXPECT_TRUE(PassedOn(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r), &result));
  EXPECT_EQ(result, 0);
  RECT expected{10, 20, 210, 120};
  DefWindowProcA(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&expected));
  EXPECT_TRUE(EqualRect(&r, &expected));
}

// WS_POPUP with WS_CAPTION and a one-item menu bar gives a caption strip, the menu bar under it
// and the client below. Probe rows are measured down from the window's top edge.
TEST_F(Proc, HitTestMakesTheCaptionStripDraggableBelowItsTopRowsAndTheMenuBarAMenu) {
  HWND w = Window("Hit", WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "&Item");
  SetMenu(w, bar);
  TRezIderFormImpl* f = Skin(w);
  // The probe at kTop + 2 lies inside the bar only if the bar is taller than two pixels.
  ASSERT_GT(f->FMenuBarHeight, 2);
  // Whatever the window's own procedure answered stays; only "nowhere" is replaced.
  const LRESULT top = DefWindowProcA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, 1));
  // At row 1 the default procedure finds something other than nowhere, so the skin must hand that
  // answer back unchanged.
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, 1)), top);
  // At these rows the default procedure finds nothing; the checks that follow show what the skin
  // puts in its place.
  for (int y : {4, kTop, kTop + 2})
    ASSERT_EQ(DefWindowProcA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, y)), HTNOWHERE);
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, 4)), HTCAPTION);
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, kTop)), HTCAPTION);
  // Two pixels below the skin's top border falls inside the menu bar, so the answer is HTMENU
  // rather than HTCAPTION.
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, kTop + 2)), HTMENU);
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, ScreenAt(w, 100, 80)), HTCLIENT);
}

// Activation changes are answered TRUE by the skin without reaching the window. FActive follows
// wParam, and the hover timer runs only while FActive is 1.
TEST_F(Proc, NcActivateIsAnsweredAndPaintedByTheSkinAlone) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  LRESULT r = 0;
  EXPECT_FALSE(PassedOn(w, WM_NCACTIVATE, FALSE, 0, &r));
  EXPECT_EQ(r, TRUE);
  EXPECT_EQ(f->FActive, 0);
  EXPECT_FALSE(f->FTimer->Enabled());
  EXPECT_FALSE(PassedOn(w, WM_NCACTIVATE, TRUE, 0, &r));
  EXPECT_EQ(f->FActive, 1);
  EXPECT_TRUE(f->FTimer->Enabled());
  // WM_ACTIVATE is noted and still passed on.
  EXPECT_TRUE(PassedOn(w, WM_ACTIVATE, WA_INACTIVE));
  // FActive drops to 0 on WA_INACTIVE even though the message itself goes on to the window.
  EXPECT_EQ(f->FActive, 0);
}

// FActive is set directly rather than through activation, so only the mouse handling is exercised:
// at 0 the move is swallowed, at 1 it goes on.
TEST_F(Proc, MouseMovesOverAnInactiveWindowAreSwallowed) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  f->FActive = 0;
  EXPECT_FALSE(PassedOn(w, WM_NCMOUSEMOVE, HTCAPTION, ScreenAt(w, 100, 4)));
  f->FActive = 1;
  EXPECT_TRUE(PassedOn(w, WM_NCMOUSEMOVE, HTCAPTION, ScreenAt(w, 100, 4)));
}

// A caption double-click is not passed on; the skin sets FShowState at once. The zoom shows only
// after Pump, together with a WM_SYSCOMMAND carrying SC_MAXIMIZE. A second double-click on the
// maximised window sets ssNormal and restores it.
TEST_F(Proc, ADoubleClickMaximisesANormalWindowAndRestoresAMaximisedOne) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  EXPECT_FALSE(PassedOn(w, WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenAt(w, 100, 4)));
  EXPECT_EQ(f->FShowState, ssMaximized);
  // The zoom comes through the message queue, so IsZoomed is checked only after pumping.
  Pump();
  EXPECT_TRUE(IsZoomed(w));
  const TSeen* command = LastSeen(w, WM_SYSCOMMAND);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->WParam, WPARAM(SC_MAXIMIZE));
  SendMessageA(w, WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenAt(w, 100, 4));
  EXPECT_EQ(f->FShowState, ssNormal);
  Pump();
  EXPECT_FALSE(IsZoomed(w));
}

// Without WS_MAXIMIZEBOX the double-click leaves FShowState at ssNormal and brings no system
// command, even after the queue is pumped.
TEST_F(Proc, ADoubleClickOnAWindowWithoutMaximiseBoxDoesNothing) {
  HWND w = Window("Fixed", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  TRezIderFormImpl* f = Skin(w);
  // Cleared so that Reached sees only what the double-click caused.
  Seen().clear();
  SendMessageA(w, WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenAt(w, 100, 4));
  Pump();
  EXPECT_EQ(f->FShowState, ssNormal);
  EXPECT_FALSE(Reached(w, WM_SYSCOMMAND));
}

// For a maximised active window the skin passes the caption press on with wParam rewritten to
// HTMENU, so the default procedure does not begin a drag. Once the show state is normal, HTCAPTION
// goes through unchanged.
TEST_F(Proc, PressingTheCaptionOfAMaximisedActiveWindowDoesNotStartAMove) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  f->FShowState = ssMaximized;
  f->FActive = 1;
  ASSERT_TRUE(PassedOn(w, WM_NCLBUTTONDOWN, HTCAPTION, ScreenAt(w, 100, 4)));
  EXPECT_EQ(LastSeen(w, WM_NCLBUTTONDOWN)->WParam, WPARAM(HTMENU));
  f->FShowState = ssNormal;
  ASSERT_TRUE(PassedOn(w, WM_NCLBUTTONDOWN, HTCAPTION, ScreenAt(w, 100, 4)));
  EXPECT_EQ(LastSeen(w, WM_NCLBUTTONDOWN)->WParam, WPARAM(HTCAPTION));
}

// SC_KEYMENU with lParam 0 is the form that Alt alone or F10 takes; the skin swallows it and
// answers 1. With a space the command goes on, so the system's own Alt+Space handling runs.
TEST_F(Proc, AltAloneOrF10IsSwallowedAndAltSpaceIsPassedOn) {
  HWND w = Window();
  Skin(w);
  LRESULT r = 0;
  EXPECT_FALSE(PassedOn(w, WM_SYSCOMMAND, SC_KEYMENU, 0, &r));
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(PassedOn(w, WM_SYSCOMMAND, SC_KEYMENU, ' '));
  // Without a menu bar no other key finds an item.
  EXPECT_TRUE(PassedOn(w, WM_SYSCOMMAND, SC_KEYMENU, 'f'));
}

// The skinned window's show state as its own procedure finds it when a system command arrives.
TRezIderFormImpl* Watched = nullptr;
// -1 marks that no system command has reached the watch procedure.
int ShowStateSeen = -1;
// Installed as the window's own procedure before the takeover, so the skin calls it as the old
// procedure. It samples FShowState at the moment the command arrives, then records the message as
// usual.
LRESULT CALLBACK ShowStateWatchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SYSCOMMAND && Watched) ShowStateSeen = Watched->FShowState;
  return RecordingProc(h, m, w, l);
}

// For each command, the state seen inside the window's own procedure already equals the target.
// This shows the skin updates FShowState before passing the command on; the system then really
// zooms, minimises or restores the window.
TEST_F(Proc, SystemCommandsSetTheShowStateFirst) {
  HWND w = Window();
  // Must come before Skin, so the skin keeps this procedure as the one it passes messages to.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ShowStateWatchProc));
  Watched = Skin(w);
  // Restore follows both maximise and minimise, so the return to ssNormal is checked from either
  // state.
  for (auto [command, state] : {std::pair{SC_MAXIMIZE, ssMaximized}, std::pair{SC_RESTORE, ssNormal},
                                std::pair{SC_MINIMIZE, ssMinimized}, std::pair{SC_RESTORE, ssNormal}}) {
    ShowStateSeen = -1;
    SendMessageA(w, WM_SYSCOMMAND, command, 0);
    EXPECT_EQ(ShowStateSeen, int(state)) << command;
    EXPECT_EQ(int(Watched->FShowState), int(state)) << command;
    EXPECT_EQ(bool(IsZoomed(w)), state == ssMaximized) << command;
    EXPECT_EQ(bool(IsIconic(w)), state == ssMinimized) << command;
  }
  // Reset so the global no longer refers to a form that the fixture frees.
  Watched = nullptr;
}

// A WM_COMMAND whose id is SC_CLOSE is taken as a system menu choice: it is swallowed, and a
// WM_SYSCOMMAND with the same value is posted. Any other id, such as 1234, goes on.
TEST_F(Proc, SystemMenuChoicesReportedAsCommandsArePostedAsSystemCommands) {
  HWND w = Window();
  Skin(w);
  EXPECT_FALSE(PassedOn(w, WM_COMMAND, SC_CLOSE));
  MSG msg;
  // PM_REMOVE takes the posted close out of the queue, so a later pump does not close the window.
  ASSERT_TRUE(PeekMessageA(&msg, w, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(SC_CLOSE));
  EXPECT_TRUE(PassedOn(w, WM_COMMAND, 1234));
}

// Resizing to 250 by 150 rebuilds the region at that size. WM_SIZE with SIZE_MINIMIZED or
// SIZE_RESTORED moves FShowState to match.
TEST_F(Proc, SizeMessagesKeepTheShowStateAndRebuildTheRegion) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  SetWindowPos(w, nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(f->FRegionWidth, 250);
  EXPECT_EQ(f->FRegionHeight, 150);
  SendMessageA(w, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(f->FShowState, ssMinimized);
  SendMessageA(w, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(f->FShowState, ssNormal);
}

// A sizeable skinned window reports the system's maximised size as its largest tracking size.
TEST_F(Proc, ASizeableWindowMayGrowToTheMaximisedSize) {
  HWND w = Window();
  Skin(w);
  MINMAXINFO info{};
  SendMessageA(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, GetSystemMetrics(SM_CXMAXIMIZED));
  EXPECT_EQ(info.ptMaxTrackSize.y, GetSystemMetrics(SM_CYMAXIMIZED));
}

// The skin fills the background with the skin's ButtonFace and answers 1. For static controls it
// returns the skin's face brush and switches the context to a transparent text background.
TEST_F(Proc, ABareWindowsBackgroundAndStaticTextsTakeTheSkinFace) {
  HWND w = Window();
  Skin(w);
  TBitmap canvas(40, 40);
  // A 40 by 40 bitmap stands in for the window's context; the pixel at (5, 5) lies inside it.
  EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Canvas()->Handle()), 0), 1);
  EXPECT_EQ(PixelAt(canvas, 5, 5), NamedColour("ButtonFace"));
  HDC dc = canvas.Canvas()->Handle();
  // Made opaque first, so the transparent mode afterwards shows that the skin changed it.
  SetBkMode(dc, OPAQUE);
  EXPECT_EQ(SendMessageA(w, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(FData->FFaceBrush));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

// Set by the test, so CloseMenu can reach the form's system menu.
TRezIderFormImpl* MenuOf = nullptr;
// Stays null unless CloseMenu finds a menu window on the thread.
HMENU MenuSeen = nullptr;
// Notes the system menu that is up, and closes it.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // Killed at once, so the timer fires a single time inside the menu's modal loop.
  KillTimer(nullptr, id);
  MenuSeen = ThreadMenuWindow() ? MenuOf->FSysMenu->Handle() : nullptr;
  EndMenu();
}

// A first right-click on the caption opens the system menu modally until CloseMenu ends it. A
// second right-click within the double-click time closes the window. A right-click on the border
// goes on.
TEST_F(Proc, TheSystemMenuOpensOnARightClickAndASecondQuickOneClosesTheWindow) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  MenuOf = f;
  MenuSeen = nullptr;
  // The menu blocks inside the send, so a thread timer set beforehand is what ends it after 100
  // ms.
  SetTimer(nullptr, 0, 100, CloseMenu);
  // Moves the previous menu opening 1000 ms beyond the double-click time, so this click is not
  // taken as the second of a quick pair.
  f->FLastSysMenuTick = GetTickCount() - f->FDoubleClickTime - 1000;
  EXPECT_FALSE(PassedOn(w, WM_NCRBUTTONDOWN, HTCAPTION, ScreenAt(w, 100, 4)));
  EXPECT_NE(MenuSeen, nullptr);
  // The restore item is off for a normal window.
  EXPECT_FALSE(f->FSysMenu->Items()->Items(0)->Enabled());
  EXPECT_TRUE(f->FSysMenu->Items()->Items(1)->Enabled());
  Seen().clear();
  // Sent right after the first menu closed, well within FDoubleClickTime, so it counts as the
  // quick second click.
  SendMessageA(w, WM_NCRBUTTONDOWN, HTCAPTION, ScreenAt(w, 100, 4));
  EXPECT_FALSE(f->FTimer->Enabled());  // before a message turn could bring the activation back
  // WM_CLOSE arrives only once the queue is pumped.
  Pump();
  EXPECT_TRUE(Reached(w, WM_CLOSE));
  // Elsewhere than on the caption the right button goes on.
  EXPECT_TRUE(PassedOn(w, WM_NCRBUTTONDOWN, HTBORDER, ScreenAt(w, 1, 50)));
}

// With the pointer moved off the window, a direct HoverTimer call drops the hovered caption
// button: FCurrentObject becomes null and the button is back at nsNormal.
TEST_F(Proc, TheHoverTimerLetsGoOfAButtonThePointerHasLeft) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  // The frame is painted first; the loop then looks for a visible button whose action is 0.
  SendMessageA(w, WM_NCPAINT, 1, 0);
  TWinSysButton* close = nullptr;
  for (auto& b : f->FSysButtons)
    if (b->FVisible && b->FButtonData->Action == 0) close = b.get();
  ASSERT_NE(close, nullptr);
  close->Hover();
  EXPECT_EQ(f->FCurrentObject, close);
  RECT r{};
  GetWindowRect(w, &r);
  // 50 pixels past the bottom-right corner is outside the window, whatever its size.
  SetCursorPos(r.right + 50, r.bottom + 50);
  // Called directly instead of waiting for the 250 ms timer.
  f->HoverTimer(nullptr);
  EXPECT_EQ(f->FCurrentObject, nullptr);
  EXPECT_EQ(close->FState, nsNormal);
}

}  // namespace

namespace {

// SetEnumPropByName finds a property by name and assigns the named enumeration value, with
// booleans taking "True" or "False". A property of another type, an unknown value or property, or
// a null component leaves everything as it was.
TEST(SetEnumPropByName, SetsEnumeratedAndBooleanPropertiesByTheirNames) {
  RegisterToolkitClasses();
  TPanel panel(nullptr);
  panel.SetCaption("Kept");
  SetEnumPropByName(&panel, "BevelOuter", "bvLowered");
  EXPECT_EQ(panel.BevelOuter(), bvLowered);
  SetEnumPropByName(&panel, "ShowHint", "True");
  // Boolean properties take their value by name too.
  EXPECT_TRUE(panel.ShowHint);
  // A property of another type, an unknown name or value, and no component change nothing.
  SetEnumPropByName(&panel, "Caption", "bvRaised");
  EXPECT_EQ(panel.Caption(), "Kept");
  SetEnumPropByName(&panel, "BevelOuter", "bvNoSuchBevel");
  EXPECT_EQ(panel.BevelOuter(), bvLowered);
  SetEnumPropByName(&panel, "NoSuchProperty", "True");
  // With no component nothing happens, and ShowHint stays true.
  SetEnumPropByName(nullptr, "ShowHint", "False");
  EXPECT_TRUE(panel.ShowHint);
}

}  // namespace

namespace {

// Fixture for menu measuring and drawing. FSub is the File sub-menu, kept so tests can reach its
// items directly.
class Menus : public FormTest {
 protected:
  // A window with a menu bar of one sub-menu: "&Open" (101), a separator, and a nested menu.
  HWND WithMenu() {
    HWND w = Window("Menus");
    FSub = CreatePopupMenu();
    AppendMenuA(FSub, MF_STRING, 101, "&Open");
    AppendMenuA(FSub, MF_SEPARATOR, 0, nullptr);
    HMENU nested = CreatePopupMenu();
    AppendMenuA(nested, MF_STRING, 102, "Deeper");
    // The nested menu sits at position 2, after Open and the separator.
    AppendMenuA(FSub, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "More");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(FSub), "&File");
    SetMenu(w, bar);
    return w;
  }
  // Reads an item's type by position and tells whether MFT_OWNERDRAW is set.
  static bool OwnerDrawn(HMENU m, int pos) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(m, UINT(pos), TRUE, &info);
    return info.fType & MFT_OWNERDRAW;
  }
  // Set by WithMenu; null until it runs.
  HMENU FSub = nullptr;
};

// MakeMenuOwnerDraw also walks into nested sub-menus: all three items of File and the one item of
// More end owner-drawn.
TEST_F(Menus, MakingAMenuOwnerDrawnReachesItsNestedMenus) {
  HWND w = WithMenu();
  TRezIderFormImpl* f = Skin(w);
  f->MakeMenuOwnerDraw(FSub);
  for (int i = 0; i < GetMenuItemCount(FSub); ++i) EXPECT_TRUE(OwnerDrawn(FSub, i)) << i;
  HMENU nested = GetSubMenu(FSub, 2);
  ASSERT_TRUE(nested);
  EXPECT_TRUE(OwnerDrawn(nested, 0));
}

// The skin answers WM_MEASUREITEM for menu items itself. Width is the text extent in the system's
// menu font plus 26 plus the skin element's LeftWidth, and height is 19. A separator (id 0) is 8
// high.
TEST_F(Menus, MenuItemsAreMeasuredByTheirTextInTheMenuFont) {
  HWND w = WithMenu();
  TRezIderFormImpl* f = Skin(w);
  ASSERT_TRUE(f->FMenuHandle);
  // Measuring looks the item up by id in FTrackedMenu, so that is set to the File sub-menu, where
  // id 101 lives.
  f->FTrackedMenu = FSub;
  // The 15 in itemHeight is overwritten by the skin; the checks read the skin's value.
  MEASUREITEMSTRUCT item{ODT_MENU, 0, 101, 0, 15, 0};
  Seen().clear();
  EXPECT_EQ(SendMessageA(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
  EXPECT_FALSE(Reached(w, WM_MEASUREITEM));
  // The expected width is built the same way: the menu font is selected into the window's context,
  // and all five characters of "&Open", ampersand included, are measured.
  HFONT font = CreateNonClientFont(&NONCLIENTMETRICSA::lfMenuFont);
  HDC dc = GetWindowDC(w);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "&Open", 5, &extent);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  DeleteObject(font);
  EXPECT_EQ(int(item.itemWidth), extent.cx + 26 + FData->MenuItem->LeftWidth);
  EXPECT_EQ(item.itemHeight, 19u);
  // A separator has no text: 8 pixels high.
  MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 0, 15, 0};
  SendMessageA(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator));
  EXPECT_EQ(separator.itemHeight, 8u);
  // Items of controls go on.
  MEASUREITEMSTRUCT list{ODT_LISTBOX, 1, 0, 0, 15, 0};
  Seen().clear();
  // wParam 1 and ODT_LISTBOX mark a control's item, which the skin leaves to the window's own
  // procedure.
  SendMessageA(w, WM_MEASUREITEM, 1, reinterpret_cast<LPARAM>(&list));
  EXPECT_TRUE(Reached(w, WM_MEASUREITEM));
}

// Item 103 has 120 characters and item 104 an empty string. After MakeMenuOwnerDraw the long item
// is still measured by its whole text, and the empty one gets the ordinary height of 19, not the
// separator's 8.
TEST_F(Menus, ItemsMadeOwnerDrawnAreMeasuredByAllTheirTextAndOnlySeparatorsAsSeparators) {
  HWND w = WithMenu();
  const std::string longText(120, 'x');
  AppendMenuA(FSub, MF_STRING, 103, longText.c_str());
  AppendMenuA(FSub, MF_STRING, 104, "");
  // The items are appended before the takeover, so they are part of the menu the skin sees.
  TRezIderFormImpl* f = Skin(w);
  f->MakeMenuOwnerDraw(FSub);
  f->FTrackedMenu = FSub;
  auto measure = [&](UINT id) {
    MEASUREITEMSTRUCT item{ODT_MENU, 0, id, 0, 15, 0};
    SendMessageA(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item;
  };
  HFONT font = CreateNonClientFont(&NONCLIENTMETRICSA::lfMenuFont);
  HDC dc = GetWindowDC(w);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, longText.c_str(), int(longText.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  DeleteObject(font);
  EXPECT_EQ(int(measure(103).itemWidth), extent.cx + 26 + FData->MenuItem->LeftWidth);
  EXPECT_EQ(measure(104).itemHeight, 19u);
  EXPECT_EQ(measure(101).itemHeight, 19u);
  // Giving the items back restores their full original text.
  f->RestoreOwnerDrawnItems();
  EXPECT_EQ(MenuItemText(FSub, 103, false), longText);
}

// Without a menu the skin has nothing to look the id up in, so the message goes on.
TEST_F(Menus, AWindowWithoutAMenuPassesMenuMeasuringOn) {
  HWND w = Window();
  Skin(w);
  MEASUREITEMSTRUCT item{ODT_MENU, 0, 101, 0, 15, 0};
  Seen().clear();
  SendMessageA(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_TRUE(Reached(w, WM_MEASUREITEM));
}

}  // namespace

namespace {

// A menu item known by its menu handle is drawn by the skin, which answers TRUE without reaching
// the window. The pixel near the right edge takes the MenuItem element's normal colour, and after
// ODS_SELECTED its selected colour.
TEST_F(Menus, MenuItemsKnownByHandleAreDrawnFromTheSkin) {
  HWND w = WithMenu();
  Skin(w);
  TBitmap target(60, 20);
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_MENU;
  d.itemID = 101;
  // For ODT_MENU the hwndItem field carries the menu handle.
  d.hwndItem = reinterpret_cast<HWND>(FSub);
  d.hDC = target.Canvas()->Handle();
  d.rcItem = {0, 0, 60, 20};
  Seen().clear();
  EXPECT_EQ(SendMessageA(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d)), TRUE);
  EXPECT_FALSE(Reached(w, WM_DRAWITEM));
  EXPECT_EQ(PixelAt(target, 56, 10), Colour(testskin::tpMenuItem, 1));
  d.itemState = ODS_SELECTED;
  SendMessageA(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  EXPECT_EQ(PixelAt(target, 56, 10), Colour(testskin::tpMenuItem, 4));
  // Items of controls go on.
  d.CtlType = ODT_BUTTON;
  Seen().clear();
  SendMessageA(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  EXPECT_TRUE(Reached(w, WM_DRAWITEM));
}

// The shown system menu's first item as the skin drew it, read from the context it was drawn
// into: whether it was selected and its colour near the right.
struct {
  bool Drawn = false, Selected = false;
  RECT R{};
  // CLR_INVALID until the wrapper reads a pixel.
  COLORREF Pixel = CLR_INVALID;
} FirstItem;
// Counts ticks of 50 ms; 100 of them make the five-second limit.
int MenuTicks = 0;
// Closes the menu once its first item has been drawn, or after five seconds.
void CALLBACK CloseMenuOnceDrawn(HWND, UINT, UINT_PTR id, DWORD) {
  // Keeps the menu open until the first item is drawn or 100 ticks have passed.
  if (!FirstItem.Drawn && ++MenuTicks < 100) return;
  KillTimer(nullptr, id);
  EndMenu();
}

// The system menu's first item is drawn by the skin's OnDrawItem, wrapped here to record its
// rectangle, selection and a pixel 4 in from the right on the middle row. The width must exceed
// 35, and the pixel must match the MenuItem element's normal colour.
TEST_F(Menus, TheSkinnedSystemMenuIsOwnerDrawnFromTheSkin) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  // The frame is activated first, so the menu opens from an active skinned window.
  SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
  TMenuItem* first = f->FSysMenu->Items()->Items(0);
  // The lambda keeps a copy of the skin's handler and calls it before recording, so the drawing
  // itself is unchanged.
  first->OnDrawItem = [skin = first->OnDrawItem](TObject* Sender, TCanvas* Canvas, const RECT& R,
                                                 bool Selected) {
    skin(Sender, Canvas, R, Selected);
    FirstItem = {true, Selected, R, GetPixel(Canvas->Handle(), R.right - 4, (R.top + R.bottom) / 2)};
  };
  FirstItem = {};
  MenuTicks = 0;
  SetCursorPos(900, 900);  // away from the menu, which opens at (100, 100)
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenuOnceDrawn);
  // As before, this opening must not count as the second of a quick pair.
  f->FLastSysMenuTick = GetTickCount() - f->FDoubleClickTime - 1000;
  // Returns only after CloseMenuOnceDrawn has ended the menu.
  f->ShowSysMenu({100, 100});
  // Kills the timer in case the menu ended before the timer killed itself.
  KillTimer(nullptr, timer);
  ASSERT_TRUE(FirstItem.Drawn);
  // Measured by the item's own measure plus the skin's room, and drawn with the MenuItem element.
  EXPECT_GT(FirstItem.R.right - FirstItem.R.left, 35);
  EXPECT_GT(FirstItem.R.bottom - FirstItem.R.top, 0);
  EXPECT_FALSE(FirstItem.Selected);
  EXPECT_EQ(FirstItem.Pixel, Colour(testskin::tpMenuItem, 1));
}

}  // namespace

namespace {

// Fifty rounds of drawing and measuring the same item must leave the process's GDI object count
// unchanged.
TEST_F(Menus, MeasuringAndDrawingMenuItemsLeaveNoGdiObjectBehind) {
  HWND w = WithMenu();
  TRezIderFormImpl* f = Skin(w);
  f->FTrackedMenu = FSub;
  TBitmap target(60, 20);
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_MENU;
  d.itemID = 101;
  d.hwndItem = reinterpret_cast<HWND>(FSub);
  d.hDC = target.Canvas()->Handle();
  d.rcItem = {0, 0, 60, 20};
  MEASUREITEMSTRUCT m{ODT_MENU, 0, 101, 0, 15, 0};
  auto once = [&] {
    SendMessageA(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    // The skin overwrites the height, so each round starts from the same value.
    m.itemHeight = 15;
    SendMessageA(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
  };
  // One warm-up round outside the count, so objects made once on first use are not counted.
  once();
  const int before = GdiObjectCount();
  for (int i = 0; i < 50; ++i) once();
  EXPECT_EQ(GdiObjectCount(), before);
}

}  // namespace

namespace {

// The window that DestroyUnderMenu destroys while the system menu is up.
HWND GoingWindow = nullptr;
// Runs inside the menu's modal loop: destroys the skinned window under the open menu, then ends
// the menu.
void CALLBACK DestroyUnderMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  DestroyWindow(GoingWindow);
  EndMenu();
}

// The window is destroyed while ShowSysMenu is still inside the menu's loop. Afterwards the form
// is in fsGone and its system menu has been freed.
TEST_F(Proc, AWindowThatGoesWhileItsSystemMenuIsUpLetsTheMenuEnd) {
  HWND w = Window();
  TRezIderFormImpl* f = Skin(w);
  GoingWindow = w;
  // 200 ms gives the menu time to open before the window goes.
  SetTimer(nullptr, 0, 200, DestroyUnderMenu);
  f->FLastSysMenuTick = GetTickCount() - f->FDoubleClickTime - 1000;
  f->ShowSysMenu({100, 100});
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(f->FState, fsGone);
  EXPECT_FALSE(f->FSysMenu);
}

}  // namespace

namespace {

// A real MDI frame: its own procedure is the system's frame procedure over its MDI client.
HWND FrameClient = nullptr;
// FrameClient is set by Frame once the MDI client exists, so frame messages sent before that get a
// null client.
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefFrameProcA(h, FrameClient, m, w, l);
}
constexpr const char* kFrameClass = "RezIderFormTestMdiFrame";
constexpr const char* kChildClass = "RezIderFormTestMdiChild";

// Fixture with a real manager, so the frame and its MDI children are skinned the way the manager
// does it. RezIderFormMaker and the failure settings are put back in TearDown.
class Mdi : public FormTest {
 protected:
  // The frame class uses FrameProc, and the child class uses the system's MDI child procedure.
  void SetUp() override {
    FormTest::SetUp();
    WNDCLASSA wc{};
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefMDIChildProcA;
    wc.lpszClassName = kChildClass;
    RegisterClassA(&wc);
    // Each test must start without a manager, so one left by an earlier test fails here.
    ASSERT_EQ(SkinManager, nullptr);
    SkinManagerLink(true);
    SkinManager->AddSkinData(FData.get());
    SkinManager->Enabled = true;
    // Saved because a test replaces the maker with TFailingForm::Make.
    FMaker = RezIderFormMaker;
  }
  void TearDown() override {
    RezIderFormMaker = FMaker;
    TFailingForm::At = faNowhere;
    TFailingForm::Only = nullptr;
    // Deleted and the global cleared, so the next test's SetUp assertion holds.
    delete SkinManager;
    SkinManager = nullptr;
    FormTest::TearDown();
  }
  TRezIderFormMaker FMaker = nullptr;
  // A frame with a menu bar and an MDI client, skinned by the manager.
  TRezIderFormImpl* Frame(HWND& frame) {
    frame =
        Window("Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 400, 300, nullptr, kFrameClass);
    FWindowMenu = CreatePopupMenu();
    AppendMenuA(FWindowMenu, MF_STRING, 50, "&Tile");
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(FWindowMenu), "&Window");
    SetMenu(frame, menu);
    // The MDI client adds child entries to this window menu, and child ids start at 1000.
    CLIENTCREATESTRUCT ccs{FWindowMenu, 1000};
    FrameClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 380,
                                  240, frame, nullptr, nullptr, &ccs);
    EXPECT_TRUE(SkinManager->SkinWindow(frame));
    // Pumped so the work the skinning leaves in the queue is done before the form is looked up.
    Pump();
    return ObjectAs<TRezIderFormImpl>(SkinManager->FindForm(frame));
  }
  HWND MaximisedChild(const char* title) {
    // WS_MAXIMIZE makes each child start maximised, which is the case the frame's pending-child
    // handling is about.
    MDICREATESTRUCTA mcs{kChildClass, title, GetModuleHandleA(nullptr), 0, 0, 200, 150, WS_MAXIMIZE, 0};
    return HWND(SendMessageA(FrameClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  HMENU FWindowMenu = nullptr;
};

TEST_F(Mdi, TheClientProcedureFollowsChildrenMenusAndArrangementsUnderAMaximisedChild) {
  HWND frame;
  TRezIderFormImpl* f = Frame(frame);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->FMdiKind, mkFrame);
  ASSERT_NE(f->FMenuBar, nullptr);
  // Kept so the test can check that the menu's updates return to exactly this value once no
  // skinned child remains.
  const bool menuUpdate = FData->MenuUpdate;

  // A new child holds the menu's updates back until the client refreshed the frame menu for it;
  // then it is skinned and the frame repaints its frame.
  HWND child = MaximisedChild("First");
  ASSERT_TRUE(child);
  EXPECT_FALSE(FData->MenuUpdate);
  EXPECT_EQ(f->FPendingMdiChild, child);
  EXPECT_TRUE(f->IsMdiChildMaximized());
  EXPECT_EQ(SkinManager->FindForm(child), nullptr);
  MSG m;
  // Drains any WM_SKINFRAME already queued, so the peek after the refresh shows one posted by the
  // refresh.
  while (PeekMessageA(&m, frame, WM_SKINFRAME, WM_SKINFRAME, PM_REMOVE)) {
  }
  SendMessageA(FrameClient, WM_MDIREFRESHMENU, 0, 0);
  EXPECT_EQ(f->FPendingMdiChild, nullptr);
  EXPECT_NE(SkinManager->FindForm(child), nullptr);
  EXPECT_FALSE(SkinManager->Forced());
  EXPECT_TRUE(PeekMessageA(&m, frame, WM_SKINFRAME, WM_SKINFRAME, PM_REMOVE));

  // Another frame menu: the skinned bar shows it, the frame none of its own.
  HMENU other = CreateMenu();
  AppendMenuA(other, MF_STRING, 60, "&Other");
  SendMessageA(FrameClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(f->FMenuBar->FMenuHandle, other);
  EXPECT_EQ(GetMenu(frame), nullptr);

  // Tiling and cascading end the maximised state the manager keeps.
  for (UINT arrange : {UINT(WM_MDICASCADE), UINT(WM_MDITILE)}) {
    // Set true before each arrangement, so its being false afterwards shows that the arrangement
    // cleared it.
    SkinManager->SetMdiMax(true);
    SendMessageA(FrameClient, arrange, 0, 0);
    EXPECT_FALSE(SkinManager->MdiMax()) << arrange;
  }

  // A child destroyed: the maximised state follows the active child left (restored here); while a
  // skinned child is left the menu's updates stay held back, and with none they come back.
  HWND second = MaximisedChild("Second");
  ASSERT_TRUE(second);
  SendMessageA(FrameClient, WM_MDIREFRESHMENU, 0, 0);
  ASSERT_NE(SkinManager->FindForm(second), nullptr);
  // Restored so that the active child left after the destroy is not maximised.
  SendMessageA(FrameClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(second), 0);
  ASSERT_FALSE(f->IsMdiChildMaximized());
  // Set true so that the destroy must be what clears it.
  SkinManager->SetMdiMax(true);
  SendMessageA(FrameClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(SkinManager->MdiMax());
  EXPECT_FALSE(FData->MenuUpdate);
  SendMessageA(FrameClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second), 0);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(FData->MenuUpdate, menuUpdate);
  EXPECT_EQ(GetMenu(frame), nullptr);
  // The frame no longer holds this menu, so the test frees it itself.
  DestroyMenu(other);
}

// Skinning of the new child fails at the skin-parts step. The failure is reported once, and the
// child is no longer pending, not skinned and answers the query with 0. The frame still gets its
// repaint message.
TEST_F(Mdi, ANewChildWhoseTakeoverFailsIsNoLongerPendingAndTheFrameStillRepaints) {
  HWND frame;
  TRezIderFormImpl* f = Frame(frame);
  ASSERT_NE(f, nullptr);
  // From here on each new form object is a TFailingForm; this is set before the child is created.
  RezIderFormMaker = TFailingForm::Make;
  HWND child = MaximisedChild("Failing");
  ASSERT_EQ(f->FPendingMdiChild, child);
  // Only this child fails, so the frame keeps working.
  TFailingForm::Only = child;
  TFailingForm::At = faSkinParts;
  MSG m;
  while (PeekMessageA(&m, frame, WM_SKINFRAME, WM_SKINFRAME, PM_REMOVE)) {
  }
  TReportCount reports;
  SendMessageA(FrameClient, WM_MDIREFRESHMENU, 0, 0);
  EXPECT_EQ(reports.Count, 1);
  EXPECT_EQ(f->FPendingMdiChild, nullptr);
  EXPECT_TRUE(PeekMessageA(&m, frame, WM_SKINFRAME, WM_SKINFRAME, PM_REMOVE));
  EXPECT_EQ(SkinManager->FindForm(child), nullptr);
  EXPECT_EQ(SendMessageA(child, WM_SKINQUERY, 0, 0), 0);
  EXPECT_FALSE(SkinManager->Forced());
}

}  // namespace
