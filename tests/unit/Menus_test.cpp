// Toolkit menus on the menus test form: read nested from the form description, built into the
// window's system menus, changed, chosen and measured; a popup menu shown for its control.
#include "MenusTesting.h"

using namespace menustest;

namespace {

// Each test gets a fresh menus test form, made from its description and shown, so that the form's
// window and the system menus built from the items exist before the test reads them; TearDown
// deletes the form again.
class MenusTk : public testing::Test {
 protected:
  void SetUp() override {
    Form = TCustomForm::Create<TMenusTestForm>(nullptr);
    // The window must exist before the tests can call GetMenu on its handle and compare what it
    // returns with MainMenu1's handle.
    Form->Show();
  }
  void TearDown() override { delete Form; }
  TMenusTestForm* Form = nullptr;
};

// Checks the links from the description first: form to main menu, panel to popup menu, tool bar to
// tool menu, and Deep1 nested two levels down under View1 and More1. It then checks that the
// system menu mirrors those links: a top entry with children carries its child's menu handle, and
// a leaf such as Help1 carries the item's command.
TEST_F(MenusTk, TheDescriptionNestsTheItemsAndTheWindowShowsTheMainMenu) {
  ASSERT_EQ(Form->Menu(), Form->MainMenu1);
  EXPECT_EQ(Form->Panel1->PopupMenu(), Form->PopupMenu1);
  EXPECT_EQ(Form->ToolBar1->Menu(), Form->ToolMenu);
  TMenuItem* top = Form->MainMenu1->Items();
  ASSERT_EQ(top->Count(), 3);
  EXPECT_EQ(top->Items(1), Form->View1);
  EXPECT_EQ(Form->Deep1->Parent(), Form->More1);
  EXPECT_EQ(Form->Deep1->GetParentMenu(), Form->MainMenu1);
  EXPECT_EQ(Form->Open1->GetImageList(), Form->Images);
  HMENU bar = GetMenu(Form->Handle());
  ASSERT_EQ(bar, Form->MainMenu1->Handle());
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(Entry(bar, 0).SubMenu, Form->File1->Handle());
  EXPECT_EQ(Entry(bar, 2).ID, Form->Help1->Command());
  HMENU file = Form->File1->Handle();
  // The hidden item is left out.
  ASSERT_EQ(GetMenuItemCount(file), 4);
  // After the hidden item is left out, the order is Open, separator, Wrap and the disabled item.
  const TEntry open = Entry(file, 0), sep = Entry(file, 1), wrap = Entry(file, 2), locked = Entry(file, 3);
  // The menu text is the caption, a tab, then the shortcut as ShortCutToText writes it.
  EXPECT_EQ(open.Text, "&Open\tCtrl+O");
  EXPECT_TRUE(open.State & MFS_DEFAULT);
  EXPECT_EQ(open.ID, Form->Open1->Command());
  EXPECT_TRUE(sep.Type & MFT_SEPARATOR);
  EXPECT_TRUE(wrap.State & MFS_CHECKED);
  EXPECT_TRUE(locked.State & MFS_GRAYED);
  // Small1 is a radio item that starts checked, so its entry has both the radio-check type and the
  // checked state.
  const TEntry small = Entry(Form->View1->Handle(), 0);
  EXPECT_TRUE(small.Type & MFT_RADIOCHECK);
  EXPECT_TRUE(small.State & MFS_CHECKED);
  EXPECT_EQ(Entry(Form->View1->Handle(), 2).SubMenu, Form->More1->Handle());
}

// Changes to an item's properties are expected to show in the built menu at once, without
// rebuilding the form.
TEST_F(MenusTk, AChangeShowsInTheMenuAndAChosenCommandRunsTheItemsClick) {
  HMENU file = Form->File1->Handle();
  Form->Wrap1->SetCaption("&Wrap lines");
  EXPECT_EQ(Entry(file, 2).Text, "&Wrap lines");
  Form->Hidden1->SetVisible(true);
  // Showing Hidden1 raises File1's count from 4 to 5.
  EXPECT_EQ(GetMenuItemCount(file), 5);
  Form->File1->SetEnabled(false);
  EXPECT_TRUE(Entry(GetMenu(Form->Handle()), 0).State & MFS_GRAYED);
  // The window's menu commands reach the items; checking a radio item unchecks its group.
  SendMessageA(Form->Handle(), WM_COMMAND, Form->Large1->Command(), 0);
  // Clicked holds the names of the items whose OnClick ran.
  EXPECT_EQ(Form->Clicked, std::vector<std::string>{"Large1"});
  Form->Large1->SetChecked(true);
  EXPECT_FALSE(Form->Small1->Checked());
  EXPECT_FALSE(Entry(Form->View1->Handle(), 0).State & MFS_CHECKED);
  // Both lookups find items in the nested tree: one by command, across menus, and one by the
  // submenu handle, passed as an integer with fkHandle.
  EXPECT_EQ(FindMenuItemByCommand(Form->Deep1->Command()), Form->Deep1);
  EXPECT_EQ(Form->MainMenu1->FindItem(uintptr_t(Form->More1->Handle()), fkHandle), Form->More1);
}

TEST_F(MenusTk, TheItemsOwnMeasureTakesCaptionAndShortcutThenCallsOnMeasureItem) {
  // A 10 by 10 bitmap is used only for its canvas. It gets the menu font so that TextWidth here
  // measures text the way the item does.
  TBitmap probe(10, 10);
  AssignMenuFont(probe.Canvas()->Font());
  TCanvas* c = probe.Canvas();
  int w = 0, h = 0;
  // MeasureItem sets w and h rather than adding to them, so w can be reused for Wrap1 below.
  Form->Open1->MeasureItem(c, w, h);
  // The accelerator mark takes no room.
  EXPECT_EQ(w, c->TextWidth("Open") + 10 + c->TextWidth("Ctrl+O"));
  // Only a lower bound is checked for the height, because the font's height is not fixed by the
  // test.
  EXPECT_GE(h, 18);
  Form->Wrap1->MeasureItem(c, w, h);
  // Wrap1 has no shortcut, so its width starts at the width of its caption. The extra 1000 comes
  // from its OnMeasureItem call.
  EXPECT_EQ(w, c->TextWidth("Wrap") + 1000);
  // Measured names only Wrap1, so Open1's measuring called no handler.
  EXPECT_EQ(Form->Measured, std::vector<std::string>{"Wrap1"});
}

TEST_F(MenusTk, AnItemShowsItsActionsStateAndAClickWithoutOnClickExecutesItOnlyWhileEnabled) {
  // The action is owned by the form, and the test deletes it itself further down.
  auto* action = new TAction(Form);
  action->SetCaption("&Act");
  action->SetChecked(true);
  int executed = 0;
  action->OnExecute = [&](TObject*) { ++executed; };
  Form->Hidden1->SetAction(action);
  EXPECT_EQ(Form->Hidden1->Caption(), "&Act");
  EXPECT_TRUE(Form->Hidden1->Checked());
  action->SetEnabled(false);
  EXPECT_FALSE(Form->Hidden1->Enabled());
  // Once visible, Hidden1 appears at index 3 of File1's menu, between Wrap1 and the disabled item,
  // and it shows the action's caption and disabled state.
  action->SetVisible(true);
  EXPECT_EQ(Entry(Form->File1->Handle(), 3).Text, "&Act");
  EXPECT_TRUE(Entry(Form->File1->Handle(), 3).State & MFS_GRAYED);
  SendMessageA(Form->Handle(), WM_COMMAND, Form->Hidden1->Command(), 0);
  // With no OnClick, the command goes to the action, and a disabled action does not run.
  EXPECT_EQ(executed, 0);
  action->SetEnabled(true);
  SendMessageA(Form->Handle(), WM_COMMAND, Form->Hidden1->Command(), 0);
  EXPECT_EQ(executed, 1);
  delete action;
  // Deleting the action clears the item's link to it.
  EXPECT_EQ(Form->Hidden1->Action(), nullptr);
}

TEST(ShortCuts, TextAndShortCutsConvertBothWays) {
  // Modifiers are written in the order Shift, Ctrl, Alt, whatever the order of the bits. A zero
  // shortcut gives empty text.
  EXPECT_EQ(ShortCutToText(TShortCut(VK_F4 | scShift)), "Shift+F4");
  EXPECT_EQ(ShortCutToText(scCtrl | 'S'), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(scShift | scCtrl | scAlt | VK_DELETE), "Shift+Ctrl+Alt+Del");
  EXPECT_EQ(ShortCutToText(VK_F12), "F12");
  EXPECT_EQ(ShortCutToText(scAlt | VK_RETURN), "Alt+Enter");
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(TextToShortCut("Shift+F4"), TShortCut(VK_F4 | scShift));
  // Parsing ignores letter case.
  EXPECT_EQ(TextToShortCut("ctrl+alt+del"), TShortCut(VK_DELETE | scCtrl | scAlt));
  EXPECT_EQ(ShortCutToText(TextToShortCut("Ctrl+Alt+Del")), "Ctrl+Alt+Del");
  // An unknown key name makes the whole text parse to 0.
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
}

TEST_F(MenusTk, TheMainMenuOutlivesTheWindowAndAGoneMenuLeavesTheForm) {
  HMENU menu = Form->MainMenu1->Handle();
  // Destroying the window leaves the menu handle alive, and showing the form again makes a new
  // window that takes the same menu.
  DestroyWindow(Form->Handle());
  EXPECT_TRUE(IsMenu(menu));
  Form->Show();
  EXPECT_EQ(GetMenu(Form->Handle()), menu);
  // Deleting the menu component clears the form's Menu, detaches the menu from the window and
  // destroys its handle.
  delete Form->MainMenu1;
  EXPECT_EQ(Form->Menu(), nullptr);
  EXPECT_EQ(GetMenu(Form->Handle()), nullptr);
  EXPECT_FALSE(IsMenu(menu));
}

TEST_F(MenusTk, ARightClickShowsTheControlsPopupMenuAndTheChoiceRunsItsClick) {
  HWND panel = Form->Panel1->Handle();
  RECT r{};
  // WM_CONTEXTMENU takes screen coordinates, so the point 5 pixels inside the panel's window
  // rectangle is a point on the panel.
  GetWindowRect(panel, &r);
  bool shown = false;
  ASSERT_TRUE(RunMenu(
      [&] { SendMessageA(panel, WM_CONTEXTMENU, WPARAM(panel), MAKELPARAM(r.left + 5, r.top + 5)); }, {[&] {
        // The steps are posted, not sent, so they queue up for the menu's own loop. Two Down
        // presses and Return pick the item the test expects as Paste1.
        shown = OpenMenuWindow() != nullptr;
        PostMessageA(panel, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(panel, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(panel, WM_KEYDOWN, VK_RETURN, 0);
      }}));
  EXPECT_TRUE(shown);
  // PopupComponent records the control whose right click opened the menu.
  EXPECT_EQ(Form->PopupMenu1->PopupComponent, Form->Panel1);
  EXPECT_EQ(Form->Clicked, std::vector<std::string>{"Paste1"});
}

}  // namespace
