// Caption buttons: visibility rules, hover, press and release under the pointer, their actions,
// and the skinned system menu's items.
#include "RezIderFormTesting.h"

using namespace formtest;
using namespace testskin;

namespace {

// Each test makes a window with Painted and then works on its skinned form through FForm, which
// stays null until Painted runs.
class Buttons : public FormTest {
 protected:
  // Skin already delivers the first activation. The extra WM_NCACTIVATE TRUE leaves the frame
  // active, which the hover, pixel and visibility checks below take as their starting state.
  HWND Painted(DWORD Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    HWND w = Window("Buttons", Style);
    FForm = Skin(w);
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    return w;
  }
  // Only visible buttons count, and the first one that matches wins. A hidden button, such as the
  // help button found at 413, has to be looked up in FSysButtons directly.
  TWinSysButton* Button(int Action) {
    for (auto& b : FForm->FSysButtons)
      if (b->FVisible && b->FButtonData->Action == Action) return b.get();
    return nullptr;
  }
  // The screen point at the middle of a button, below its marked top row.
  LPARAM At(HWND w, TWinSysButton* b) { return ScreenAt(w, (b->FRect.left + b->FRect.right) / 2, 2); }
  // Only posted messages sit in the queue, so something sent straight to the window is never found
  // here. The message found is removed, so a second call looks for a later one.
  bool Posted(HWND w, UINT msg, WPARAM* wp = nullptr) {
    MSG m;
    if (!PeekMessageA(&m, w, msg, msg, PM_REMOVE)) return false;
    if (wp) *wp = m.wParam;
    return true;
  }
  // Visibility of the first definition with codes (first, second) for an action.
  bool VisibleWith(int Visibility, int Visibility1, int Action = 4) {
    // The definition is rewritten in place. Every call changes the skin data the form holds, so
    // each check sees only the codes written by its own call.
    TDataSkinSysButton& d = *FForm->FSysButtons[0]->FButtonData;
    d.Visibility = Visibility;
    d.Visibility1 = Visibility1;
    d.Action = Action;
    return FForm->SysButtonVisible(0);
  }
  TRezIderFormImpl* FForm = nullptr;
};

// The window starts normal and active. Code 2 passes while not maximised, and code 1 fails until
// FShowState says maximised at 337. Code 4 fails while active and passes once FActive is 0. Pairs
// 200/2000 pass, while 199, 2001, -1 and 50 fail.
TEST_F(Buttons, VisibilityCodesFollowTheWindowsStateAndBoxes) {
  Painted();
  EXPECT_TRUE(VisibleWith(0, 0));
  EXPECT_TRUE(VisibleWith(2, 2));  // not maximised
  EXPECT_FALSE(VisibleWith(1, 1));
  EXPECT_TRUE(VisibleWith(3, 3));  // active
  EXPECT_FALSE(VisibleWith(4, 0));
  EXPECT_FALSE(VisibleWith(5, 0));
  EXPECT_TRUE(VisibleWith(6, 6));
  EXPECT_FALSE(VisibleWith(7, 0));
  EXPECT_TRUE(VisibleWith(8, 8));
  EXPECT_FALSE(VisibleWith(9, 0));
  EXPECT_TRUE(VisibleWith(200, 2000));
  EXPECT_FALSE(VisibleWith(199, 0));
  EXPECT_FALSE(VisibleWith(0, 2001));
  EXPECT_FALSE(VisibleWith(-1, 0));
  EXPECT_FALSE(VisibleWith(50, 0));
  // Visibility1 100 repeats the first test; code 100 needs a maximised MDI child.
  EXPECT_TRUE(VisibleWith(2, 100));
  EXPECT_FALSE(VisibleWith(1, 100));
  EXPECT_FALSE(VisibleWith(100, 0));
  // This changes only the form's recorded state, not the real window, and SysButtonVisible reads
  // that recorded state.
  FForm->FShowState = ssMaximized;
  EXPECT_TRUE(VisibleWith(1, 1));
  FForm->FActive = 0;
  EXPECT_TRUE(VisibleWith(4, 4));
}

// The window has a caption but no minimise or maximise box, so actions 1 and 2 stay hidden while 7
// still shows. Close (action 0) shows only with cfSysMenu, and hides again on a modal border.
TEST_F(Buttons, BoxButtonsHideWithoutTheirBoxAndCloseWithoutASystemMenuOrOnAModalFrame) {
  Painted(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  FForm->FCaptionFlags = 0;
  EXPECT_FALSE(VisibleWith(200, 200, 1));
  EXPECT_FALSE(VisibleWith(200, 200, 2));
  EXPECT_TRUE(VisibleWith(200, 200, 7));
  EXPECT_FALSE(VisibleWith(0, 0, 0));
  EXPECT_TRUE(VisibleWith(0, 0, 4));
  FForm->FCaptionFlags = cfSysMenu;
  EXPECT_TRUE(VisibleWith(0, 0, 0));
  FForm->FBorderKind = bkModal;
  EXPECT_FALSE(VisibleWith(0, 0, 0));
}

TEST_F(Buttons, ThePointerMakesAButtonHotPressedAndHotAgainAndTheScreenFollows) {
  HWND w = Painted();
  TWinSysButton* close = Button(0);
  ASSERT_NE(close, nullptr);
  const int x = (close->FRect.left + close->FRect.right) / 2;
  // Clearing here means Reached sees only what the pointer messages below pass on to the window's
  // own procedure.
  Seen().clear();
  SendMessageA(w, WM_NCMOUSEMOVE, HTCAPTION, At(w, close));
  EXPECT_FALSE(Reached(w, WM_NCMOUSEMOVE));
  EXPECT_EQ(FForm->FCurrentObject, close);
  EXPECT_EQ(close->FState, nsHot);
  // Row 2 of the button shows its frame colour: frame 3 while hot, and frame 2 while pressed at
  // 371.
  EXPECT_EQ(WindowPixel(w, x, 2), Colour(tpClose, 3));
  SendMessageA(w, WM_NCLBUTTONDOWN, HTCAPTION, At(w, close));
  EXPECT_FALSE(Reached(w, WM_NCLBUTTONDOWN));
  EXPECT_EQ(close->FState, nsPressed);
  EXPECT_EQ(WindowPixel(w, x, 2), Colour(tpClose, 2));
  SendMessageA(w, WM_NCLBUTTONUP, HTCAPTION, At(w, close));
  EXPECT_EQ(close->FState, nsHot);
  // The close action. The hover timer is read first: looking for the posted close takes in what other
  // programs sent meanwhile, such as an activation given back, which starts the timer again.
  EXPECT_FALSE(FForm->FTimer->Enabled());
  EXPECT_TRUE(Posted(w, WM_CLOSE));
}

TEST_F(Buttons, MovingFromOneButtonToAnotherReturnsTheFirstToNormal) {
  HWND w = Painted();
  TWinSysButton* close = Button(0);
  TWinSysButton* minimise = Button(2);
  ASSERT_TRUE(close && minimise);
  SendMessageA(w, WM_NCMOUSEMOVE, HTCAPTION, At(w, close));
  SendMessageA(w, WM_NCMOUSEMOVE, HTCAPTION, At(w, minimise));
  EXPECT_EQ(close->FState, nsNormal);
  EXPECT_EQ(minimise->FState, nsHot);
  EXPECT_EQ(FForm->FCurrentObject, minimise);
  // Off every button: the current one leaves and the message goes on.
  Seen().clear();
  // The point is the window's horizontal middle at row 3, taken as caption space that no button
  // covers.
  SendMessageA(w, WM_NCMOUSEMOVE, HTCAPTION, ScreenAt(w, WindowSize(w).cx / 2, 3));
  EXPECT_EQ(minimise->FState, nsNormal);
  EXPECT_EQ(FForm->FCurrentObject, nullptr);
  EXPECT_TRUE(Reached(w, WM_NCMOUSEMOVE));
}

// Hover and Press are called directly, with no messages, so only the form's own bookkeeping of the
// current object is tested.
TEST_F(Buttons, PressingMakesAButtonCurrentAfterTheOtherLeaves) {
  Painted();
  TWinSysButton* close = Button(0);
  TWinSysButton* minimise = Button(2);
  ASSERT_TRUE(close && minimise);
  close->Hover();
  minimise->Press();
  EXPECT_EQ(close->FState, nsNormal);
  EXPECT_EQ(minimise->FState, nsPressed);
  EXPECT_EQ(FForm->FCurrentObject, minimise);
  // Hovering the current object changes nothing.
  minimise->Hover();
  EXPECT_EQ(minimise->FState, nsPressed);
  // An invisible object leaves the current one alone.
  TWinSysButton* help = nullptr;
  // The last definition with action 4 is taken whether or not it is visible, so Leave is exercised
  // on an invisible object.
  for (auto& b : FForm->FSysButtons)
    if (b->FButtonData->Action == 4) help = b.get();
  ASSERT_NE(help, nullptr);
  help->Leave();
  EXPECT_EQ(FForm->FCurrentObject, minimise);
}

TEST_F(Buttons, ReleasingOverAButtonThatWasNotPressedDoesNothing) {
  HWND w = Painted();
  TWinSysButton* close = Button(0);
  ASSERT_NE(close, nullptr);
  SendMessageA(w, WM_NCLBUTTONUP, HTCAPTION, At(w, close));
  EXPECT_FALSE(Posted(w, WM_CLOSE));
}

// ToggleMaximize and ToggleMinimize set FShowState at once and post the matching system command.
// Posted takes each command out of the queue before it is dispatched, so the window never really
// changes state here.
TEST_F(Buttons, MaximiseMinimiseAndRestoreAreSystemCommandsPostedToTheWindow) {
  HWND w = Painted();
  WPARAM wp = 0;
  FForm->ToggleMaximize();
  EXPECT_EQ(FForm->FShowState, ssMaximized);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_MAXIMIZE));
  FForm->ToggleMaximize();
  EXPECT_EQ(FForm->FShowState, ssNormal);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_RESTORE));
  FForm->ToggleMinimize();
  EXPECT_EQ(FForm->FShowState, ssMinimized);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_MINIMIZE));
  // From minimised, maximise really maximises.
  FForm->ToggleMaximize();
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_MAXIMIZE));
}

