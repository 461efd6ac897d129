// The skinned window's procedure and its MDI client's: which messages the skin answers and which
// go on to the window's own procedure.
#include <algorithm>
#include <utility>

#include "skin/RezIderData.h"
#include "skin/RezIderDlg.h"
#include "skin/RezIderFormImpl.h"
#include "skin/RezIderMenu.h"
#include "skin/RezIderMenuItem.h"
#include "tk/ExtCtrls.h"
#include "tk/Forms.h"

namespace {

// False when no skin manager is set, so every MDI-maximised path below is skipped.
bool MdiMaxOn() { return SkinManager && SkinManager->MdiMax(); }

// GET_X_LPARAM keeps negative screen coordinates: a point left of the primary monitor stays -200,
// where LOWORD would give 65336.
POINT MessagePoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

// Whatever Result held before is overwritten, so handlers that call this first and then adjust
// Result must keep that order.
void TRezIderFormImpl::CallDefault(TMessage& Message) {
  Message.Result = CallWindowProcA(FOldWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// Messages pass through three stages. The first switch works in every mode, the second only under
// full skin, and the third only for a window past fsCreated that is neither minimised nor an
// abnormal MDI child. A break leaves the message to the next stage, so WM_NCACTIVATE and
// WM_MENUSELECT are seen twice and still reach CallDefault at the end.
void TRezIderFormImpl::WndProc(TMessage& Message) {
  // Always.
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      return EraseBackground(Message);
    // Only GWL_STYLE changes refresh FStyle. Extended-style changes pass straight on. The cached
    // style decides the child check below and the caption limit in DrawCaption.
    case WM_STYLECHANGED:
      if (int(Message.WParam) == GWL_STYLE)
        FStyle = reinterpret_cast<const STYLESTRUCT*>(Message.LParam)->styleNew;
      return CallDefault(Message);
    // The order matters. fsDestroying is set before the give-back so it sees the window dying. The
    // give-back runs while the handle is still valid. The old procedure then gets its last
    // message, and fsGone afterwards makes UpdateRegion return at once.
    case WM_NCDESTROY:
      FState = fsDestroying;
      UnskinDestroyed();
      CallDefault(Message);
      FState = fsGone;
      return;
    // The default picks the brush. Only a bare window (no toolkit form) also gets a transparent
    // text background.
    case WM_CTLCOLORBTN:
      CallDefault(Message);
      if (!FForm) SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
      return;
    case WM_CTLCOLORSTATIC:
      return CtlColorStatic(Message);
    case WM_SKINQUERY:
      Message.Result = 1;
      return;
  }
  // Without full skin, only the cases above are answered. A child-style window that is not an MDI
  // child is passed on as well.
  if (!FFullSkin || ((FStyle & WS_CHILD) && FMdiKind != mkChild)) return CallDefault(Message);

  // Full skin.
  switch (Message.Msg) {
    case WM_SIZE:
      return WMSize(Message);
    // Any non-zero low byte counts as active, which covers both WA_ACTIVE and WA_CLICKACTIVE.
    case WM_ACTIVATE:
      FActive = LOBYTE(Message.WParam) != 0;
      break;
    case WM_GETMINMAXINFO:
      return GetMinMaxInfo(Message);
    case WM_WINDOWPOSCHANGED:
      return WindowPosChanged(Message);
    case WM_NCACTIVATE:
      FActive = Message.WParam != 0;
      break;
    case WM_COMMAND:
      return WMCommand(Message);
    case WM_SYSCOMMAND:
      return WMSysCommand(Message);
    case WM_SKINACTIVATED:
      try {
        return FirstActivation();
      } catch (...) {
        // As a takeover that fails: the window is given back whole (and the manager frees this).
        if (SkinManager)
          SkinManager->TakeoverFailed(this);
        else
          UnskinForm();
        // The window is already given back at this point; the failure still goes on to the calling
        // stub.
        throw;
      }
    case CM_MENUCHANGED:
      return MenuChanged(Message);
    // The bar sees the selection first; the break still lets the window's own procedure get it.
    case WM_MENUSELECT:
      if (FMenuBar) FMenuBar->MenuSelect(Message.WParam, Message.LParam);
      break;
  }

  // Frame stage: only a skinned, activated window that is not minimised draws its own frame.
  if (FState == fsCreated || FShowState == ssMinimized || MdiChildAbnormal()) return CallDefault(Message);
  switch (Message.Msg) {
    case WM_DRAWITEM:
      return DrawItem(Message);
    case WM_MEASUREITEM:
      return MeasureItem(Message);
    case WM_NCCALCSIZE:
      return NCCalcSize(Message);
    case WM_NCHITTEST:
      return NCHitTest(Message);
    case WM_NCPAINT:
      return NCPaint(Message);
    case WM_NCACTIVATE:
      return NCActivate(Message);
    case WM_NCMOUSEMOVE:
      return NCMouseMove(Message);
    case WM_NCLBUTTONDOWN:
      return NCLButtonDown(Message);
    case WM_NCLBUTTONUP:
      return NCLButtonUp(Message);
    case WM_NCLBUTTONDBLCLK:
      return NCLButtonDblClk(Message);
    case WM_NCRBUTTONDOWN:
      return NCRButtonDown(Message);
    // This is posted by SkinPendingMdiChild. The frame is painted with a fresh window context.
    case WM_SKINFRAME:
      return PaintNonClient(nullptr);
    // A toolkit form paints its caption change by its own path, so only bare windows are redrawn
    // here.
    case WM_SETTEXT:
      if (!FForm) return SetText(Message);
      break;
  }
  CallDefault(Message);
}

// Frame sizing happens only on the first activation while the state is still fsCreated. An MDI
// child under MDI-maximise gets caption styles and a frame change instead. A minimised or
// borderless window is left as it is. Every path ends in fsSkinned with the timer running and
// redraw released.
void TRezIderFormImpl::FirstActivation() {
  FActivated = true;
  if (FState == fsCreated) {
    if (FMdiKind == mkChild && MdiMaxOn()) {
      SetCaptionStyles(true);
      FrameChanged();
    } else if (FShowState != ssMinimized && FBorderKind != bkNone) {
      FState = fsFirstSizing;
      AdjustFrameSize(false);
      // The client moved inside the new frame; what was waiting to be painted was not moved with it.
      InvalidateRect(FHandle, nullptr, TRUE);
      // fsSkinned is set before the region is built, so later WM_SIZE messages rebuild it too.
      FState = fsSkinned;
      UpdateRegion();
    }
  }
  FState = fsSkinned;
  if (FTimer) FTimer->SetEnabled(true);
  ReleaseRedraw(false);
}

void TRezIderFormImpl::SetText(TMessage& Message) {
  // The system would paint its own caption with the new text; the skin's caption shows it instead.
  CallDefault(Message);
  FCaption = GetWindowTextString(FHandle);
  PaintNonClient(nullptr);
}

// ---- size and hit test ---------------------------------------------------------------------------

void TRezIderFormImpl::NCCalcSize(TMessage& Message) {
  // The default runs first so lppos holds the final position. When wParam is false only a plain
  // rectangle is wanted, and the result must be 0.
  CallDefault(Message);
  if (LOBYTE(Message.WParam) == 0) {
    Message.Result = 0;
    return;
  }
  auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  if (!MdiChildAbnormal() && FBorderKind != bkNone) {
    const WINDOWPOS& w = *p->lppos;
    // Example: a window at (100,50), 400x300, borders 4/30/4/4 and a 20-pixel menu bar gives the
    // client rectangle {104,100,496,346}.
    p->rgrc[0] = {w.x + FBorderLeft, w.y + FBorderTop + FMenuBarHeight, w.x + w.cx - FBorderRight,
                  w.y + w.cy - FBorderBottom};
  }
  // The valid destination is set equal to the new client area, and WVR_VALIDRECTS tells the system
  // to use it.
  p->rgrc[1] = p->rgrc[0];
  Message.Result = WVR_VALIDRECTS;
}

// Only points the system calls HTNOWHERE are reclassified. With FBorderTop 30, y=10 becomes
// HTCAPTION, y=35 becomes HTMENU, and y=2 stays nowhere.
void TRezIderFormImpl::NCHitTest(TMessage& Message) {
  CallDefault(Message);
  if (Message.Result != HTNOWHERE) return;
  const POINT s = MessagePoint(Message.LParam);
  const POINT p = WindowPointFromScreen(s.x, s.y);
  if (p.y > 3) Message.Result = p.y > FBorderTop ? HTMENU : HTCAPTION;
}

// This is the inverse of NCCalcSize's client placement: client (0,0) becomes (FBorderLeft,
// FBorderTop + FMenuBarHeight), for example (4,50). A minimised window gets no offset.
POINT TRezIderFormImpl::WindowPointFromScreen(int X, int Y) {
  POINT p{X, Y};
  ScreenToClient(FHandle, &p);
  if (FShowState != ssMinimized) {
    p.x += FBorderLeft;
    p.y += FBorderTop + FMenuBarHeight;
  }
  return p;
}

// Buttons with a negative Action never hit. With overlapping buttons, the earlier one in the list
// wins.
TNCObject* TRezIderFormImpl::NCObjectAtPoint(POINT P) {
  for (auto& b : FSysButtons)
    if (b->FVisible && b->FButtonData->Action >= 0 && PtInRect(&b->FRect, P)) return b.get();
  return nullptr;
}

// ---- non-client mouse ----------------------------------------------------------------------------

TNCObject* TRezIderFormImpl::ObjectAtMessagePoint(LPARAM lParam) {
  const POINT screen = MessagePoint(lParam);
  const POINT p = WindowPointFromScreen(screen.x, screen.y);
  TNCObject* object = NCObjectAtPoint(p);
  // Caption buttons take precedence over menu-bar items at the same point.
  if (!object && FMenuBar) object = FMenuBar->ItemAtPoint(p);
  return object;
}

// An inactive window shows no hover. A hit is answered here; a miss ends the current object's
// hover and goes on to the default.
void TRezIderFormImpl::NCMouseMove(TMessage& Message) {
  if (!FActive) return;
  TNCObject* object = ObjectAtMessagePoint(Message.LParam);
  if (object) {
    object->Hover();
    Message.Result = 0;
    return;
  }
  if (FCurrentObject) FCurrentObject->Leave();
  CallDefault(Message);
}

// An inactive window is brought forward before the press. Only items the bar owns are tracked, and
// the bar's own posted switch clicks carry HTMENUSWITCH.
void TRezIderFormImpl::NCLButtonDown(TMessage& Message) {
  TNCObject* object = ObjectAtMessagePoint(Message.LParam);
  if (object) {
    if (!FActive) SetForegroundWindow(FHandle);
    object->Press();
    if (FMenuBar && FMenuBar->OwnsItem(object))
      FMenuBar->TrackMenuItem(object, Message.WParam == HTMENUSWITCH);
    Message.Result = 0;
    return;
  }
  // A maximised window is not dragged by its caption.
  if (FShowState == ssMaximized && FActive && Message.WParam == HTCAPTION) Message.WParam = HTMENU;
  CallDefault(Message);
}

void TRezIderFormImpl::NCLButtonUp(TMessage& Message) {
  TNCObject* object = ObjectAtMessagePoint(Message.LParam);
  if (object) {
    // Only a system button released over the object that is still current acts. Any other hit is
    // swallowed without action.
    if (ObjectAs<TWinSysButton>(object) && object == FCurrentObject) {
      object->Release();
      const POINT screen = MessagePoint(Message.LParam);
      SysButtonAction(screen.x, screen.y);
    }
    Message.Result = 0;
    return;
  }
  CallDefault(Message);
}

// The default is never called, so the system's own double-click handling never runs here. A
// non-normal window restores; a normal one toggles maximise only with a maximise box.
void TRezIderFormImpl::NCLButtonDblClk(TMessage& Message) {
  if (FShowState != ssNormal)
    Restore();
  else if (FCaptionFlags & cfMaxBox)
    ToggleMaximize();
  Message.Result = 0;
}

// Right-clicking the caption opens the skin's system menu. MDI children get the default handling.
void TRezIderFormImpl::NCRButtonDown(TMessage& Message) {
  if (Message.WParam == HTCAPTION && FMdiKind != mkChild) {
    ShowSysMenu(MessagePoint(Message.LParam));
    Message.Result = 0;
    return;
  }
  CallDefault(Message);
}

// ---- activation and state ------------------------------------------------------------------------

void TRezIderFormImpl::NCActivate(TMessage& Message) {
  // The hover timer runs only while active. Deactivation clears the hot button. TRUE lets the
  // activation change go ahead without the system's frame painting.
  FActive = Message.WParam != 0;
  if (FTimer) FTimer->SetEnabled(FActive);
  if (!FActive && FHotButton) {
    FHotButton->MouseLeave();
    FHotButton = nullptr;
  }
  if (!MdiChildAbnormal()) PaintNonClient(nullptr);
  Message.Result = TRUE;
}

// SIZE_MAXSHOW and SIZE_MAXHIDE leave FShowState as it was. The region is rebuilt only in
// fsSkinned or fsRefreshing; during fsFirstSizing, FirstActivation builds it itself.
void TRezIderFormImpl::WMSize(TMessage& Message) {
  CallDefault(Message);
  switch (Message.WParam) {
    case SIZE_RESTORED:
      FShowState = ssNormal;
      break;
    case SIZE_MINIMIZED:
      FShowState = ssMinimized;
      break;
    case SIZE_MAXIMIZED:
      FShowState = ssMaximized;
      break;
  }
  if (FShowState == ssMinimized) return;
  if (FMdiKind == mkChild && (MdiMaxOn() || FShowState != ssNormal)) return;
  if (FState == fsSkinned || FState == fsRefreshing) UpdateRegion();
}

// An MDI child returning to normal turns the manager's MDI-maximise off. A sizeable window's
// maximum track size is capped at the maximised size.
void TRezIderFormImpl::GetMinMaxInfo(TMessage& Message) {
  CallDefault(Message);
  GetShowState();
  if (FShowState == ssMinimized) {
    SetCaptionStyles(true);
  } else if (FMdiKind != mkChild) {
    SetCaptionStyles(false);
  } else if (FShowState == ssNormal) {
    if (MdiMaxOn()) SkinManager->SetMdiMax(false);
    SetCaptionStyles(false);
  } else {
    SetCaptionStyles(true);
  }
  if (FBorderKind == bkSizeable) {
    auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    info->ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
  }
}

// The show state is read before the default, because the default can send WM_SIZE and WMSize then
// sees the current state.
void TRezIderFormImpl::WindowPosChanged(TMessage& Message) {
  GetShowState();
  CallDefault(Message);
}

// Any other showCmd counts as normal. That includes a failed GetWindowPlacement, which leaves
// showCmd at 0.
void TRezIderFormImpl::GetShowState() {
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  GetWindowPlacement(FHandle, &p);
  switch (p.showCmd) {
    case SW_SHOWMAXIMIZED:
      FShowState = ssMaximized;
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      FShowState = ssMinimized;
      break;
    default:
      FShowState = ssNormal;
  }
}

// These codes are reposted as WM_SYSCOMMAND, so they run after the system menu has closed.
void TRezIderFormImpl::WMCommand(TMessage& Message) {
  // The window's own system menu, shown with TrackPopupMenu, reports its choice here.
  switch (LOWORD(Message.WParam)) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
      PostMessageA(FHandle, WM_SYSCOMMAND, LOWORD(Message.WParam), 0);
      return;
  }
  CallDefault(Message);
}

// SC_KEYMENU is compared with its low four bits masked. Key 0 is F10 or Alt alone. Space and '-'
// still reach the default. The check is skipped while a menu is tracked or the mouse is captured.
void TRezIderFormImpl::WMSysCommand(TMessage& Message) {
  const unsigned key = LOWORD(Message.LParam);
  if (!FMenuTracking && (Message.WParam & 0xFFF0) == SC_KEYMENU && key != ' ' && key != '-' &&
      !GetCapture()) {
    // F10 or Alt alone never starts the system's own menu-bar mode, nor does a key a menu-bar item
    // answers to, whatever other keys are held.
    if (key == 0 || (FMenuBar && FMenuBar->FindMenuAccel(key))) {
      Message.Result = 1;
      return;
    }
  }
  // Show state and MDI caption styles are set before the default carries out the command.
  switch (Message.WParam) {
    case SC_MINIMIZE:
      FShowState = ssMinimized;
      if (FMdiKind == mkChild) SetCaptionStyles(true);
      break;
    case SC_MAXIMIZE:
      FShowState = ssMaximized;
      break;
    case SC_RESTORE:
      FShowState = ssNormal;
      if (FMdiKind == mkChild) SetCaptionStyles(false);
      break;
  }
  CallDefault(Message);
}

// While FPaintFrames is false, NCPaint returns at once, so the rebuild paints nothing. The bar
// rescans only when MenuUpdate is on and the window still has a menu.
void TRezIderFormImpl::MenuChanged(TMessage& Message) {
  // The toolkit rebuilds the window's menu, which would paint frames on the way.
  const bool paintFrames = FSkinData->FPaintFrames;
  FSkinData->FPaintFrames = false;
  CallDefault(Message);
  FSkinData->FPaintFrames = paintFrames;
  if (FMenuBar && FSkinData->MenuUpdate)
    if (HMENU menu = GetMenu(FHandle)) {
      FMenuBar->FMenuHandle = menu;
      FMenuBar->ScanMenu();
    }
}

// ---- system menu and hover -----------------------------------------------------------------------

void TRezIderFormImpl::ShowSysMenu(POINT Screen) {
  // Items tagged 0, 1 and 2 are enabled by show state: tag 0 unless normal, tag 1 unless
  // maximised, tag 2 unless minimised.
  if (!FSysMenu) return;
  TMenuItem* items = FSysMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (item->Tag == 0) item->SetEnabled(FShowState != ssNormal);
    if (item->Tag == 1) item->SetEnabled(FShowState != ssMaximized);
    if (item->Tag == 2) item->SetEnabled(FShowState != ssMinimized);
  }
  // The second request within the double-click time closes the window instead.
  if (GetTickCount() - FLastSysMenuTick <= FDoubleClickTime) {
    CloseWindow();
    return;
  }
  FLastSysMenuTick = GetTickCount();
  if (FSkinData->SkinControls.Contains(xcSystemMenu) && FMdiKind != mkChild) {
    // The window may go while the menu is up, and the system menu with it.
    std::shared_ptr<TPopupMenu> menu = FSysMenu;
    menu->Popup(Screen.x, Screen.y);
  } else {
    TrackPopupMenu(FSystemMenuHandle, TPM_RIGHTBUTTON, Screen.x, Screen.y, 0, FHandle, nullptr);
  }
}

