/*
 * Hosts ActiveX controls inside our child windows through atl.dll's container window class and
 * drives them through IDispatch. TOleVariant owns the VARIANTs that carry arguments and results.
 * TOleControl creates the container once its own window exists, takes the control's IDispatch, and
 * routes every property read, property write and method call through Invoke. Settings made before
 * the window exists wait in FPending and are replayed in order once the control is created.
 * RegisterOleControls makes both control classes readable from form descriptions and forwards
 * their stored settings to the control by name.
 */
#include "tk/OleCtrls.h"

#include <cstdio>

#include "tk/FormReader.h"

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
const CLSID TShockwaveFlash::CLSID_ShockwaveFlash = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID TWebBrowser::CLSID_WebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// The table TOleScope calls through, filled with the system functions by its member defaults.
TOleScopeCalls OleScopeCalls;

namespace {

// atl.dll's control container window: no import library exists for it, so it is loaded by name.
using TAtlAxWinInit = BOOL(WINAPI*)();
using TAtlAxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

// Ready is true only when the module loaded, both entry points were found and AtlAxWinInit
// succeeded.
struct TAtl {
  HMODULE Module = nullptr;
  TAtlAxGetControl GetControl = nullptr;
  bool Ready = false;
};

// The function-local static runs the loader on the first call only and keeps its result, failure
// included, for the rest of the process, so a missing library is not tried again.
const TAtl& Atl() {
  static TAtl atl = [] {
    TAtl a;
    a.Module = LoadLibraryA("atl.dll");
    if (!a.Module) return a;
    auto init =
        reinterpret_cast<TAtlAxWinInit>(reinterpret_cast<void*>(GetProcAddress(a.Module, "AtlAxWinInit")));
    a.GetControl = reinterpret_cast<TAtlAxGetControl>(
        reinterpret_cast<void*>(GetProcAddress(a.Module, "AtlAxGetControl")));
    // The && chain short-circuits, so init() runs only when both lookups succeeded; it registers
    // the AtlAxWin class that CreateControl creates.
    a.Ready = init && a.GetControl && init();
    return a;
  }();
  return atl;
}

// Formats the code as eight upper-case hex digits; for example, E_NOINTERFACE becomes 0x80004002.
std::string HResultText(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// Success codes, S_FALSE included, pass silently; any failure throws with the step's name and the
// code.
void OleCheck(HRESULT hr, const std::string& what) {
  if (FAILED(hr)) throw EOleError(what + " failed (" + HResultText(hr) + ")");
}

// The braced text form is 38 characters plus the terminator, so a 40-character buffer holds it.
std::string GuidText(const CLSID& id) {
  wchar_t text[40];
  StringFromGUID2(id, text, 40);
  return WideToAnsi(text);
}

}  // namespace

// ---- TOleVariant --------------------------------------------------------------------------------

TOleVariant::TOleVariant(const std::string& Text) {
  VariantInit(&FValue);
  std::wstring wide = AnsiToWide(Text);
  V_VT(&FValue) = VT_BSTR;
  // The BSTR takes the wide string's full length rather than stopping at the first null character.
  V_BSTR(&FValue) = SysAllocStringLen(wide.data(), UINT(wide.size()));
}

TOleVariant::TOleVariant(bool Value) {
  VariantInit(&FValue);
  V_VT(&FValue) = VT_BOOL;
  V_BOOL(&FValue) = Value ? VARIANT_TRUE : VARIANT_FALSE;
}

TOleVariant::TOleVariant(int32_t Value) {
  VariantInit(&FValue);
  V_VT(&FValue) = VT_I4;
  V_I4(&FValue) = Value;
}

TOleVariant::TOleVariant(const TOleVariant& Other) {
  VariantInit(&FValue);
  // VariantInit gives VariantCopy an empty destination; a BSTR source is duplicated, not shared.
  OleCheck(VariantCopy(&FValue, const_cast<VARIANT*>(&Other.FValue)), "Copying a variant");
}

TOleVariant& TOleVariant::operator=(const TOleVariant& Other) {
  // VariantCopy clears the old value first, so the self-check stops a value from being cleared
  // before it is read.
  if (this != &Other)
    OleCheck(VariantCopy(&FValue, const_cast<VARIANT*>(&Other.FValue)), "Copying a variant");
  return *this;
}

std::string TOleVariant::AsString() const {
  // An empty variant reads as empty text without any conversion.
  if (Type() == VT_EMPTY) return {};
  VARIANT v;
  VariantInit(&v);
  // VARIANT_ALPHABOOL makes a boolean come out as "True" or "False" instead of "-1" or "0".
  OleCheck(VariantChangeType(&v, const_cast<VARIANT*>(&FValue), VARIANT_ALPHABOOL, VT_BSTR),
           "Converting a variant to text");
  std::string s = WideToAnsi(V_BSTR(&v), int(SysStringLen(V_BSTR(&v))));
  // The converted BSTR is freed here because s already holds its own copy.
  VariantClear(&v);
  return s;
}

bool TOleVariant::AsBoolean() const {
  VARIANT v;
  VariantInit(&v);
  OleCheck(VariantChangeType(&v, const_cast<VARIANT*>(&FValue), 0, VT_BOOL),
           "Converting a variant to a boolean");
  return V_BOOL(&v) != VARIANT_FALSE;
}

int32_t TOleVariant::AsInteger() const {
  VARIANT v;
  VariantInit(&v);
  // The conversion follows automation rules, and a value outside the 32-bit range fails and
  // throws.
  OleCheck(VariantChangeType(&v, const_cast<VARIANT*>(&FValue), 0, VT_I4),
           "Converting a variant to an integer");
  return V_I4(&v);
}

// ---- TOleControl --------------------------------------------------------------------------------

TOleControl::TOleControl(TComponent* AOwner, const CLSID& ClassID) : TWinControl(AOwner), FClassID(ClassID) {
  TabStop = true;
}

TOleControl::~TOleControl() {
  // The interface and the container go before our window, and both go before member FOle is
  // destroyed, so OLE is still running while the control is released.
  ReleaseControl();
  if (FHandle) {
    DestroyWindow(FHandle);  // before OLE goes: the container releases the control with it
    FHandle = nullptr;
  }
}

void TOleControl::CreateWnd() {
  TWinControl::CreateWnd();
  // The container is a child of FHandle, so the control can be created only after the base class
  // has made that window.
  CreateControl();
}

void TOleControl::CreateControl() {
  // Returns at once when a container exists or our window does not, so calls from CreateWnd and
  // DefaultDispatch can repeat without effect.
  if (FHostWnd || !FHandle) return;
  if (!Atl().Ready) throw EOleError("The control container (atl.dll) is not available");
  RECT r;
  GetClientRect(FHandle, &r);
  // The container creates the control named by its window text and activates it in place.
  FHostWnd =
      CreateWindowExA(0, "AtlAxWin", GuidText(FClassID).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                      0, r.right, r.bottom, FHandle, nullptr, TkInstance(), nullptr);
  if (!FHostWnd) throw EOleError("Cannot create the container of control " + GuidText(FClassID));
  IUnknown* unknown = nullptr;
  // A success with no object means the window text named nothing that could be created, and it is
  // reported as not registered.
  HRESULT hr = Atl().GetControl(FHostWnd, &unknown);
  if (SUCCEEDED(hr) && unknown) {
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&FDispatch));
    unknown->Release();
  } else if (SUCCEEDED(hr)) {
    hr = REGDB_E_CLASSNOTREG;
  }
  // Tearing down the container lets a later call try again from scratch; the throw carries the
  // real failure, or E_NOINTERFACE when the control offers no IDispatch.
  if (FAILED(hr) || !FDispatch) {
    FDispatch = nullptr;
    DestroyWindow(FHostWnd);
    FHostWnd = nullptr;
    OleCheck(FAILED(hr) ? hr : E_NOINTERFACE, "Creating control " + GuidText(FClassID));
  }
  std::vector<std::pair<std::string, TOleVariant>> pending;
  // FPending is emptied before the replay, so it stays empty even if a replayed setting throws,
  // and the settings after that one are dropped. The replay calls the DISPID overload, so nothing
  // is queued again.
  pending.swap(FPending);
  for (auto& [name, value] : pending) SetProperty(GetIDOfName(name), value);
}