TEST_F(Buttons, ClickingTheMaximiseButtonMaximisesTheWindowAndShowsRestore) {
  HWND w = Painted();
  TWinSysButton* maximise = Button(1);
  ASSERT_NE(maximise, nullptr);
  SendMessageA(w, WM_NCMOUSEMOVE, HTCAPTION, At(w, maximise));
  SendMessageA(w, WM_NCLBUTTONDOWN, HTCAPTION, At(w, maximise));
  SendMessageA(w, WM_NCLBUTTONUP, HTCAPTION, At(w, maximise));
  // Pumping dispatches the posted SC_MAXIMIZE to the window's own procedure, and DefWindowProc
  // then maximises the window.
  Pump();
  EXPECT_TRUE(IsZoomed(w));
  // Repainting the frame makes the form look again at which definitions are visible. The action 1
  // button found afterwards is the one with code 1, which needs a maximised window.
  SendMessageA(w, WM_NCPAINT, 1, 0);
  TWinSysButton* restore = Button(1);
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->FButtonData->Visibility1, 1);
}

TEST_F(Buttons, ActionsWithoutABuiltInMeaningPostTheSkinnedQueryWithTheirCode) {
  HWND w = Painted();
  TWinSysButton* b = FForm->FSysButtons[0].get();
  for (int action : {5, 13, 63}) {
    b->FButtonData->Action = action;
    // SysButtonAction is called with the button made current first, because it acts on that
    // current object.
    FForm->FCurrentObject = b;
    FForm->SysButtonAction(0, 0);
    WPARAM wp = 0;
    ASSERT_TRUE(Posted(w, WM_SKINQUERY, &wp)) << action;
    EXPECT_EQ(wp, WPARAM(action));
  }
}