// The current object is tested in window coordinates. The hot button is tested against its screen
// rectangle.
void TRezIderFormImpl::HoverTimer(TObject*) {
  if (FMenuTracking) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (FCurrentObject) {
    const POINT p = WindowPointFromScreen(cursor.x, cursor.y);
    if (!PtInRect(&FCurrentObject->FRect, p)) FCurrentObject->Leave();
  }
  // A toolkit form tells its buttons about the pointer leaving by itself.
  if (!FForm && FHotButton && !PtInRect(&FHotButton->FWindowRect, cursor)) {
    FHotButton->MouseLeave();
    FHotButton = nullptr;
  }
}

// ---- colours -------------------------------------------------------------------------------------

void TRezIderFormImpl::EraseBackground(TMessage& Message) {
  // A bare window's whole client area is filled with the face brush, and the result 1 reports it
  // erased. A toolkit form keeps the default result.
  CallDefault(Message);
  if (FForm) return;
  RECT r{};
  GetClientRect(FHandle, &r);
  FillRect(reinterpret_cast<HDC>(Message.WParam), &r, FSkinData->FFaceBrush);
  Message.Result = 1;
}

// The face brush is returned for every window; only a bare window also gets transparent text.
void TRezIderFormImpl::CtlColorStatic(TMessage& Message) {
  CallDefault(Message);
  if (!FForm) SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
  Message.Result = reinterpret_cast<LRESULT>(FSkinData->FFaceBrush);
}

