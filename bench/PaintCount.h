// How a window first comes on screen: the moment it is shown, the moment it is completely painted,
// and how often it and each window below it painted its client (WM_PAINT) and its frame
// (WM_NCPAINT) from then until a moment after. Hooks on the calling thread, which must be the
// window's, see every paint it handles, sent or taken from its queue. The start-up benchmarks and
// the tests share it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace startup_timing {

// Milliseconds since the system created this process.
inline double Now() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  auto ticks = [](FILETIME t) { return int64_t(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime); };
  return double(ticks(now) - ticks(created)) / 10000;
}

class TPaintCount {
 public:
  static std::string ClassOf(HWND Wnd) {
    char name[128] = {};
    GetClassNameA(Wnd, name, sizeof name);
    return name;
  }
  struct TWindowPaints {
    HWND Window;
    std::string Name;
    int Paint = 0, Frame = 0;
  };
  // A window of the form's as it was once the form was completely painted.
  struct TShownWindow {
    HWND Window;
    std::string Name;
    bool HasClient;  // some of its client is not covered by the children it clips
  };
  // How a window is named in the counts; by default its class name.
  static inline std::string (*NameOf)(HWND Window) = ClassOf;
  // How long the form's thread stays idle, with nothing painted, before the form counts as complete.
  static constexpr DWORD QuietMs = 100;

  // Watches the first top-level window of the class to be shown on this thread.
  explicit TPaintCount(std::string ClassName) : FClass(std::move(ClassName)) {
    std::lock_guard<std::mutex> lock(Lock());
    if (Counts().empty()) {
      Hooks()[0] = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId());
      Hooks()[1] = SetWindowsHookExA(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId());
    }
    Counts().push_back(this);
  }
  ~TPaintCount() {
    std::lock_guard<std::mutex> lock(Lock());
    std::erase(Counts(), this);
    if (Counts().empty())
      for (HHOOK& h : Hooks()) {
        UnhookWindowsHookEx(h);
        h = nullptr;
      }
  }
  TPaintCount(const TPaintCount&) = delete;
  TPaintCount& operator=(const TPaintCount&) = delete;

  // The window painted since it was shown, nothing of it or below it, frame or client, is left to
  // paint, and its thread has nothing posted and no timer due; and all that stayed so, with no
  // paint, for QuietMs. It is on screen as it will stay, since the moment that quiet began. One
  // thread at a time may ask, any thread.
  bool CompletelyPainted() {
    if (FPainted) return true;
    // Once it has been quiet long enough, the last answer also notes the form's windows as they are.
    FWantShape = FQuietFrom && Now() - FQuietFrom >= QuietMs;
    if (!Settled() || !Ask() || (FQuietFrom && FIdlePaints != FQuietPaints)) {
      FQuietFrom = 0;
      return false;
    }
    if (!FQuietFrom) {
      FQuietFrom = FIdleAt;
      FQuietPaints = FIdlePaints;
    } else if (FWantShape) {
      FPaintedAt = FQuietFrom;
      FPainted = true;
    }
    return FPainted;
  }
  // Paints from now on are not counted.
  void StopCounting() { FStopped = true; }

  HWND Form() const { return FForm; }
  double Shown() const { return FShownAt; }
  double Painted() const { return FPaintedAt; }
  // Each window that painted, in the order of its first paint.
  std::vector<TWindowPaints> Windows() const {
    std::lock_guard<std::mutex> lock(Lock());
    return FWindows;
  }
  // The form and every window below it that was visible once it was completely painted.
  const std::vector<TShownWindow>& Shape() const { return FShape; }

 private:
  bool Settled() const {
    HWND form = FForm;
    return form && FFormPainted && IsWindowVisible(form) && !LeftToPaint(form);
  }
  // Asked about a window that has only its frame left to paint, GetUpdateRect says yes, with an empty
  // rectangle.
  static bool LeftToPaint(HWND Wnd) {
    if (GetUpdateRect(Wnd, nullptr, FALSE)) return true;
    for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (IsWindowVisible(c) && LeftToPaint(c)) return true;
    return false;
  }
  static bool HasClient(HWND Wnd) {
    RECT r;
    GetClientRect(Wnd, &r);
    HRGN rest = CreateRectRgnIndirect(&r);
    if (GetWindowLongA(Wnd, GWL_STYLE) & WS_CLIPCHILDREN)
      for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&r), 2);
        HRGN child = CreateRectRgnIndirect(&r);
        CombineRgn(rest, rest, child, RGN_DIFF);
        DeleteObject(child);
      }
    const bool has = GetRgnBox(rest, &r) != NULLREGION;
    DeleteObject(rest);
    return has;
  }
  static std::vector<TShownWindow> ShapeOf(HWND Wnd) {
    std::vector<TShownWindow> shape{{Wnd, NameOf(Wnd), HasClient(Wnd)}};
    for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (IsWindowVisible(c))
        for (TShownWindow& w : ShapeOf(c)) shape.push_back(std::move(w));
    return shape;
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<TPaintCount*>& Counts() {
    static std::vector<TPaintCount*> counts;
    return counts;
  }
  static HHOOK (&Hooks())[2] {
    static HHOOK hooks[2] = {};
    return hooks;
  }
  // Whether the form's thread is idle. Seen from here, a paint under way looks done, and what the
  // thread has queued is not seen at all: the thread answers between two messages, when none is
  // under way.
  bool Ask() {
    const WPARAM asked = ++FAsked;
    DWORD_PTR reply;
    return SendMessageTimeoutA(FForm, WM_NULL, asked, LPARAM(this), SMTO_NORMAL, 100, &reply) &&
           FIdleFor == asked;
  }
  void Answer(WPARAM Asked) {
    // Asking clears the thread's news of what it has queued, which a wait in its message loop
    // waits for: a post gives the news back.
    const DWORD queued = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_TIMER | QS_PAINT));
    if (queued) PostMessageA(FForm, WM_NULL, 0, 0);
    if (queued || !Settled()) return;
    if (FWantShape) FShape = ShapeOf(FForm);
    FIdleAt = Now();
    FIdlePaints = FPaints.load();
    FIdleFor = Asked;
  }
  void Seen(HWND Wnd, UINT Msg, WPARAM wParam) {
    if (!FForm) {
      if (Msg == WM_SHOWWINDOW && wParam && !(GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD) &&
          ClassOf(Wnd) == FClass) {
        FShownAt = Now();
        FForm = Wnd;
      }
      return;
    }
    if ((Msg != WM_PAINT && Msg != WM_NCPAINT) || FStopped) return;
    if (Wnd != FForm && !IsChild(FForm, Wnd)) return;
    auto it = FWindows.begin();
    while (it != FWindows.end() && it->Window != Wnd) ++it;
    if (it == FWindows.end()) it = FWindows.insert(it, {Wnd, NameOf(Wnd)});
    (Msg == WM_PAINT ? it->Paint : it->Frame) += 1;
    ++FPaints;
    if (Wnd == FForm) FFormPainted = true;
  }
  static void SeenByAll(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TPaintCount* asking = nullptr;
    {
      std::lock_guard<std::mutex> lock(Lock());
      for (TPaintCount* c : Counts())
        if (Msg == WM_NULL && lParam == LPARAM(c))
          asking = c;
        else
          c->Seen(Wnd, Msg, wParam);
    }
    // Answered without the lock: asking the queue lets the system handle its pending events, which
    // can send this thread messages that come through here again.
    if (asking) asking->Answer(wParam);
  }
  static LRESULT CALLBACK Sent(int Code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (Code == HC_ACTION) SeenByAll(call->hwnd, call->message, call->wParam, call->lParam);
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }
  static LRESULT CALLBACK Taken(int Code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (Code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_PAINT)
      SeenByAll(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return CallNextHookEx(nullptr, Code, wParam, lParam);
  }

  std::string FClass;
  std::atomic<HWND> FForm{nullptr};
  std::atomic<bool> FFormPainted{false}, FPainted{false}, FStopped{false};
  // Between the asking thread and the form's: the answer to the last question, and what it saw.
  std::atomic<bool> FWantShape{false};
  std::atomic<WPARAM> FIdleFor{0};
  std::atomic<int> FPaints{0}, FIdlePaints{0};
  std::atomic<double> FIdleAt{0};
  double FShownAt = 0, FPaintedAt = 0, FQuietFrom = 0;
  int FQuietPaints = 0;
  WPARAM FAsked = 0;
  std::vector<TWindowPaints> FWindows;
  std::vector<TShownWindow> FShape;
};