TEST_F(Buttons, MdiCommandsWithoutAnMdiClientDoNothing) {
  HWND w = Painted();
  TWinSysButton* b = FForm->FSysButtons[0].get();
  Seen().clear();
  for (int action : {7, 8, 9}) {
    b->FButtonData->Action = action;
    FForm->FCurrentObject = b;
    FForm->SysButtonAction(0, 0);
  }
  EXPECT_FALSE(Posted(w, WM_SKINQUERY));
  // Meant for an MDI child: none reaches the window itself, sent or posted.
  Pump();
  EXPECT_FALSE(Reached(w, WM_SYSCOMMAND));
}

// CloseMenu writes this from inside the menu's loop, and the test reads it once the menu is
// closed.
POINT MenuAt{};
// Notes where this thread's system menu is, and closes it.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // With no window, SetTimer hands out a new id, which the callback receives. Killing it at once
  // makes the timer fire only once.
  KillTimer(nullptr, id);
  RECT r{};
  // If the menu window or its rectangle cannot be found, MenuAt stays at zero and both checks
  // fail.
  if (HWND menu = ThreadMenuWindow(); menu && GetWindowRect(menu, &r)) MenuAt = {r.left, r.top};
  EndMenu();
}

TEST_F(Buttons, TheIconButtonOpensTheSystemMenuBelowAndRightOfTheRelease) {
  Painted();
  TWinSysButton* icon = Button(3);
  ASSERT_NE(icon, nullptr);
  FForm->FCurrentObject = icon;
  // This puts the last system-menu opening more than the double-click time in the past, so the
  // release is not timed against a recent opening.
  FForm->FLastSysMenuTick = GetTickCount() - FForm->FDoubleClickTime - 1000;
  MenuAt = {};
  // The 100 ms timer fires inside the modal loop that SysButtonAction enters for the menu. A
  // release at (200, 150) should open the menu at (201, 151).
  SetTimer(nullptr, 0, 100, CloseMenu);
  FForm->SysButtonAction(200, 150);
  EXPECT_EQ(MenuAt.x, 201);
  EXPECT_EQ(MenuAt.y, 151);
}