// ---- owner-drawn menus -----------------------------------------------------------------------------

void TRezIderFormImpl::MakeMenuOwnerDraw(HMENU Menu) {
  // Only items not yet owner-drawn are recorded, so a second pass cannot overwrite the original
  // record. MIIM_TYPE with dwTypeData keeps the text alongside the flag. Sub-menus are handled
  // recursively.
  const int count = GetMenuItemCount(Menu);
  for (int i = 0; i < count; ++i) {
    std::string text = MenuItemText(Menu, UINT(i), true);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_ID | MIIM_DATA;
    if (!GetMenuItemInfoA(Menu, UINT(i), TRUE, &info)) continue;
    if (!(info.fType & MFT_OWNERDRAW)) {
      // Kept, so the menu is given back as it was (a later record of the same place replaces it).
      TOwnerDrawnItem was{Menu, UINT(i), info.wID, info.hSubMenu, info.fType, info.dwItemData, text};
      auto same =
          std::find_if(FOwnerDrawnItems.begin(), FOwnerDrawnItems.end(),
                       [&](const TOwnerDrawnItem& o) { return o.Menu == Menu && o.Position == UINT(i); });
      if (same != FOwnerDrawnItems.end())
        *same = std::move(was);
      else
        FOwnerDrawnItems.push_back(std::move(was));
    }
    info.fMask = MIIM_TYPE;
    info.fType |= MFT_OWNERDRAW;
    info.dwTypeData = text.data();
    SetMenuItemInfoA(Menu, UINT(i), TRUE, &info);
    if (info.hSubMenu) MakeMenuOwnerDraw(info.hSubMenu);
  }
}