// Waits on a thread of its own until the windows of every count are completely painted, goes on
// counting their paints a moment longer (QuietMs), then stops the counts and, when asked to, closes
// the window of the last count; after Limit milliseconds it does so all the same.
class TPaintWatch {
 public:
  TPaintWatch(std::vector<TPaintCount*> Counts, bool Close, DWORD Limit = 30000)
      : FCounts(std::move(Counts)), FClose(Close), FLimit(Limit) {
    FThread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~TPaintWatch() {
    FStop = true;
    WaitForSingleObject(FThread, 5000);
    CloseHandle(FThread);
  }
  TPaintWatch(const TPaintWatch&) = delete;
  TPaintWatch& operator=(const TPaintWatch&) = delete;
  // Every window was completely painted, and the counts are over.
  bool Done() const { return FDone; }

 private:
  static DWORD WINAPI Run(void* Self) {
    auto* self = static_cast<TPaintWatch*>(Self);
    const DWORD start = GetTickCount();
    bool all = false;
    while (!self->FStop && !all && GetTickCount() - start < self->FLimit) {
      all = true;
      // Each is asked every time, so each is seen complete as soon as it is.
      for (TPaintCount* c : self->FCounts) all = c->CompletelyPainted() && all;
      if (!all) Sleep(1);
    }
    if (all) Sleep(TPaintCount::QuietMs);
    for (TPaintCount* c : self->FCounts) c->StopCounting();
    self->FDone = all;
    HWND last = self->FCounts.back()->Form();
    if (self->FClose && last) PostMessageA(last, WM_CLOSE, 0, 0);
    return 0;
  }
  std::vector<TPaintCount*> FCounts;
  bool FClose;
  DWORD FLimit;
  HANDLE FThread = nullptr;
  std::atomic<bool> FStop{false}, FDone{false};
};

}  // namespace startup_timing
