/*
 * Keeps menu items in a tree in which every item that has been asked for its Handle owns a system
 * menu filled from its visible children. Each item also holds a 16-bit command, registered in one
 * map shared by the whole program from construction until destruction. A property setter calls
 * Changed, which refills the parent's system menu and tells the owning TMenu; for a main menu that
 * means CM_MENUCHANGED to its window. A chosen command comes back through DispatchCommand or
 * TrackPopupMenu's return value and is looked up again before the item's Click runs. Owner-drawn
 * measure and draw requests reach items through a hidden popup list window, keyed by the same
 * command.
 */
#include "tk/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "tk/Controls.h"
#include "tk/FormReader.h"
#include "tk/Forms.h"
#include "tk/ImgList.h"

namespace {

// Commands are handed out below the system commands (0xF000 and up), which a window's WM_COMMAND
// may also carry.
constexpr uint16_t kLastCommand = 0xEFFF;

// Never freed: items may go after static objects are destroyed, with the application at exit.
std::map<uint16_t, TMenuItem*>& Commands() {
  static auto* commands = new std::map<uint16_t, TMenuItem*>;
  return *commands;
}

// Finds the lowest free id by walking the ordered map from 1: the first key that differs from the
// running counter marks a gap. Example: keys 1, 2, 4 give 3; keys 1, 2, 3 give 4. Ids freed by
// destroyed items are handed out again.
uint16_t AllocateCommand(TMenuItem* Item) {
  uint16_t id = 1;
  for (const auto& [used, item] : Commands()) {
    if (used != id) break;
    ++id;
  }
  // With every id from 1 to 0xEFFF taken, the loop ends at 0xF000, past the range, and the item is
  // refused.
  if (id > kLastCommand) throw EOutOfResources("Too many menu items");
  Commands()[id] = Item;
  return id;
}

std::string Numbered(const char* Prefix, int N) {
  // Sixteen bytes hold the longest name built here, "Num " with one digit; snprintf truncates
  // anything longer.
  char text[16];
  snprintf(text, sizeof text, "%s%d", Prefix, N);
  return text;
}

// Names of the keys a shortcut may have besides letters, digits, F-keys and the number pad.
const std::pair<int, const char*> kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

std::string KeyName(int Key) {
  // Virtual-key codes of letters and digits equal their upper-case ASCII characters, so the code
  // is its own name.
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return std::string(1, char(Key));
  // F-keys have consecutive codes: VK_F1 + 4 gives "F5".
  if (Key >= VK_F1 && Key <= VK_F24) return Numbered("F", Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return Numbered("Num ", Key - VK_NUMPAD0);
  for (const auto& [k, name] : kKeyNames)
    if (k == Key) return name;
  // An empty name marks a key with no text form; both conversions below treat it as no key.
  return "";
}

// The table order fixes the text: modifiers are always written Shift, Ctrl, Alt in that order.
const std::pair<TShortCut, const char*> kModifiers[] = {
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

LRESULT CALLBACK PopupListProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam);

}  // namespace

// ---- Shortcuts -----------------------------------------------------------------------------------

std::string ShortCutToText(TShortCut ShortCut) {
  // Only the low byte is the key: scCtrl | 'S' = 0x4053 gives "Ctrl+S".
  const std::string name = KeyName(ShortCut & 0xFF);
  // A key with no name gives empty text even with modifiers set, so the menu shows no shortcut for
  // it.
  if (name.empty()) return "";
  std::string text;
  for (const auto& [bit, prefix] : kModifiers)
    if (ShortCut & bit) text.append(prefix);
  return text + name;
}

TShortCut TextToShortCut(const std::string& Text) {
  std::string rest = Text;
  TShortCut modifiers = 0;
  // Prefixes are stripped over and over, in any order, until none matches: "ctrl+shift+F4" sets
  // scCtrl and scShift and leaves "F4".
  for (bool found = true; found;) {
    found = false;
    for (const auto& [bit, prefix] : kModifiers) {
      const std::string p = prefix;
      // The strict greater-than keeps at least one character after a prefix, so "Ctrl+" alone
      // keeps its text and then matches no key.
      if (rest.size() > p.size() && SameText(rest.substr(0, p.size()), p)) {
        modifiers |= bit;
        rest.erase(0, p.size());
        found = true;
      }
    }
  }
  // Every code from 1 to 255 is tried against KeyName, so parsing and printing share one table;
  // "F4" matches VK_F4 (0x73), giving scShift | 0x73 for "Shift+F4".
  for (int key = 1; key < 0x100; ++key) {
    const std::string name = KeyName(key);
    if (!name.empty() && SameText(name, rest)) return TShortCut(modifiers | key);
  }
  // Unknown key text, empty text and modifiers alone all give 0, the value for no shortcut.
  return 0;
}

void MeasureMenuItemText(TCanvas* Canvas, const std::string& Caption, TShortCut ShortCut, int GlyphSize,
                         int& Width, int& Height) {
  if (Caption == "-") {
    Width = 0;
    Height = GetSystemMetrics(SM_CYMENUSIZE) / 2;
    return;
  }
  RECT t{0, 0, 0, 0};
  // An empty caption is measured as a blank, so it still gets one text row of height.
  const std::string caption = Caption.empty() ? " " : Caption;
  DrawTextA(Canvas->Handle(), caption.c_str(), int(caption.size()), &t,
            DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT | DT_NOCLIP);
  Width = t.right - t.left;
  if (ShortCut) Width += 10 + Canvas->TextWidth(ShortCutToText(ShortCut));
  // Example: a 16-pixel text row with GlyphSize 16 gives max(20, 18) = 20.
  Height = std::max(int(t.bottom - t.top) + 4, GlyphSize + 2);
}

// ---- Menu items ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { FCommand = AllocateCommand(this); }

TMenuItem::~TMenuItem() {
  // Set first, so the Remove calls made by sub-items being freed skip refilling this menu, and
  // Changed does nothing.
  SetState(csDestroying);
  if (FAction) FAction->UnRegisterChanges(this);
  if (FParent) FParent->Remove(this);
  if (FHandle)
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  Clear();
  if (FHandle) DestroyMenu(FHandle);
  // Frees the command for reuse by AllocateCommand.
  Commands().erase(FCommand);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FSubMenuImages) FSubMenuImages = nullptr;
  if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}