namespace {
// A canvas on a borrowed device context with the system's menu font, for the length of one call.
class TMenuCanvas {
 public:
  // The device context is borrowed; the menu font is set on the canvas for this call only.
  explicit TMenuCanvas(HDC DC) {
    FCanvas.SetHandle(DC);
    AssignMenuFont(FCanvas.Font());
  }
  // The handle is detached, so the canvas no longer refers to the borrowed context after the call.
  ~TMenuCanvas() { FCanvas.SetHandle(nullptr); }
  TMenuCanvas(const TMenuCanvas&) = delete;
  TMenuCanvas& operator=(const TMenuCanvas&) = delete;
  TCanvas* operator->() { return &FCanvas; }
  TCanvas* Get() { return &FCanvas; }

 private:
  TCanvas FCanvas;
};
}  // namespace

// Items of the bar's toolkit menu go through the toolkit measure; bare windows and unmatched
// commands are measured by text. Negative sizes are clamped: -3 becomes 0, not 4294967293.
void TRezIderFormImpl::MeasureItem(TMessage& Message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (item->CtlType != ODT_MENU || !FMenuHandle) return CallDefault(Message);
  // A toolkit form without a menu bar (an MDI child) has no toolkit menu to look in: passed on.
  if (FForm && !FMenuBar) return CallDefault(Message);
  if (TMenuItem* own = FForm ? FindBarItem(item->itemID) : nullptr) {
    TWindowDC dc(FHandle);
    TMenuCanvas canvas(dc.Handle());
    int width = int(item->itemWidth), height = int(item->itemHeight);
    MenuItemMeasure(own, canvas.Get(), width, height);
    item->itemWidth = UINT(std::max(width, 0));
    item->itemHeight = UINT(std::max(height, 0));
  } else {
    MeasureMenuText(*item);
  }
  Message.Result = TRUE;
}

