// Hosting ActiveX controls with real windows: the stand-in Flash player and web browser controls
// registered in the test prefix, created by class identifier and called by name and by id.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "tests/unit/standins_testing.h"
#include "tk/FormReader.h"
#include "tk/Forms.h"
#include "tk/OleCtrls.h"

namespace {

// An empty form class, registered with the toolkit, that hosts the controls placed by each test.
class Tfrm_OleHost : public TForm {
 public:
  TK_CLASS(Tfrm_OleHost, TForm)
  using TForm::TForm;
};

struct OleFixture : ::testing::Test {
  standins_testing::OwnSettings Settings;
  Tfrm_OleHost* Form = nullptr;
  void SetUp() override {
    Form = TCustomForm::Create<Tfrm_OleHost>(nullptr);
    // With no border, the form's client area starts at its window's corner, which is where the
    // tests place the controls.
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(40, 40, 320, 240);
  }
  void TearDown() override { delete Form; }
  template <class T>
  T* Place() {
    T* c = new T(Form);
    c->SetParent(Form);
    c->SetBounds(10, 10, 200, 150);
    return c;
  }
  // Looks for an exact match anywhere in the log, so it cannot tell the order of calls.
  bool Logged(const std::string& line) const {
    for (const std::string& l : Settings.LogLines())
      if (l == line) return true;
    return false;
  }
  // The container window that holds the control: our window's only child.
  static HWND HostOf(TWinControl* c) { return GetWindow(c->Handle(), GW_CHILD); }
};

TEST_F(OleFixture, FlashMovieAndPlayGoThroughDispatchByNameAndPlayingById) {
  auto* flash = Place<TShockwaveFlash>();
  Form->Show();
  // Asking for the dispatch after Show yields the control, and ControlCreated then holds.
  ASSERT_NE(flash->DefaultDispatch(), nullptr);
  EXPECT_TRUE(flash->ControlCreated());

  flash->SetPlaying(false);
  EXPECT_FALSE(flash->Playing());
  flash->SetMovie("C:\\temp\\one.swf");
  EXPECT_EQ(flash->Movie(), "C:\\temp\\one.swf");
  flash->Play();
  EXPECT_TRUE(flash->Playing());
  EXPECT_TRUE(Logged("Flash Movie C:\\temp\\one.swf"));
  EXPECT_TRUE(Logged("Flash Play"));
  // SetPlaying(false) reaches the control as the value 0.
  EXPECT_TRUE(Logged("Flash Playing 0"));
  // Name lookup ignores case: "playing" gives the same id as the Playing property uses.
  EXPECT_EQ(flash->GetIDOfName("playing"), TShockwaveFlash::DISPID_Playing);
}

// Settings made before the window exists are kept and applied when the control is made. Both Movie
// settings reach it, the first before the second, rather than only the last.
TEST_F(OleFixture, SettingsGivenBeforeTheControlExistsReachItInOrder) {
  auto* flash = Place<TShockwaveFlash>();
  flash->SetProperty("WMode", TOleVariant("Window"));
  flash->SetProperty("Loop", TOleVariant(true));
  flash->SetProperty("Movie", TOleVariant("first.swf"));
  flash->SetProperty("Movie", TOleVariant("second.swf"));
  // SetProperty alone does not create the control; showing the form does.
  EXPECT_FALSE(flash->ControlCreated());
  Form->Show();
  EXPECT_EQ(flash->GetProperty("WMode").AsString(), "Window");
  EXPECT_TRUE(flash->GetProperty("Loop").AsBoolean());
  EXPECT_EQ(flash->Movie(), "second.swf");
  auto lines = Settings.LogLines();
  auto first = std::find(lines.begin(), lines.end(), "Flash Movie first.swf");
  auto second = std::find(lines.begin(), lines.end(), "Flash Movie second.swf");
  ASSERT_NE(first, lines.end());
  EXPECT_LT(first, second);
}

TEST_F(OleFixture, ContainerFillsTheControlAndFollowsItsSize) {
  auto* flash = Place<TShockwaveFlash>();
  Form->Show();
  // Asking for the dispatch makes sure the control is made before its container window is looked
  // up.
  flash->DefaultDispatch();
  HWND host = HostOf(flash);
  ASSERT_NE(host, nullptr);
  RECT r;
  GetClientRect(host, &r);
  // The container's client area is the control's full 200 by 150.
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 150);
  flash->SetBounds(0, 0, 120, 90);
  // After a resize, the container's outer size matches the control's new 120 by 90.
  GetWindowRect(host, &r);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 90);
}