void TMenuItem::SetAction(TBasicAction* Value) {
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (!Value) return;
  Value->RegisterChanges(this);
  ActionChanged(Value);
}

void TMenuItem::ActionChanged(TBasicAction* Action) {
  auto* action = ObjectAs<TAction>(Action);
  // Changes from any action other than the current one are ignored.
  if (!action || Action != FAction) return;
  // Only what differs: an unchanged item is not built again.
  if (FCaption != action->Caption()) SetCaption(action->Caption());
  if (FEnabled != action->Enabled()) SetEnabled(action->Enabled());
  if (FChecked != action->Checked()) SetChecked(action->Checked());
  if (FVisible != action->Visible()) SetVisible(action->Visible());
}

void TMenuItem::SetCaption(const std::string& Value) {
  FCaption = Value;
  Changed();
}
void TMenuItem::SetShortCut(TShortCut Value) {
  FShortCut = Value;
  Changed();
}
void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  // Only siblings that are radio items of the same group lose their check, and their FChecked is
  // set directly, so the single Changed below refills the parent's menu once for all of them.
  if (Value && FRadioItem && FParent)
    for (TMenuItem* other : FParent->FItems)
      if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex) other->FChecked = false;
  Changed();
}
void TMenuItem::SetEnabled(bool Value) {
  FEnabled = Value;
  Changed();
}
void TMenuItem::SetVisible(bool Value) {
  FVisible = Value;
  Changed();
}
void TMenuItem::SetDefault(bool Value) {
  FDefault = Value;
  Changed();
}
void TMenuItem::SetRadioItem(bool Value) {
  FRadioItem = Value;
  Changed();
}
void TMenuItem::SetGroupIndex(uint8_t Value) {
  FGroupIndex = Value;
  Changed();
}
void TMenuItem::SetImageIndex(int Value) {
  FImageIndex = Value;
  Changed();
}
void TMenuItem::SetSubMenuImages(TImageList* Value) {
  FSubMenuImages = Value;
  // Registers for removal notices, so Notification clears the pointer when the list is freed.
  if (Value) Value->FreeNotification(this);
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  // An item already in a parent, this one included, is taken out first.
  if (Item->FParent) Item->FParent->Remove(Item);
  // The index is checked after that removal: in a parent holding 3 items, moving one of them to
  // index 3 fails because only 2 remain.
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  // A first sub-item gives this item's entry a sub-menu: the parent's menu changes too.
  if (FHandle) RebuildHandle();
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
  // A parent being destroyed is not refilled; its destructor empties its system menu itself.
  if (ComponentState() & csDestroying) return;
  if (FHandle) RebuildHandle();
  Changed();
}