// The caption is looked up in the tracked menu by command. Width is the text width plus 26 plus
// the skin's item LeftWidth; for example 60 + 26 + 20 = 106.
void TRezIderFormImpl::MeasureMenuText(MEASUREITEMSTRUCT& Item) {
  // As the item will be drawn: all its text, and the separator's height for separators only.
  const std::string caption = MakeTempMenuItem(FTrackedMenu, Item.itemID).Caption;
  const bool separator = caption == "-";
  int width = 0;
  {
    TWindowDC dc(FHandle);
    TMenuCanvas canvas(dc.Handle());
    width = canvas->TextWidth(separator ? "" : caption);
  }
  Item.itemWidth = UINT(width + 26 + (FSkinData->MenuItem ? FSkinData->MenuItem->LeftWidth : 0));
  // A separator is 8 high; any other item is the system's height plus 4.
  Item.itemHeight = separator ? 8 : Item.itemHeight + 4;
}

// For menus, hwndItem carries the menu handle. The first item drawn after a skin popup is set
// hands that popup this handle and clears the pointer.
void TRezIderFormImpl::DrawItem(TMessage& Message) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  const bool selected = d->itemState & ODS_SELECTED;
  // The low byte of GetVersion's low word is the major version.
  const bool nt4 = IsWinNT && LOBYTE(LOWORD(GetVersion())) == 4;
  if (d->CtlType != ODT_MENU || !FMenuHandle || (FMdiKind == mkFrame && nt4)) return CallDefault(Message);
  if (FForm && !FMenuBar) return CallDefault(Message);
  HMENU menu = reinterpret_cast<HMENU>(d->hwndItem);
  if (CurrentSkinPopup) {
    CurrentSkinPopup->FMenuKey = menu;
    CurrentSkinPopup = nullptr;
  }
  TMenuCanvas canvas(d->hDC);
  if (TMenuItem* own = FForm ? FindBarItem(d->itemID) : nullptr)
    MenuItemDraw(own, canvas.Get(), d->rcItem, selected);
  else
    MenuHandleItemDraw(FSkinData, menu, MakeTempMenuItem(menu, d->itemID), selected, d->rcItem, canvas.Get());
  Message.Result = TRUE;
}

