// Test helpers: answers the next message box of the calling thread from another thread, after
// noting its caption, text, icon and whether a given window was disabled while it was up; or counts
// the failure reports of the calling thread, keeping their boxes from coming up.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class MessageBoxWatch {
 public:
  // then runs on the watching thread right after the box was answered.
  explicit MessageBoxWatch(HWND watchDisabled = nullptr, std::function<void()> then = nullptr)
      : FThreadId(GetCurrentThreadId()),
        FWatchDisabled(watchDisabled),
        FThen(std::move(then)),
        FThread([this] { Run(); }) {}
  ~MessageBoxWatch() {
    FStop = true;
    FThread.join();
  }
  // Waits for the box to have been answered (or the watch to give up after five seconds).
  bool Answered() {
    FThread.join();
    FThread = std::thread([] {});
    return FAnswered;
  }
  // Stops watching at once; true when a box came up meanwhile (it was answered, so a box the
  // calling thread did not expect ends instead of hanging it).
  bool Seen() {
    FStop = true;
    return Answered();
  }
  std::string Caption, Text;
  HICON Icon = nullptr;
  bool OwnerWasDisabled = false;
  HWND Owner = nullptr;

 private:
  static BOOL CALLBACK Find(HWND wnd, LPARAM lp) {
    char cls[32] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(wnd)) {
      *reinterpret_cast<HWND*>(lp) = wnd;
      return FALSE;
    }
    return TRUE;
  }
  void Run() {
    for (int i = 0; i < 500 && !FStop; ++i) {
      HWND box = nullptr;
      EnumThreadWindows(FThreadId, Find, LPARAM(&box));
      if (box) {
        // Seen as it comes up, the box may not hold its texts yet, nor be active: its texts are kept
        // as soon as it shows them (every box of the programs has both), so that a box some other
        // program's window kept from the activation is read all the same. It is answered once it is
        // active too, or after two seconds, and then a moment later, as a user would: a box gone
        // within milliseconds of its activation can see Wine's late focus change for it take the
        // activation to the desktop afterwards.
        for (int j = 0; j < 200 && IsWindow(box); ++j) {
          char caption[512] = "", text[512] = "";
          GetWindowTextA(box, caption, sizeof caption);
          GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
          if (*text) {
            Caption = caption;
            Text = text;
          }
          GUITHREADINFO gui{};
          gui.cbSize = sizeof gui;
          if (*caption && *text && GetGUIThreadInfo(FThreadId, &gui) && gui.hwndActive == box) break;
          Sleep(10);
        }
        Sleep(50);
        Icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 0x440, STM_GETICON, 0, 0));
        Owner = GetWindow(box, GW_OWNER);
        if (FWatchDisabled) OwnerWasDisabled = !IsWindowEnabled(FWatchDisabled);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        FAnswered = true;
        if (FThen) FThen();
        return;
      }
      Sleep(10);
    }
  }
  DWORD FThreadId;
  HWND FWatchDisabled;
  std::function<void()> FThen;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FAnswered{false};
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
    char cls[32] = "";
    if (Code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls) &&
        lstrcmpA(cls, "#32770") == 0) {
      ++Count;
      return 1;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }
  HHOOK FHook;
};