// Each delete runs the sub-item's destructor, which removes it from the back of FItems, so the
// loop ends when the vector is empty.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

// Climbs to the root, and only a menu's root item has FMenu set, so a tree not attached to a menu
// gives null.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

TImageList* TMenuItem::GetImageList() const {
  // The nearest ancestor with SubMenuImages wins; the menu's Images are used only when no ancestor
  // has any.
  for (const TMenuItem* p = FParent; p; p = p->FParent)
    if (p->FSubMenuImages) return p->FSubMenuImages;
  TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

HMENU TMenuItem::Handle() {
  if (!FHandle) {
    // Only a main menu's root gets a menu bar; every other item, including sub-items of a main
    // menu, gets a popup menu.
    FHandle = FMenu && FMenu->Is<TMainMenu>() ? CreateMenu() : CreatePopupMenu();
    RebuildHandle();
  }
  return FHandle;
}

bool TMenuItem::OwnerDrawn() const {
  TMenu* menu = GetParentMenu();
  // An item is owner-drawn when its menu is, or when it has its own draw handler.
  return (menu && menu->OwnerDraw()) || OnDrawItem;
}

void TMenuItem::AppendTo(HMENU Menu, UINT Position) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  const bool ownerDrawn = OwnerDrawn();
  if (IsLine()) info.fType |= MFT_SEPARATOR;
  if (FRadioItem) info.fType |= MFT_RADIOCHECK;
  if (ownerDrawn) info.fType |= MFT_OWNERDRAW;
  if (TMenu* menu = GetParentMenu(); menu && menu->IsRightToLeft()) info.fType |= MFT_RIGHTORDER;
  if (FChecked) info.fState |= MFS_CHECKED;
  if (!FEnabled) info.fState |= MFS_GRAYED;
  if (FDefault) info.fState |= MFS_DEFAULT;
  info.wID = FCommand;
  // Handle creates and fills the sub-item's menu on first use, so building one level builds the
  // levels below it.
  info.hSubMenu = FItems.empty() ? nullptr : Handle();
  // Stored so the entry can be traced back to the item.
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  std::string text = FCaption;
  if (const std::string s = ShortCutToText(FShortCut); !s.empty()) text += "\t" + s;
  // Owner-drawn entries and separators get no string; owner-drawn items draw their caption in
  // DrawItem.
  if (!ownerDrawn && !IsLine()) {
    info.fMask |= MIIM_STRING;
    info.dwTypeData = text.data();
  }
  InsertMenuItemA(Menu, Position, TRUE, &info);
}

