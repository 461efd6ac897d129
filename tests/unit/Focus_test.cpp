// Activation, keyboard focus and the mouse pointer.
#include <gtest/gtest.h>

#include <memory>

#include "FormFixture.h"
#include "tests/unit/MessageBoxWatch.h"
#include "tk/Dialogs.h"
#include "tk/Forms.h"
#include "tk/StdCtrls.h"

namespace {

// An empty form subclass that gives the fixture a type of its own.
class Tfrm_Focus : public TForm {
 public:
  TK_CLASS(Tfrm_Focus, TForm)
  using TForm::TForm;
};

// A bare custom control: it is windowed, so it has its own handle and gets mouse messages
// directly.
class TFocusProbe : public TCustomControl {
 public:
  TK_CLASS(TFocusProbe, TCustomControl)
  using TCustomControl::TCustomControl;
};

using FocusFixture = FormFixture<Tfrm_Focus>;

}  // namespace

// The form spans 520..620 by 380..460, so moving the pointer 200 pixels past the probe's corner
// puts it outside the form as well as the probe.
TEST_F(FocusFixture, WindowedControlGetsMouseEnterThenLeaveWhenThePointerGoes) {
  Form->SetBounds(520, 380, 100, 80);
  auto* c = new TFocusProbe(Form);
  c->SetParent(Form);
  c->SetBounds(10, 10, 50, 50);
  int enter = 0, leave = 0;
  c->OnMouseEnter = [&](TObject*) { ++enter; };
  c->OnMouseLeave = [&](TObject*) { ++leave; };
  Form->Show();
  POINT pt{3, 3};
  ClientToScreen(c->Handle(), &pt);
  SetCursorPos(pt.x, pt.y);  // the system tracks the leave only while the pointer is over us
  SendMessageA(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  // A second move inside the probe must not raise another enter, which the count of 1 checks.
  SendMessageA(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(leave, 0);
  SetCursorPos(pt.x + 200, pt.y + 200);
  // Leave arrives only through the message queue, so pump it: up to 300 rounds of 10 ms, about 3
  // seconds, stopping as soon as it fires.
  for (int i = 0; i < 300 && leave == 0; ++i) {
    Application->ProcessMessages();
    Sleep(10);
  }
  EXPECT_EQ(leave, 1);
  EXPECT_EQ(enter, 1);
}

TEST_F(FocusFixture, TabMovesTheFocusInTabOrderAndReturnPressesTheDefaultButton) {
  // Creation order makes the tab order edit, second, first; moving first to 1 gives edit, first,
  // second.
  auto* edit = Add<TEdit>(10, 10, 80, 21);
  auto* second = Add<TButton>(10, 40, 75, 25);
  auto* first = Add<TButton>(100, 40, 75, 25);
  first->SetTabOrder(1);  // between the edit and the second button
  first->SetDefault(true);
  int firstClicks = 0, secondClicks = 0;
  first->OnClick = [&](TObject*) { ++firstClicks; };
  second->OnClick = [&](TObject*) { ++secondClicks; };
  Form->Show();
  SetActiveWindow(Form->Handle());
  edit->SetFocus();
  // Posting rather than sending puts the key through the queue that ProcessMessages pumps, as a
  // real key press would go.
  auto key = [](TWinControl* c, WPARAM vk) {
    PostMessageA(c->Handle(), WM_KEYDOWN, vk, 0);
    Application->ProcessMessages();
  };
  key(edit, VK_RETURN);  // the focus is on no button: the default one answers
  EXPECT_EQ(firstClicks, 1);
  key(edit, VK_TAB);
  EXPECT_TRUE(first->Focused());
  key(first, VK_TAB);
  EXPECT_TRUE(second->Focused());
  key(second, VK_RETURN);  // a focused button answers Return itself
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 1);
  // Tab from the last control wraps back to the edit, which the form then reports as its active
  // control.
  key(second, VK_TAB);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(Form->ActiveControl(), edit);
}

TEST(InformationBox, IsOwnedByTheActiveFormWithTheOtherWindowsDisabled) {
  std::unique_ptr<Tfrm_Focus> other(TCustomForm::Create<Tfrm_Focus>(nullptr));
  other->SetBounds(150, 10, 100, 100);
  other->Show();
  // The form is shown after the other one and activated, so it, not the other, is the active form
  // the box should take as owner.
  std::unique_ptr<Tfrm_Focus> form(TCustomForm::Create<Tfrm_Focus>(nullptr));
  form->SetBounds(10, 10, 100, 100);
  form->Show();
  SetActiveWindow(form->Handle());
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveForm(), form.get());
  ASSERT_TRUE(IsWindowEnabled(other->Handle()));
  // The watch is given the other, inactive form, so the test also sees whether windows besides the
  // owner are disabled while the box is up and enabled again after.
  MessageBoxWatch watch(other->Handle());
  EXPECT_EQ(TaskMessageBox("Hello", "Information", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(watch.Answered());
  EXPECT_EQ(watch.Caption, "Information");
  EXPECT_EQ(watch.Text, "Hello");
  EXPECT_EQ(watch.Icon, LoadIcon(nullptr, IDI_INFORMATION));
  EXPECT_EQ(watch.Owner, form->Handle());
  EXPECT_TRUE(watch.OwnerWasDisabled);
  EXPECT_TRUE(watch.WatchedWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST(InformationBox, IsOwnedByTheApplicationWindowWhenNoFormIsActive) {
  // This relies on no form being left active by earlier tests; the owner is then the application
  // window.
  ASSERT_EQ(Screen->ActiveForm(), nullptr);
  MessageBoxWatch watch;
  EXPECT_EQ(TaskMessageBox("Corvanel is Already Run!", "Information", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(watch.Answered());
  EXPECT_EQ(watch.Text, "Corvanel is Already Run!");
  EXPECT_EQ(watch.Owner, Application->Handle());
}

TEST(InformationBox, GivesTheActivationBackToTheWindowThatHadIt) {
  // A window of the program that is no form: the box is not its own, yet it is active again after.
  std::unique_ptr<HWND__, decltype(&DestroyWindow)> window(
      CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 10, 100, 100, nullptr, nullptr,
                      nullptr, nullptr),
      DestroyWindow);
  // A plain STATIC window that the library knows nothing of, yet the activation should still
  // return to it.
  HWND bare = window.get();
  SetActiveWindow(bare);
  Application->ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), bare);
  MessageBoxWatch watch;
  TaskMessageBox("Hello", "Information", MB_OK | MB_ICONINFORMATION);
  ASSERT_TRUE(watch.Answered());
  EXPECT_TRUE(watch.Activated);  // else there was no activation to give back
  Application->ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), bare);
}
