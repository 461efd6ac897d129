// Test helpers: answers the next message box of the calling thread from another thread, as a user
// would, after noting its caption, text, icon, owner, whether it became the active window and whether
// a given window was disabled while it was up; or counts the failure reports of the calling thread,
// keeping their boxes from coming up.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A message box is a dialog of the system's class.
inline bool IsBox(HWND Wnd) {
  char cls[32] = "";
  return GetClassNameA(Wnd, cls, sizeof cls) && lstrcmpA(cls, "#32770") == 0;
}

class MessageBoxWatch {
 public:
  // then runs on the watching thread once the watch is over: the box answered, gone, or never come.
  explicit MessageBoxWatch(HWND watchDisabled = nullptr, std::function<void()> then = nullptr)
      : FThreadId(GetCurrentThreadId()), FWatchDisabled(watchDisabled), FThen(std::move(then)) {
    Current() = this;
    // The box's thread is the calling one: its hooks see every message the box gets and how it goes.
    FHooks[0] = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, FThreadId);
    FHooks[1] = SetWindowsHookExA(WH_GETMESSAGE, Taken, nullptr, FThreadId);
    FHooks[2] = SetWindowsHookExA(WH_CBT, Cbt, nullptr, FThreadId);
    FThread = std::thread([this] { Run(); });
  }
  ~MessageBoxWatch() {
    FStop = true;
    Join();
    for (HHOOK h : FHooks) UnhookWindowsHookEx(h);
    Current() = nullptr;
  }
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

  // Waits for the watch to be over (five seconds at most for the box to come). True only when the
  // box was still up when it was answered and went because of the answer; otherwise what the box
  // got before it went is printed.
  bool Answered() {
    Join();
    if (FShown && !FAnswered) std::fprintf(stderr, "%s", Trace().c_str());
    return FAnswered;
  }
  // Stops watching at once; true when a box came up meanwhile.
  bool Seen() {
    FStop = true;
    Join();
    return FShown;
  }
  // Read from the box while it was up.
  std::string Caption, Text;
  HICON Icon = nullptr;
  HWND Owner = nullptr;
  bool OwnerWasDisabled = false, WatchedWasDisabled = false, HasOk = false, HasCancel = false;
  // The box became the active window while it was up.
  bool Activated = false;

 private:
  static MessageBoxWatch*& Current() {
    static MessageBoxWatch* current = nullptr;
    return current;
  }
  void Join() {
    if (FThread.joinable()) FThread.join();
    Activated = FActivated;
  }

  void Run() {
    for (int i = 0; i < 500 && !FStop && !FShown; ++i) Sleep(10);
    if (FShown) Answer(FBox);
    if (FThen) FThen();
  }
  void Answer(HWND box) {
    // The box shows its texts and icon before it shows itself. It is answered once it is active, or
    // after two seconds, and then a moment later, as a user would: a box gone within milliseconds of
    // its activation can see Wine's late focus change for it take the activation to the desktop.
    for (int j = 0; j < 200 && !FEnded; ++j) {
      GUITHREADINFO gui{};
      gui.cbSize = sizeof gui;
      if (GetGUIThreadInfo(FThreadId, &gui) && gui.hwndActive == box) break;
      Sleep(10);
    }
    Sleep(50);
    if (FEnded) return;
    Note("answered (posted WM_COMMAND IDOK)");
    FAnswerPosted = true;
    if (!PostMessageA(box, WM_COMMAND, IDOK, 0)) return;
    for (int i = 0; i < 500 && !FEnded; ++i) Sleep(10);
    FAnswered = FEnded && FAnswerTaken;
  }
  // On the box's thread as it takes the answer: what it shows then, and which windows it disabled.
  void Read(HWND box) {
    char caption[512] = "", text[512] = "";
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    Caption = caption;
    Text = text;
    Icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 0x440, STM_GETICON, 0, 0));
    Owner = GetWindow(box, GW_OWNER);
    OwnerWasDisabled = Owner && !IsWindowEnabled(Owner);
    HasOk = GetDlgItem(box, IDOK);
    HasCancel = GetDlgItem(box, IDCANCEL);
    if (FWatchDisabled) WatchedWasDisabled = !IsWindowEnabled(FWatchDisabled);
  }

  // What the box got, kept for the report of a box that went without taking the answer.
  void Note(const std::string& What) {
    char line[160];
    std::snprintf(line, sizeof line, "  %6lu ms  ", GetTickCount() - FStart);
    std::lock_guard<std::mutex> lock(FLock);
    FTrace.push_back(line + What);
    if (FTrace.size() > 60) FTrace.erase(FTrace.begin());  // the last of it tells how the box went
  }
  std::string Trace() {
    std::lock_guard<std::mutex> lock(FLock);
    std::string all = "MessageBoxWatch: the box went without taking the answer; it got:\n";
    for (const std::string& l : FTrace) all += l + "\n";
    return all;
  }
  // The messages that can end a box or tell of its activation, focus and input, and any private one.
  static bool Telling(UINT Msg) {
    switch (Msg) {
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_CLOSE:
      case WM_QUIT:
      case WM_DESTROY:
      case WM_ENDSESSION:
      case WM_CANCELMODE:
      case WM_SHOWWINDOW:
      case WM_ENABLE:
      case WM_ACTIVATE:
      case WM_ACTIVATEAPP:
      case WM_NCACTIVATE:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR:
      case WM_SYSKEYDOWN:
      case WM_SYSCHAR:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_NCLBUTTONDOWN:
      case WM_TIMER:
        return true;
      default:
        return Msg >= WM_USER;
    }
  }
  // Who holds the activation and the foreground as the box goes.
  static std::string Holder(HWND Wnd) {
    char cls[64] = "", title[64] = "";
    DWORD pid = 0;
    GetClassNameA(Wnd, cls, sizeof cls);
    GetWindowTextA(Wnd, title, sizeof title);
    GetWindowThreadProcessId(Wnd, &pid);
    char s[200];
    std::snprintf(s, sizeof s, "%p %s \"%s\" of process %lu%s", static_cast<void*>(Wnd), cls, title, pid,
                  pid == GetCurrentProcessId() ? " (this one)" : "");
    return s;
  }
  void Saw(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam, const char* How) {
    HWND box = FBox;
    if (!box) return;
    if (Msg == WM_SHOWWINDOW && Wnd == box && wParam && !FShown) {
      char text[200] = "";
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      Note(std::string("shown, saying \"") + text + "\"");
      FShown = true;
    }
    if (Wnd && Wnd != box && !IsChild(box, Wnd)) return;  // the box, its controls and the thread
    if (Msg == WM_ACTIVATE && Wnd == box && LOWORD(wParam) != WA_INACTIVE) FActivated = true;
    if (Msg == WM_COMMAND && Wnd == box && wParam == IDOK && lParam == 0 && FAnswerPosted && !FAnswerTaken &&
        *How == 'p')
      if ((FAnswerTaken = IsWindowVisible(box))) Read(box);  // EndDialog hides the box before it goes
    if (!Telling(Msg) || (Wnd != box && (Msg == WM_SHOWWINDOW || Msg == WM_DESTROY))) return;
    char line[200];
    const DWORD from = InSendMessageEx(nullptr);
    std::snprintf(line, sizeof line, "%s 0x%04x (%llx, %llx) to %s %p%s", How, Msg,
                  static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam),
                  Wnd == box ? "the box"
                  : Wnd      ? "its control"
                             : "the thread",
                  static_cast<void*>(Wnd), *How == 's' && (from & ISMEX_SEND) ? " from another thread" : "");
    Note(line);
  }
  static LRESULT CALLBACK Sent(int Code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (Code == HC_ACTION && Current())
      Current()->Saw(call->hwnd, call->message, call->wParam, call->lParam, "sent");
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }
  static LRESULT CALLBACK Taken(int Code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (Code == HC_ACTION && wParam == PM_REMOVE && Current())
      Current()->Saw(msg->hwnd, msg->message, msg->wParam, msg->lParam, "posted");
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }
  static LRESULT CALLBACK Cbt(int Code, WPARAM wParam, LPARAM lParam) {
    MessageBoxWatch* self = Current();
    // The box is followed from its making: it takes the activation before it shows.
    const auto* made = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    if (Code == HCBT_CREATEWND && self && !self->FShown && !(made->lpcs->style & WS_CHILD) &&
        IsBox(reinterpret_cast<HWND>(wParam))) {
      self->FBox = reinterpret_cast<HWND>(wParam);
      self->FEnded = self->FActivated = false;  // of an earlier one that never showed
      self->Note("made");
    }
    if (Code == HCBT_DESTROYWND && self && self->FBox && reinterpret_cast<HWND>(wParam) == self->FBox) {
      self->Note("destroyed; active " + Holder(GetActiveWindow()) + ", foreground " +
                 Holder(GetForegroundWindow()));
      self->FEnded = true;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }

  DWORD FThreadId;
  HWND FWatchDisabled;
  std::function<void()> FThen;
  const DWORD FStart = GetTickCount();
  HHOOK FHooks[3] = {};
  std::atomic<HWND> FBox{nullptr};
  std::atomic<bool> FStop{false}, FShown{false}, FEnded{false}, FActivated{false}, FAnswerPosted{false},
      FAnswerTaken{false};
  bool FAnswered = false;
  std::mutex FLock;
  std::vector<std::string> FTrace;
  std::thread FThread;
};

// Counts the failure reports of the calling thread and keeps their boxes from coming up, so that a
// report too many fails a test at once instead of waiting for an answer.
class TReportCount {
 public:
  TReportCount() : FHook(SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) { Count = 0; }
  ~TReportCount() { UnhookWindowsHookEx(FHook); }
  TReportCount(const TReportCount&) = delete;
  TReportCount& operator=(const TReportCount&) = delete;
  static inline int Count = 0;

 private:
  static LRESULT CALLBACK Refuse(int Code, WPARAM wParam, LPARAM lParam) {
    if (Code == HCBT_CREATEWND && IsBox(reinterpret_cast<HWND>(wParam))) {
      ++Count;
      return 1;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }
  HHOOK FHook;
};