void TMenuItem::RebuildHandle() {
  if (!FHandle) return;
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  UINT position = 0;
  for (TMenuItem* item : FItems)
    if (item->FVisible) item->AppendTo(FHandle, position++);
}

void TMenuItem::RebuildTree() {
  // Each level is refilled before its children, because refilling a level creates missing child
  // menus through AppendTo, and those are filled right away.
  RebuildHandle();
  for (TMenuItem* item : FItems) item->RebuildTree();
}

void TMenuItem::Changed() {
  // Skipped while loading, where Loaded calls it once at the end, and while the item is being
  // destroyed.
  if (ComponentState() & (csLoading | csDestroying)) return;
  if (FParent && FParent->FHandle) FParent->RebuildHandle();
  TMenu* menu = GetParentMenu();
  if (menu && !(menu->ComponentState() & (csLoading | csDestroying))) menu->MenuChanged();
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  Changed();
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Any other kind of parent leaves the item where it is.
  if (auto* menu = ObjectAs<TMenu>(Value))
    menu->Items()->Add(this);
  else if (auto* item = ObjectAs<TMenuItem>(Value))
    item->Add(this);
}

void TMenuItem::Click() {
  // OnClick wins over the action; with neither assigned the click does nothing.
  if (OnClick)
    OnClick(this);
  else if (FAction)
    FAction->Execute();
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  TImageList* images = GetImageList();
  int glyph = images ? images->Width() : 16;
  // A checked item keeps at least 16 pixels for the check mark: a 12-pixel image list gives 16
  // when checked.
  if (FChecked) glyph = std::max(glyph, 16);
  MeasureMenuItemText(ACanvas, FCaption, FShortCut, glyph, Width, Height);
  if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, const RECT& ARect, bool Selected) {
  if (OnDrawItem) {
    OnDrawItem(this, ACanvas, ARect, Selected);
    return;
  }
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  HDC dc = ACanvas->Handle();
  if (IsLine()) {
    RECT line = ARect;
    // A separator is an etched line across the vertical middle of its row.
    line.top += (ARect.bottom - ARect.top) / 2;
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  TImageList* images = GetImageList();
  const int glyph = images ? images->Width() : 16;
  RECT g{ARect.left + 2, ARect.top, ARect.left + 2 + glyph, ARect.bottom};
  // An image in range takes the glyph column; only without one is the check or radio bullet drawn
  // there.
  if (images && FImageIndex >= 0 && FImageIndex < images->Count())
    images->Draw(ACanvas, g.left, g.top + (g.bottom - g.top - images->Height()) / 2, FImageIndex);
  else if (FChecked)
    DrawFrameControl(dc, &g, DFC_MENU, FRadioItem ? DFCS_MENUBULLET : DFCS_MENUCHECK);
  SetBkMode(dc, TRANSPARENT);
  ACanvas->Font()->SetColor(!FEnabled ? clGrayText : Selected ? clHighlightText : clMenuText);
  // The text starts 4 pixels after the glyph column, and the shortcut is drawn right-aligned in
  // the same rectangle.
  RECT t{g.right + 4, ARect.top, ARect.right - 4, ARect.bottom};
  DrawTextA(dc, FCaption.c_str(), int(FCaption.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
  const std::string s = ShortCutToText(FShortCut);
  DrawTextA(dc, s.c_str(), int(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// ---- Menus ---------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  // The root item has no owner and is held by FItems; FMenu is how items find their menu through
  // GetParentMenu.
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  SetState(csDestroying);
  FItems.reset();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::RebuildHandles() { FItems->RebuildTree(); }

void TMenu::SetOwnerDraw(bool Value) {
  FOwnerDraw = Value;
  RebuildHandles();
  // While loading, Loaded rebuilds once instead.
  if (!(ComponentState() & csLoading)) MenuChanged();
}

void TMenu::SetImages(TImageList* Value) {
  FImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TMenu::SetBiDiMode(TMenuBiDiMode Value) {
  FBiDiMode = Value;
  RebuildHandles();
  if (!(ComponentState() & csLoading)) MenuChanged();
}

void TMenu::Loaded() {
  TComponent::Loaded();
  RebuildHandles();
}

namespace {
// Depth-first: each child is tested before its own descendants, and the root passed in is never
// tested itself.
TMenuItem* Find(TMenuItem* Item, uintptr_t Value, TFindItemKind Kind) {
  for (int i = 0; i < Item->Count(); ++i) {
    TMenuItem* c = Item->Items(i);
    const bool match = Kind == fkCommand  ? c->Command() == Value
                       : Kind == fkHandle ? c->HandleAllocated() && uintptr_t(c->Handle()) == Value
                                          : c->ShortCut() != 0 && c->ShortCut() == Value;
    if (match) return c;
    if (TMenuItem* found = Find(c, Value, Kind)) return found;
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(uintptr_t Value, TFindItemKind Kind) const {
  return Find(FItems.get(), Value, Kind);
}

bool TMenu::DispatchCommand(uint16_t Command) {
  TMenuItem* item = FindItem(Command, fkCommand);
  if (!item) return false;
  // The menu sends no command for a disabled item; one that comes anyway runs nothing.
  if (item->Enabled()) item->Click();
  return true;
}

TMainMenu::~TMainMenu() {
  // The window is detached only while it still shows this menu's bar; HandleAllocated first keeps
  // the check from creating a menu.
  if (WindowHandle && IsWindow(WindowHandle) && Items()->HandleAllocated() &&
      GetMenu(WindowHandle) == Handle())
    ::SetMenu(WindowHandle, nullptr);
}

void TMainMenu::MenuChanged() {
  if (WindowHandle && IsWindow(WindowHandle)) SendMessageA(WindowHandle, CM_MENUCHANGED, 0, 0);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner), FAlive(std::make_shared<bool>(true)) {}

TPopupMenu::~TPopupMenu() { *FAlive = false; }

void TPopupMenu::Popup(int X, int Y) {
  // This copy outlives the menu: if OnPopup destroys it, the destructor sets the flag to false and
  // Popup returns without touching members.
  std::shared_ptr<bool> alive = FAlive;
  if (OnPopup) OnPopup(this);
  if (!*alive) return;
  TrackItemMenu(FItems.get(), X, Y);
}

void TrackItemMenu(TMenuItem* Item, int X, int Y) {
  // The handlers may have changed since the menu was filled: owner-drawing follows them.
  Item->RebuildTree();
  // TPM_RETURNCMD returns the chosen command, or 0 when dismissed, instead of posting WM_COMMAND;
  // owning the menu through the popup list window sends its measure and draw requests there.
  const UINT command = UINT(TrackPopupMenu(Item->Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, X,
                                           Y, 0, PopupListWindow(), nullptr));
  // Looked up again: the menu may have gone while it was shown.
  if (TMenuItem* chosen = command ? FindMenuItemByCommand(command) : nullptr) chosen->Click();
}

// ---- The popup list window -----------------------------------------------------------------------

TMenuItem* FindMenuItemByCommand(UINT Command) {
  auto it = Commands().find(uint16_t(Command));
  // The range test rejects any command above 0xEFFF even when the narrowing cast maps it onto a
  // used id, as 0x10001 becomes 1.
  return Command <= kLastCommand && it != Commands().end() ? it->second : nullptr;
}

void AssignMenuFont(TFont* Font) {
  NONCLIENTMETRICSA m{};
  m.cbSize = sizeof m;
  // On failure the font is left unchanged.
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) return;
  HFONT f = CreateFontIndirectA(&m.lfMenuFont);
  if (!f) return;
  Font->SetHandle(f);
  DeleteObject(f);
}

bool DispatchMenuItemMessage(UINT Msg, LPARAM lParam) {
  if (Msg == WM_MEASUREITEM) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // itemID is the command, since AppendTo sets wID to FCommand.
    TMenuItem* item = m->CtlType == ODT_MENU ? FindMenuItemByCommand(m->itemID) : nullptr;
    if (!item) return false;
    // Measuring uses the screen's device context, as no menu window exists yet.
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    AssignMenuFont(canvas.Font());
    int width = int(m->itemWidth), height = int(m->itemHeight);
    PaintOnCanvas(&canvas, dc, [&] { item->MeasureItem(&canvas, width, height); });
    ReleaseDC(nullptr, dc);
    // Negative results from OnMeasureItem become 0.
    m->itemWidth = UINT(std::max(width, 0));
    m->itemHeight = UINT(std::max(height, 0));
    return true;
  }
  if (Msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    TMenuItem* item = d->CtlType == ODT_MENU ? FindMenuItemByCommand(d->itemID) : nullptr;
    if (!item) return false;
    TCanvas canvas;
    AssignMenuFont(canvas.Font());
    PaintOnCanvas(&canvas, d->hDC,
                  [&] { item->DrawItem(&canvas, d->rcItem, (d->itemState & ODS_SELECTED) != 0); });
    return true;
  }
  return false;
}

namespace {
LRESULT CALLBACK PopupListProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_MEASUREITEM || Msg == WM_DRAWITEM) {
    // Failures stop here: they cannot travel through the menu's own loop.
    try {
      if (DispatchMenuItemMessage(Msg, lParam)) return TRUE;
    } catch (const std::exception& e) {
      // The request is still reported handled, so the menu does not fall back to its default
      // handling.
      Application->HandleException(e.what());
      return TRUE;
    }
  }
  return DefWindowProcA(Window, Msg, wParam, lParam);
}
}  // namespace

HWND PopupListWindow() {
  // Built once, on the first call: the class is registered and its window created then, and every
  // later call returns that same window.
  static HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PopupListProc;
    wc.hInstance = TkInstance();
    wc.lpszClassName = "TPopupList";
    RegisterClassA(&wc);
    // A zero-sized popup window without WS_VISIBLE, used only to own the menus and receive their
    // messages.
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, TkInstance(),
                           nullptr);
  }();
  return window;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterMenus() {
  RegisterComponentClass<TMenuItem>();
  RegisterComponentClass<TMainMenu>();
  RegisterComponentClass<TPopupMenu>();
  // Each name a form description may use is bound to the setter that applies it, so loading goes
  // through the same rebuild logic as code.
  Published<TMenuItem>()
      .Property("Caption", &TMenuItem::SetCaption)
      .Property("ShortCut", &TMenuItem::SetShortCut)
      .Property("Checked", &TMenuItem::SetChecked)
      .Property("Enabled", &TMenuItem::SetEnabled)
      .Property("Visible", &TMenuItem::SetVisible)
      .Property("Default", &TMenuItem::SetDefault)
      .Property("RadioItem", &TMenuItem::SetRadioItem)
      .Property("GroupIndex", &TMenuItem::SetGroupIndex)
      .Property("ImageIndex", &TMenuItem::SetImageIndex)
      .Reference("SubMenuImages", &TMenuItem::SetSubMenuImages)
      .Reference("Action", &TMenuItem::SetAction)
      .Event("OnClick", &TMenuItem::OnClick)
      .Event("OnDrawItem", &TMenuItem::OnDrawItem)
      .Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
  Published<TMenu>()
      .Property("OwnerDraw", &TMenu::SetOwnerDraw)
      .Reference("Images", &TMenu::SetImages)
      .Property("BiDiMode", &TMenu::SetBiDiMode,
                {{"bdLeftToRight", mbLeftToRight}, {"bdRightToLeft", mbRightToLeft}});
  Published<TPopupMenu>()
      .Property("AutoPopup", &TPopupMenu::AutoPopup)
      .Event("OnPopup", &TPopupMenu::OnPopup);
}