void TOleControl::ReleaseControl() {
  if (FDispatch) {
    FDispatch->Release();
    FDispatch = nullptr;
  }
  if (FHostWnd) {
    // Each pointer is cleared after its release, so a second call does nothing.
    DestroyWindow(FHostWnd);
    FHostWnd = nullptr;
  }
}

void TOleControl::DestroyWnd() {
  // The control goes before our window, because the container is that window's child.
  ReleaseControl();
  TWinControl::DestroyWnd();
}

void TOleControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SIZE && FHostWnd)
    MoveWindow(FHostWnd, 0, 0, LOWORD(Message.LParam), HIWORD(Message.LParam), TRUE);
  TWinControl::WndProc(Message);
}

IDispatch* TOleControl::DefaultDispatch() {
  // HandleNeeded normally creates the control through CreateWnd; calling CreateControl again
  // covers the case where the window already existed.
  HandleNeeded();
  CreateControl();
  return FDispatch;
}

DISPID TOleControl::GetIDOfName(const std::string& Name) {
  std::wstring wide = AnsiToWide(Name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  // An unknown name makes GetIDsOfNames fail, and the throw names the member.
  OleCheck(DefaultDispatch()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
           "Looking up member " + Name);
  return id;
}

TOleVariant TOleControl::Invoke(DISPID Id, WORD Flags, const std::vector<TOleVariant>& Args,
                                const std::string& What) {
  // Automation takes the arguments last first.
  std::vector<VARIANT> reversed;
  // These are shallow copies still owned by Args, so none is cleared here; for example, the
  // arguments (a, b) go out as rgvarg {b, a}.
  for (auto it = Args.rbegin(); it != Args.rend(); ++it) reversed.push_back(*it->Ptr());
  // IDispatch requires a property write to name its single argument DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
  if (Flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  TOleVariant result;
  EXCEPINFO info{};
  HRESULT hr =
      DefaultDispatch()->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &params,
                                (Flags & DISPATCH_PROPERTYPUT) ? nullptr : result.Ptr(), &info, nullptr);
  // info is zero-filled, so each string is null or was allocated by the control, and all three are
  // freed whatever the result.
  std::string description = info.bstrDescription ? WideToAnsi(info.bstrDescription) : "";
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  // The control's own description, when it gives one, replaces the generic message such as
  // "Reading of member 125 failed (0x...)".
  if (FAILED(hr) && !description.empty()) throw EOleError(description);
  OleCheck(hr, What + " of member " + std::to_string(long(Id)));
  return result;
}

TOleVariant TOleControl::GetProperty(DISPID Id) { return Invoke(Id, DISPATCH_PROPERTYGET, {}, "Reading"); }

void TOleControl::SetProperty(DISPID Id, const TOleVariant& Value) {
  Invoke(Id, DISPATCH_PROPERTYPUT, {Value}, "Writing");
}

void TOleControl::SetProperty(const std::string& Name, const TOleVariant& Value) {
  // Only settings made before the control was first tried wait for it. Once our window exists the
  // control has been tried: a setting then goes to it, or fails as its creation does, instead of
  // piling up behind a control that cannot be made.
  if (!FDispatch && !FHandle) {
    FPending.emplace_back(Name, Value);
    return;
  }
  SetProperty(GetIDOfName(Name), Value);
}

TOleVariant TOleControl::CallMethod(DISPID Id, const std::vector<TOleVariant>& Args) {
  return Invoke(Id, DISPATCH_METHOD, Args, "Calling");
}

// ---- Form descriptions --------------------------------------------------------------------------

namespace {

// A stored setting that goes to the control by name: text, boolean or integer, as written.
TOleVariant StoredValue(const TValue& Value) {
  switch (Value.Kind) {
    case TValue::vaString:
      return TOleVariant(Value.AsString());
    case TValue::vaFalse:
    case TValue::vaTrue:
      return TOleVariant(Value.AsBoolean());
    // Every stored kind other than text or a boolean goes through AsInteger.
    default:
      return TOleVariant(Value.AsInteger());
  }
}

}  // namespace

void RegisterOleControls() {
  // The static initializer runs the registration once per process, however often this function is
  // called.
  static const bool done = [] {
    RegisterComponentClass<TShockwaveFlash>();
    RegisterComponentClass<TWebBrowser>();
    auto flash = Published<TShockwaveFlash>();
    for (const char* name :
         {"WMode", "Playing", "Loop", "Quality", "Menu", "AllowScriptAccess", "Scale", "Movie"})
      flash.Custom(name, [name = std::string(name)](TShockwaveFlash* control, const TValue& v, TReader&) {
        control->SetProperty(name, StoredValue(v));
      });
    return true;
  }();
  (void)done;
}