// ---- the MDI client ------------------------------------------------------------------------------

void TRezIderFormImpl::ClientWndProc(TMessage& Message) {
  // WM_NCDESTROY unhooks after the default. Under full skin, WM_NCCALCSIZE strips the scroll-bar
  // styles before the client computes its area. WM_MDICREATE turns MenuUpdate off so MenuChanged
  // skips its rescan. The new child's handle stays pending until WM_MDIREFRESHMENU.
  switch (Message.Msg) {
    case WM_NCDESTROY:
      CallClientDefault(Message);
      UnhookMdiClient();
      return;
    case WM_NCCALCSIZE:
      if (FFullSkin)
        SetWindowLongA(FClientHandle, GWL_STYLE,
                       GetWindowLongA(FClientHandle, GWL_STYLE) & ~LONG(WS_HSCROLL | WS_VSCROLL));
      return CallClientDefault(Message);
    case WM_MDICREATE:
      FSkinData->MenuUpdate = false;
      CallClientDefault(Message);
      FPendingMdiChild = reinterpret_cast<HWND>(Message.Result);
      return;
    // MDI-maximise follows whether a child remains maximised. When the last child goes, MenuUpdate
    // is set back from FMenuUpdate and the bar rebuilds its menu.
    case WM_MDIDESTROY:
      CallClientDefault(Message);
      if (!FFullSkin || !SkinManager) return;
      SkinManager->SetMdiMax(IsMdiChildMaximized());
      if (FMenuBar && SkinManager->MdiChildCount() == 0) {
        FSkinData->MenuUpdate = FMenuUpdate;
        FMenuBar->ReleaseMenu();
      }
      return;
    case WM_MDITILE:
    case WM_MDICASCADE:
      if (FFullSkin && MdiMaxOn()) SkinManager->SetMdiMax(false);
      return CallClientDefault(Message);
    case WM_MDISETMENU:
      CallClientDefault(Message);
      // Only a menu bar that draws the frame's menu takes it off the frame.
      if (FFullSkin && Message.WParam && FMenuBar) {
        // The bar rebuilds only for a different menu or a pending child. The frame window's own
        // menu is then removed.
        if (HMENU(Message.WParam) != FMenuBar->FMenuHandle || FPendingMdiChild)
          FMenuBar->RebuildMenu(GetMenu(FHandle));
        SetMenu(FHandle, nullptr);
      }
      return;
    case WM_MDIREFRESHMENU:
      CallClientDefault(Message);
      if (FPendingMdiChild) SkinPendingMdiChild();
      return;
  }
  CallClientDefault(Message);
}

void TRezIderFormImpl::SkinPendingMdiChild() {
  // No longer pending, and the frame repainted, whatever the child's takeover does (one that fails
  // leaves the child plain and goes on to the report).
  struct TRepaint {
    // The destructor posts WM_SKINFRAME on every exit, including an exception from SkinMdiChild.
    HWND Frame;
    ~TRepaint() { PostMessageA(Frame, WM_SKINFRAME, 0, 0); }
  } repaint{FHandle};
  // Pending is cleared before the takeover, so a re-entrant refresh finds nothing to skin.
  const HWND child = std::exchange(FPendingMdiChild, nullptr);
  if (SkinManager) SkinManager->SkinMdiChild(child);
}