TEST_F(Buttons, SystemMenuItemsActByTheirTag) {
  HWND w = Painted();
  WPARAM wp = 0;
  // Every item carrying the tag is clicked, and a tag that no item carries clicks nothing.
  auto click = [&](int tag) {
    TMenuItem* items = FForm->FSysMenu->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Tag == tag) items->Items(i)->Click();
  };
  click(1);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_MAXIMIZE));
  click(0);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_RESTORE));
  click(2);
  ASSERT_TRUE(Posted(w, WM_SYSCOMMAND, &wp));
  EXPECT_EQ(wp, WPARAM(SC_MINIMIZE));
  // Tag 100 is expected to post neither a system command nor WM_CLOSE.
  click(100);
  EXPECT_FALSE(Posted(w, WM_SYSCOMMAND));
  EXPECT_FALSE(Posted(w, WM_CLOSE));
  click(3);
  EXPECT_TRUE(Posted(w, WM_CLOSE));
}

TEST_F(Buttons, FreeingTheButtonsForgetsTheCurrentOne) {
  Painted();
  TWinSysButton* close = Button(0);
  ASSERT_NE(close, nullptr);
  close->Hover();
  // After freeing, both the current object and the button count are expected to be reset.
  FForm->FreeNCObjects();
  EXPECT_EQ(FForm->FCurrentObject, nullptr);
  EXPECT_EQ(FForm->FSysButtonCount, 0);
}

}  // namespace
