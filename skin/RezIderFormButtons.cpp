// Caption buttons: their states, visibility rules, drawing and actions; the skinned system menu's
// choices.
#include "skin/RezIderFormButtons.h"

#include "skin/RezIderData.h"
#include "skin/RezIderDlg.h"
#include "skin/RezIderFormDraw.h"
#include "skin/RezIderFormImpl.h"
#include "tk/ExtCtrls.h"

// ---- non-client objects --------------------------------------------------------------------------

void TNCObject::Press() {
  // Leaves the previous current object first, so at most one object is hot or pressed at a time.
  // An invisible object still makes the other one leave, but does not become current itself.
  if (FForm->FCurrentObject && FForm->FCurrentObject != this) FForm->FCurrentObject->Leave();
  if (!FVisible) return;
  FForm->FCurrentObject = this;
  FState = nsPressed;
  Draw();
}

// Goes back to hot rather than normal, and leaves the current object as it is.
void TNCObject::Release() {
  if (!FVisible) return;
  FState = nsHot;
  Draw();
}

// Returns early when this object is already current, so repeated hovers over the same button do
// not redraw it.
void TNCObject::Hover() {
  if (FForm->FCurrentObject == this) return;
  if (FForm->FCurrentObject) FForm->FCurrentObject->Leave();
  if (!FVisible) return;
  FForm->FCurrentObject = this;
  FState = nsHot;
  Draw();
}

// Clears the form's current object whichever object it is, then redraws this one as normal.
void TNCObject::Leave() {
  if (!FVisible) return;
  FForm->FCurrentObject = nullptr;
  FState = nsNormal;
  Draw();
}

void TWinSysButton::Draw() { FForm->DrawSysButton(this, FState); }

// ---- the window's caption buttons ----------------------------------------------------------------

void TRezIderFormImpl::DrawSysButton(TWinSysButton* Button, int Frame) {
  const TDataSkinSysButton& d = *Button->FButtonData;
  // A button with visibility code 100 draws frame 4 in place of the hot frame.
  if (d.Visibility == 100 && Frame == nsHot) Frame = 4;
  // Icon buttons (action 3 or 11) draw the form's small icon as a single frame, whatever the
  // state.
  const bool icon = d.Action == 3 || d.Action == 11;
  TBitmap* picture = icon ? FIconBitmap.get() : d.Image.get();
  if (!picture || picture->Empty()) return;
  TWindowDC dc(FHandle);
  if (icon)
    DrawStripFrame(dc.Handle(), Button->FRect, picture, 1, 1, 1);
  else
    DrawStripFrame(dc.Handle(), Button->FRect, picture, Frame, d.FrameCount, 1);
}

namespace {
// One visibility test by its code; the code 100 test is asked for only when it applies.
bool VisibilityTest(int32_t Code, bool First, TRezIderFormImpl& F, const TDataSkinSysButton& D) {
  // The First flag makes codes 0, 6 and 8 stricter. For example, code 6 as the first test needs
  // both the maximise box and the system menu, but as the second test only the maximise box. Codes
  // 200 to 2000 always pass, and any other unlisted code fails.
  const bool maximised = F.FShowState == ssMaximized;
  const bool active = F.FActive != 0;
  const bool maxBox = F.FCaptionFlags & cfMaxBox;
  const bool minBox = F.FCaptionFlags & cfMinBox;
  const bool sysMenu = F.FCaptionFlags & cfSysMenu;
  switch (Code) {
    case 0:
      // As the first test, modal frames fail. A button with action 0 also needs the system menu
      // flag, while any other action passes.
      return First ? F.FBorderKind != bkModal && (D.Action != 0 || sysMenu) : true;
    case 1:
      return maximised;
    case 2:
      return !maximised;
    case 3:
      return active;
    case 4:
      return !active;
    case 5:
      return false;
    case 6:
      return First ? maxBox && sysMenu : maxBox;
    case 7:
      return !maxBox;
    case 8:
      return First ? minBox && sysMenu : minBox;
    case 9:
      return !minBox;
    case 100:
      return F.IsMdiChildMaximized() && F.FMenuBarHeight > 0;
    default:
      return Code >= 200 && Code <= 2000;
  }
}
}  // namespace