TEST_F(OleFixture, FreeingTheControlTakesItsContainerWindow) {
  auto* flash = Place<TShockwaveFlash>();
  Form->Show();
  flash->DefaultDispatch();
  HWND own = flash->Handle();
  HWND host = HostOf(flash);
  // Deleting the control destroys its container window as well as its own window.
  delete flash;
  EXPECT_FALSE(IsWindow(host));
  EXPECT_FALSE(IsWindow(own));
}

TEST_F(OleFixture, UnknownMemberAndUnregisteredClassRaiseOleErrors) {
  auto* flash = Place<TShockwaveFlash>();
  Form->Show();
  EXPECT_THROW(flash->GetIDOfName("NoSuchMember"), EOleError);
  // An id the control does not know fails just as an unknown name does.
  EXPECT_THROW(flash->GetProperty(DISPID(9999)), EOleError);

  // {0BADC0DE-0000-4000-8000-000000000001}: registered nowhere.
  const CLSID nowhere = {0x0BADC0DE, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
  // No class is registered under this identifier, so making the control fails while it is being
  // parented or asked for its dispatch.
  auto* none = new TOleControl(Form, nowhere);
  none->SetBounds(0, 0, 50, 50);
  EXPECT_THROW(
      {
        none->SetParent(Form);
        none->DefaultDispatch();
      },
      EOleError);
  EXPECT_FALSE(none->ControlCreated());
  // The toolkit window is still made, but no container window is put inside it.
  ASSERT_TRUE(none->HandleAllocated());
  EXPECT_EQ(GetWindow(none->Handle(), GW_CHILD), nullptr);
  // A failed creation is tried again on the next call, and fails again.
  EXPECT_THROW(none->DefaultDispatch(), EOleError);
  // A setting made now fails as the creation does, each time: none waits for a control that
  // cannot be made.
  for (int i = 0; i < 2; ++i) EXPECT_THROW(none->SetProperty("Movie", TOleVariant("x.swf")), EOleError);
}

TEST_F(OleFixture, BrowserNavigatesByNameAndShowsThroughVisibleById) {
  auto* web = Place<TWebBrowser>();
  Form->Show();
  // The URL given to Navigate comes back through the LocationURL property.
  web->Navigate("http://127.0.0.1/page.htm");
  EXPECT_EQ(web->GetProperty("LocationURL").AsString(), "http://127.0.0.1/page.htm");
  web->SetBrowserVisible(false);
  EXPECT_FALSE(web->BrowserVisible());
  web->SetBrowserVisible(true);
  EXPECT_TRUE(web->BrowserVisible());
}

// The OLE starts and stops the class library makes, through the system's own functions.
std::atomic<int> OleStarts{0}, OleStops{0};
// Counting wrappers that pass each call on to the system's OleInitialize and OleUninitialize.
HRESULT WINAPI CountedOleInitialize(LPVOID Reserved) {
  ++OleStarts;
  return OleInitialize(Reserved);
}
void WINAPI CountedOleUninitialize() {
  ++OleStops;
  OleUninitialize();
}

// The class library's OLE calls are swapped for the counters and restored at the end. The checks
// are EXPECTs, so the restore runs even when one of them fails.
TEST(OleControl, StopsTheThreadsOleOnlyWhenItStartedIt) {
  const TOleScopeCalls system = OleScopeCalls;
  OleScopeCalls = {CountedOleInitialize, CountedOleUninitialize};
  // Each run uses a fresh thread, since OLE and COM state belongs to a thread. On it COM is set up
  // in the given model, a control with no class is made and deleted, and COM is undone only if it
  // was set up there.
  auto made = [](bool Multithreaded) {
    OleStarts = OleStops = 0;
    std::thread([&] {
      const HRESULT com =
          CoInitializeEx(nullptr, Multithreaded ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
      delete new TOleControl(nullptr, CLSID_NULL);
      if (SUCCEEDED(com)) CoUninitialize();
    }).join();
    return std::pair<int, int>(OleStarts, OleStops);
  };
  // On a thread whose COM was set up multithreaded OLE cannot start, and that COM is not stopped.
  EXPECT_EQ(made(true), std::make_pair(1, 0));
  // On an apartment-threaded thread OLE starts, so the control stops it once when it is deleted.
  EXPECT_EQ(made(false), std::make_pair(1, 1));
  OleScopeCalls = system;
}

TEST(OleVariant, ConvertsAndCopiesDeeply) {
  TOleVariant text("12");
  TOleVariant copy = text;
  EXPECT_EQ(copy.Type(), VT_BSTR);
  // The copy holds its own string, not the same pointer, so each variant frees its own.
  EXPECT_NE(V_BSTR(copy.Ptr()), V_BSTR(text.Ptr()));
  EXPECT_EQ(copy.AsInteger(), 12);
  EXPECT_EQ(TOleVariant(true).AsString(), "True");
  EXPECT_EQ(TOleVariant(int32_t(7)).AsString(), "7");
  // An empty variant reads as an empty string.
  EXPECT_EQ(TOleVariant().AsString(), "");
  // Text that is not a number fails to convert instead of giving 0.
  EXPECT_THROW(TOleVariant("words").AsInteger(), EOleError);
  // A byte above 127 converts to wide text and back through the ANSI code page.
  EXPECT_EQ(AnsiToWide("ab\xE9"), L"ab\u00E9");
  EXPECT_EQ(WideToAnsi(L"ab\u00E9"), "ab\xE9");
}

class Tfrm_FlashForm : public TForm {
 public:
  TK_CLASS(Tfrm_FlashForm, TForm)
  using TForm::TForm;
  // Published below, so that the reader stores the player object named sflash in this field.
  TShockwaveFlash* sflash = nullptr;
};

TEST_F(OleFixture, FormDescriptionsCarryTheFlashPlayersStoredSettings) {
  // Registers the control classes so that the reader can make a TShockwaveFlash from its class
  // name.
  RegisterOleControls();
  Published<Tfrm_FlashForm>().Field("sflash", &Tfrm_FlashForm::sflash);
  auto* form = new Tfrm_FlashForm(nullptr);
  ReadComponentText(form,
                    "object frm_Flash: Tfrm_FlashForm\n"
                    "  object sflash: TShockwaveFlash\n"
                    "    WMode = 'Window'\n    Playing = True\n    Loop = True\n    Quality = 1\n"
                    "    Menu = False\n    AllowScriptAccess = 'always'\n    Scale = 'ShowAll'\n"
                    "  end\nend\n");
  ASSERT_NE(form->sflash, nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  // The player is parented and sized here before the form is shown.
  form->sflash->SetParent(form);
  form->sflash->SetBounds(0, 0, 200, 100);
  form->Show();
  EXPECT_EQ(form->sflash->GetProperty("WMode").AsString(), "Window");
  EXPECT_EQ(form->sflash->GetProperty("Quality").AsInteger(), 1);
  EXPECT_EQ(form->sflash->GetProperty("Scale").AsString(), "ShowAll");
  EXPECT_EQ(form->sflash->GetProperty("AllowScriptAccess").AsString(), "always");
  EXPECT_FALSE(form->sflash->GetProperty("Menu").AsBoolean());
  EXPECT_TRUE(form->sflash->GetProperty("Loop").AsBoolean());
  // Playing = True from the description reaches the control as the value 1.
  EXPECT_TRUE(Logged("Flash Playing 1"));
  // This form is not the fixture's Form, so TearDown would not free it.
  delete form;
}

}  // namespace