bool TRezIderFormImpl::SysButtonVisible(int Index) {
  // at() throws when Index is outside the button list.
  TWinSysButton& b = *FSysButtons.at(size_t(Index));
  const TDataSkinSysButton& d = *b.FButtonData;
  const bool first = VisibilityTest(d.Visibility, true, *this, d);
  // Visibility1 100 repeats the first test.
  const bool second = d.Visibility1 == 100 ? first : VisibilityTest(d.Visibility1, false, *this, d);
  // Actions 1 and 2 are hidden whenever their box is missing, whatever the codes say. The stored
  // FVisible is what Press, Release, Hover and Leave check.
  bool visible = first && second;
  if (d.Action == 1 && !(FCaptionFlags & cfMaxBox)) visible = false;
  if (d.Action == 2 && !(FCaptionFlags & cfMinBox)) visible = false;
  b.FVisible = visible;
  return visible;
}

void TRezIderFormImpl::CloseWindow() {
  if (FTimer) FTimer->SetEnabled(false);
  PostMessageA(FHandle, WM_CLOSE, 0, 0);
}

void TRezIderFormImpl::SysButtonAction(int X, int Y) {
  auto* button = ObjectAs<TWinSysButton>(FCurrentObject);
  if (!button) return;
  const int32_t action = button->FButtonData->Action;
  // Several action codes share a handler. Any code not listed is posted as WM_SKINQUERY, with the
  // action in wParam.
  switch (action) {
    case 0:
      return CloseWindow();
    case 1:
    case 22:
      return ToggleMaximize();
    case 2:
    case 23:
      return ToggleMinimize();
    case 3:
    case 11:
    case 12:
      // The system menu opens one pixel right of and below the given point.
      return ShowSysMenu({X + 1, Y + 1});
    case 7:
    case 60:
      return MdiChildCommand(SC_MINIMIZE);
    case 8:
    case 61:
      return MdiChildCommand(SC_RESTORE);
    case 9:
    case 62:
      return MdiChildCommand(SC_CLOSE);
    default:
      PostMessageA(FHandle, WM_SKINQUERY, WPARAM(action), 0);
  }
}

void TRezIderFormImpl::Restore() {
  FShowState = ssNormal;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TRezIderFormImpl::ToggleMaximize() {
  // FShowState changes before the posted command is handled, so a second click restores the
  // window.
  if (FShowState == ssMaximized) return Restore();
  FShowState = ssMaximized;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  FCurrentObject = nullptr;
}

void TRezIderFormImpl::ToggleMinimize() {
  if (FShowState == ssMinimized) return Restore();
  FShowState = ssMinimized;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

bool TRezIderFormImpl::IsMdiChildMaximized() {
  if (FMdiKind != mkFrame || !FClientHandle) return false;
  BOOL maximised = FALSE;
  // WM_MDIGETACTIVE writes the active child's maximised state through lParam. The result is true
  // only when an active child exists and is maximised.
  HWND child = HWND(SendMessageA(FClientHandle, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
  return child && maximised;
}

void TRezIderFormImpl::MdiChildCommand(UINT Command) {
  if (FMdiKind != mkFrame || !FClientHandle) return;
  HWND child = HWND(SendMessageA(FClientHandle, WM_MDIGETACTIVE, 0, 0));
  if (!child) return;
  SendMessageA(child, WM_SYSCOMMAND, Command, 0);
  // If the manager still records a maximised MDI child but none is maximised now, its flag is
  // cleared.
  if (SkinManager && SkinManager->MdiMax() && !IsMdiChildMaximized()) SkinManager->SetMdiMax(false);
}

void TRezIderFormImpl::SysMenuClick(TMenuItem* Item) {
  // The tags are the numbers BuildSysMenu gave the items. Any other tag, such as the separator's
  // 100, does nothing.
  switch (Item->Tag) {
    case 0:
      return Restore();
    case 1:
      return ToggleMaximize();
    case 2:
      return ToggleMinimize();
    case 3:
      return CloseWindow();
  }
}
