// The main window against the content server: the trees filled from the lists (their shape,
// captions, records and the failure rules), the icons following the selection, the right-button
// block, the button row's commands and the layout.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "skin/RezIderData.h"
#include "skin/RezIderDlg.h"
#include "skin/RezIderForm.h"
#include "skin/RezIderFormImpl.h"
#include "tests/unit/ContentServer.h"
#include "tests/unit/MessageBoxWatch.h"
#include "tests/unit/PaintTesting.h"
#include "tests/unit/SkinnedMainTesting.h"
#include "tests/unit/TaskbarTesting.h"
#include "tests/unit/VelloranTesting.h"
#include "tests/unit/standins_testing.h"
#include "velloran/Uni_Function.h"
#include "velloran/Uni_Main.h"

namespace {

using velloran_testing::FindNode;

// The two list paths the program requests under its base URL; they are also the keys of each
// scenario's JSON file, so the server can give each path its own options.
const char kWinks[] = "contentlist/winkscontent.xml";
const char kEmoticons[] = "contentlist/emoticonscontent.xml";

// A tag built once per process from its id and a performance-counter reading; every scenario name
// and body file carries it as a suffix, so processes sharing the server's state folder never read
// or overwrite each other's files.
std::string Token() {
  static const std::string token = [] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(now.QuadPart);
  }();
  return token;
}

// Paths are relative to the server's state folder and their folder must already exist. Binary mode
// keeps byte-valued bodies, such as the garbage test's, unchanged. The assertion fails the calling
// test if the write did not succeed.
void WriteState(const std::string& path, const std::string& bytes) {
  std::ofstream out(contentserver::StateDir() + "/" + path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// A base URL under which the server answers each list path with the options given ("" serves the
// sample file); a body named in Bodies is served in place of the list it is given for.
struct TServed {
  std::string Winks;      // options for the winks list (the probe too)
  std::string Emoticons;  // options for the emoticons list
};

// For name "sample" with both options empty, this writes scenarios/sample-<token>.json holding
// {"<winks path>": "", "<emoticons path>": ""} and returns the server base followed by
// "~@sample-<token>/". The program's requests for that base plus a list path then reach this
// scenario.
std::string ScenarioBase(const std::string& name, const TServed& served,
                         const std::map<std::string, std::string>& bodies = {}) {
  std::string scenario = name + "-" + Token();
  // Bodies get the same token suffix that the options lambda below appends after "file=", so
  // "file=attrs.xml" and the body keyed "attrs.xml" both name files/attrs.xml-<token>.
  for (const auto& [file, body] : bodies) WriteState("files/" + file + "-" + Token(), body);
  // "file=NAME" refers to this process's copy of NAME.
  auto options = [](const std::string& o) { return o.rfind("file=", 0) == 0 ? o + "-" + Token() : o; };
  CreateDirectoryA((contentserver::StateDir() + "/scenarios").c_str(), nullptr);
  CreateDirectoryA((contentserver::StateDir() + "/files").c_str(), nullptr);
  // The JSON is joined by hand with no escaping, so list paths and options must hold no quotes or
  // backslashes.
  WriteState("scenarios/" + scenario + ".json", std::string("{\"") + kWinks + "\": \"" +
                                                    options(served.Winks) + "\", \"" + kEmoticons + "\": \"" +
                                                    options(served.Emoticons) + "\"}");
  // The request path carries the scenario name after "~@"; the requests test cuts the path from
  // "/~" onward to rebuild the request line the server logged.
  return contentserver::Base() + "~@" + scenario + "/";
}

// The tree as text: one line per node, indented by level; items show caption|preview|cab.
std::string Dump(TTreeView* tree) {
  std::string out;
  // A std::function so the lambda can call itself; it walks siblings in order and descends into
  // each node's children before the next sibling, so lines come out in display order.
  std::function<void(TTreeNode*, int)> walk = [&](TTreeNode* n, int level) {
    for (; n; n = n->getNextSibling()) {
      auto* r = static_cast<TTreeRecord*>(n->Data);
      out += std::string(size_t(level) * 2, ' ') + n->Text();
      // Only nodes whose record has a preview or a cabinet get the "|preview|cab" tail, so the
      // root and categories, and any node without a record, print as a bare caption.
      if (r && (!r->PreviewFile.empty() || !r->CabFile.empty()))
        out += "|" + r->PreviewFile + "|" + r->CabFile;
      out += "\n";
      walk(n->getFirstChild(), level + 1);
    }
  };
  walk(tree->Items().GetFirstNode(), 0);
  return out;
}

// The root captions: the list's title between the same fixed byte pairs the program puts around
// it, compared as raw bytes.
const std::string kWinksRoot = "\xA1\xBEMSN Winks\xA1\xBF";
const std::string kEmoticonsRoot = "\xA1\xBEMSN Emoticons\xA1\xBF";

// The expected dump of the sample winks list the server sends when the options are empty;
// ComingSoon is a category with no items and prints with nothing under it.
const std::string kSampleWinks = kWinksRoot +
                                 "\n"
                                 "  Love\n"
                                 "    Big Hug|bighug.swf|bighug.cab\n"
                                 "    Kiss Goodnight|kissgoodnight.swf|kissgoodnight.cab\n"
                                 "    Heart Balloon|heartballoon.swf|heartballoon.cab\n"
                                 "  Fun\n"
                                 "    Belly Laugh|bellylaugh.swf|bellylaugh.cab\n"
                                 "    Disco Dance|discodance.swf|discodance.cab\n"
                                 "  Celebrate\n"
                                 "    Fireworks|fireworks.swf|fireworks.cab\n"
                                 "    Birthday Cake|birthdaycake.swf|birthdaycake.cab\n"
                                 "  Weather\n"
                                 "    Rain Cloud|raincloud.swf|raincloud.cab\n"
                                 "  ComingSoon\n";

// The sample emoticons list; unlike winks, its preview values have no file extension.
const std::string kSampleEmoticons = kEmoticonsRoot +
                                     "\n"
                                     "  Faces\n"
                                     "    Sunny Smile|sunnysmile|sunnysmile.cab\n"
                                     "    Sly Wink|slywink|slywink.cab\n"
                                     "    Surprise|surprise|surprise.cab\n"
                                     "  Animals\n"
                                     "    Sleepy Cat|sleepycat|sleepycat.cab\n"
                                     "    Happy Dog|happydog|happydog.cab\n"
                                     "  Food\n"
                                     "    Hot Coffee|hotcoffee|hotcoffee.cab\n";

// The image and selected image the tree window itself holds for node.
std::pair<int, int> WindowImages(TTreeView* tree, TTreeNode* node) {
  // Reads the tree control itself rather than the node object, so the test sees what the window
  // draws and not only what the wrapper stored; TVIF_HANDLE makes hItem pick the node.
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = node->ItemId();
  SendMessageA(tree->Handle(), TVM_GETITEMA, 0, LPARAM(&item));
  return {item.iImage, item.iSelectedImage};
}

// Each test creates the main window against a scenario of its own; TearDown destroys the form
// before clearing the base, so the next test starts with neither.
class MainWindow : public ::testing::Test {
 protected:
  // Registered once for the suite, before any form of these classes is created.
  static void SetUpTestSuite() { RegisterVelloranClasses(); }
  void TearDown() override {
    form.reset();
    SetEnvironmentVariableA("VELLORAN_SERVER_BASE", nullptr);
  }
  // The main window created against base, its creation step run.
  Tfrm_Main* Create(const std::string& base) {
    // Set before creation, since creating the form makes the probe and list requests against this
    // base.
    SetEnvironmentVariableA("VELLORAN_SERVER_BASE", base.c_str());
    form.reset(TCustomForm::Create<Tfrm_Main>(Application));
    // FReady shows creation ran to its end; no quit request shows the probe succeeded, unlike the
    // probe-failure test.
    EXPECT_TRUE(form->FReady);
    EXPECT_FALSE(velloran_testing::QuitRequested());
    return form.get();
  }
  std::unique_ptr<Tfrm_Main> form;
};

}  // namespace

// ---- The trees -----------------------------------------------------------------------------------

TEST_F(MainWindow, SampleListsFillBothTrees) {
  // Empty options for both lists serve the sample files.
  Tfrm_Main* f = Create(ScenarioBase("sample", {}));
  EXPECT_EQ(Dump(f->tvWinks), kSampleWinks);
  EXPECT_EQ(Dump(f->tvEmoticons), kSampleEmoticons);

  // The root is expanded one level; the categories stay collapsed.
  for (TTreeView* tree : {f->tvWinks, f->tvEmoticons}) {
    TTreeNode* root = tree->Items().GetFirstNode();
    EXPECT_TRUE(root->Expanded());
    for (TTreeNode* c = root->getFirstChild(); c; c = c->getNextSibling())
      EXPECT_FALSE(c->Expanded()) << c->Text();
  }
}

TEST_F(MainWindow, RootCaptionBytesAndRecords) {
  Tfrm_Main* f = Create(ScenarioBase("records", {}));
  // The root's record holds kind "0" and a caption equal to the node text, markers included, with
  // no preview or cabinet.
  TTreeNode* root = f->tvWinks->Items().GetFirstNode();
  EXPECT_EQ(root->Text(), std::string("\xA1\xBE") + "MSN Winks" + "\xA1\xBF");
  auto* r = static_cast<TTreeRecord*>(root->Data);
  EXPECT_EQ(r->Kind, "0");
  EXPECT_EQ(r->Caption, root->Text());
  EXPECT_EQ(r->CabFile, "");
  EXPECT_EQ(r->PreviewFile, "");

  // A category: its element name, nothing else.
  TTreeNode* love = root->getFirstChild();
  auto* rc = static_cast<TTreeRecord*>(love->Data);
  EXPECT_EQ(rc->Kind, "");
  EXPECT_EQ(rc->Caption, "Love");
  EXPECT_EQ(rc->CabFile, "");
  EXPECT_EQ(rc->PreviewFile, "");

  // A category without children is a leaf at level 1, with no cabinet.
  TTreeNode* soon = FindNode(f->tvWinks, "ComingSoon");
  ASSERT_NE(soon, nullptr);
  EXPECT_EQ(soon->Level(), 1);
  EXPECT_FALSE(soon->HasChildren());
  EXPECT_EQ(static_cast<TTreeRecord*>(soon->Data)->CabFile, "");

  // Every node has a record of its own.
  std::set<void*> records;
  int nodes = 0;
  std::function<void(TTreeNode*)> walk = [&](TTreeNode* n) {
    for (; n; n = n->getNextSibling(), ++nodes) {
      records.insert(n->Data);
      walk(n->getFirstChild());
    }
  };
  walk(root);
  // 14 nodes: the root, five categories (Love, Fun, Celebrate, Weather, ComingSoon) and eight
  // items (3 + 2 + 2 + 1).
  EXPECT_EQ(nodes, 14);
  // The set holds one entry per distinct pointer, so equal sizes mean no two nodes share a record.
  EXPECT_EQ(records.size(), size_t(nodes));
}

// Attributes are taken by position, whatever their names: first is the caption, second the
// preview, third the cabinet. So <b cab="two.cab" caption="Two" preview="two.swf"/> dumps as
// "two.cab|Two|two.swf"; a fourth attribute and element text are dropped.
TEST_F(MainWindow, FourthAttributeIgnoredAndAttributesTakenByPosition) {
  const char* list =
      "<?xml version=\"1.0\"?><list><Cat>"
      "<a caption=\"One\" preview=\"one.swf\" cab=\"one.cab\" size=\"large\"/>"
      "<b cab=\"two.cab\" caption=\"Two\" preview=\"two.swf\"/>"
      "<c z=\"Three\" y=\"three.swf\" x=\"three.cab\">text is ignored</c>"
      "</Cat></list>";
  // Winks come from the body attrs.xml; emoticons keep the sample list.
  Tfrm_Main* f = Create(ScenarioBase("attrs", {"file=attrs.xml", ""}, {{"attrs.xml", list}}));
  EXPECT_EQ(Dump(f->tvWinks), kWinksRoot +
                                  "\n"
                                  "  Cat\n"
                                  "    One|one.swf|one.cab\n"
                                  "    two.cab|Two|two.swf\n"
                                  "    Three|three.swf|three.cab\n");
}

// Item B has only two attributes. Filling this tree stops there: A stays, while C and the whole
// Second category never appear.
TEST_F(MainWindow, ItemWithFewerThanThreeAttributesEndsItsTree) {
  const char* list =
      "<?xml version=\"1.0\"?><list>"
      "<First><i a=\"A\" b=\"a.swf\" c=\"a.cab\"/><i a=\"B\" b=\"b.swf\"/><i a=\"C\" b=\"c.swf\" "
      "c=\"c.cab\"/></First>"
      "<Second><i a=\"D\" b=\"d.swf\" c=\"d.cab\"/></Second></list>";
  Tfrm_Main* f = Create(ScenarioBase("short", {"file=short.xml", ""}, {{"short.xml", list}}));
  EXPECT_EQ(Dump(f->tvWinks), kWinksRoot +
                                  "\n"
                                  "  First\n"
                                  "    A|a.swf|a.cab\n");
  // The filling stopped before the root was opened; the other list is still loaded.
  EXPECT_FALSE(f->tvWinks->Items().GetFirstNode()->Expanded());
  EXPECT_EQ(Dump(f->tvEmoticons), kSampleEmoticons);
}

// Only the emoticons path fails with 404; the probe asks for the winks path, so it still succeeds.
TEST_F(MainWindow, EmoticonsListMissingLeavesOnlyItsCollapsedRootAndNoMessage) {
  MessageBoxWatch box;
  Tfrm_Main* f = Create(ScenarioBase("e404", {"", "status=404"}));
  // A failing list shows no box, unlike a failing probe.
  EXPECT_FALSE(box.Seen());
  EXPECT_EQ(Dump(f->tvWinks), kSampleWinks);
  EXPECT_EQ(Dump(f->tvEmoticons), kEmoticonsRoot + "\n");
  EXPECT_FALSE(f->tvEmoticons->Items().GetFirstNode()->Expanded());
}

// Each failure is applied to the winks path, which the probe requests first. On any of them the
// form still completes creation, shows its box, asks the application to quit and loads neither
// list.
TEST_F(MainWindow, AProbeFailingByStatusRedirectOrBrokenBodyShowsItsBoxAndAsksToEnd) {
  for (const char* failure : {"status=500", "redirect", "truncchunked"}) {
    SetEnvironmentVariableA("VELLORAN_SERVER_BASE", ScenarioBase("probe", {failure, ""}).c_str());
    // Captures the text of the box titled "Information" shown while the form is being created.
    auto seen = velloran_testing::ReadOwnBoxWhile(
        "Information", [&] { form.reset(TCustomForm::Create<Tfrm_Main>(Application)); });
    EXPECT_EQ(seen.Text, "Can not get update list,please try later!") << failure;
    EXPECT_TRUE(form->FReady) << failure;
    EXPECT_TRUE(velloran_testing::QuitRequested()) << failure;
    // No list was loaded after the probe.
    EXPECT_EQ(form->tvWinks->Items().Count(), 0) << failure;
    EXPECT_EQ(form->tvEmoticons->Items().Count(), 0) << failure;
    MSG quit;
    // Removes any WM_QUIT left by the quit request, so the next round and later tests don't see a
    // stale one.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // Destroyed before the next round creates a fresh form.
    form.reset();
  }
}

TEST_F(MainWindow, DocumentElementWithoutChildrenLeavesOnlyTheRoot) {
  // The served document is a single empty element, so there are no categories under the root.
  Tfrm_Main* f = Create(ScenarioBase("empty", {"file=empty.xml", ""}, {{"empty.xml", "<winks/>"}}));
  EXPECT_EQ(Dump(f->tvWinks), kWinksRoot + "\n");
  EXPECT_FALSE(f->tvWinks->Items().GetFirstNode()->HasChildren());
}

TEST_F(MainWindow, BadBodiesLeaveOnlyTheRootAndTheOtherListLoads) {
  std::string garbage;
  // 4096 bytes from i * 7919 masked to a byte: 0, 239, 222, ... Because 7919 is odd, every 256
  // steps run through all byte values.
  for (int i = 0; i < 4096; ++i) garbage += char((i * 7919) & 0xFF);
  struct {
    const char* name;
    TServed served;
    std::map<std::string, std::string> bodies;
  } cases[] = {
      {"malformed", {"", "file=bad.xml"}, {{"bad.xml", "<emoticons><Faces><e a='1' b='2' c='3'></Faces>"}}},
      {"garbage", {"", "file=garbage.bin"}, {{"garbage.bin", garbage}}},
      {"midbody", {"", "truncchunked"}, {}},
      {"shortbody", {"", "short"}, {}},
      {"redirect", {"", "redirect"}, {}},
  };
  // Each case breaks only the emoticons list: winks still loads in full and the emoticons tree
  // keeps just its root.
  for (const auto& c : cases) {
    Tfrm_Main* f = Create(ScenarioBase(c.name, c.served, c.bodies));
    EXPECT_EQ(Dump(f->tvWinks), kSampleWinks) << c.name;
    EXPECT_EQ(Dump(f->tvEmoticons), kEmoticonsRoot + "\n") << c.name;
    // Destroyed so the next case's Create starts from a new form.
    form.reset();
  }
}

// The body's bytes are Latin-1 as the declaration says; the tree text comes out in the system ANSI
// code page, so the expectation is converted the same way and holds whatever that code page is.
TEST_F(MainWindow, AttributeTextInAnotherEncodingComesInTheAnsiCodePage) {
  std::string list =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><list><Caf\xE9><i a=\"Cr\xE8me\" b=\"c.swf\" "
      "c=\"c.cab\"/>"
      "</Caf\xE9></list>";
  Tfrm_Main* f = Create(ScenarioBase("latin1", {"file=latin1.xml", ""}, {{"latin1.xml", list}}));
  auto ansi = [](const wchar_t* w) {
    char buf[64] = "";
    // Characters the code page lacks become its default character, and the program's text is
    // expected to match that too.
    WideCharToMultiByte(CP_ACP, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
    return std::string(buf);
  };
  EXPECT_EQ(Dump(f->tvWinks),
            kWinksRoot + "\n  " + ansi(L"Caf\u00e9") + "\n    " + ansi(L"Cr\u00e8me") + "|c.swf|c.cab\n");
}

// The whole request is compared byte for byte, header order included: the probe and the winks list
// give two identical requests, the emoticons list one.
TEST_F(MainWindow, ProbeAndListsAreThreeRequestsExactlyAsTheServerSeesThem) {
  std::string base = ScenarioBase("requests", {});
  Create(base);
  // The path part of the base, from "/~" to its end, as it appears in the request line.
  std::string prefix = base.substr(base.find("/~"));
  auto expected = [&](const std::string& list) {
    return "GET " + prefix + list + " HTTP/1.1\r\n" + "Content-Type: text/html\r\n" +
           "Host: 127.0.0.1:" + std::to_string(contentserver::Port()) + "\r\n" +
           "Accept: text/html, */*\r\n" + "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n\r\n";
  };
  // The logged requests that begin with this request line, in the order the server received them.
  auto winks = contentserver::Requests("GET " + prefix + kWinks + " HTTP/1.1");
  auto emoticons = contentserver::Requests("GET " + prefix + kEmoticons + " HTTP/1.1");
  ASSERT_EQ(winks.size(), 2u);  // the probe, then the list
  ASSERT_EQ(emoticons.size(), 1u);
  EXPECT_EQ(winks[0], expected(kWinks));
  EXPECT_EQ(winks[1], expected(kWinks));
  EXPECT_EQ(emoticons[0], expected(kEmoticons));
}

// ---- Icons ---------------------------------------------------------------------------------------

TEST_F(MainWindow, IconsFollowTheSelectionAndOpenCategories) {
  Tfrm_Main* f = Create(ScenarioBase("icons", {}));
  f->Show();
  TTreeView* tree = f->tvWinks;
  TTreeNode* hug = FindNode(tree, "Big Hug");
  TTreeNode* laugh = FindNode(tree, "Belly Laugh");
  TTreeNode* love = FindNode(tree, "Love");
  TTreeNode* weather = FindNode(tree, "Weather");
  TTreeNode* root = tree->Items().GetFirstNode();

  // Selecting a leaf gives image 1 to it and to each ancestor opened to show it; a closed category
  // such as Weather keeps 0.
  tree->SetSelected(hug);
  EXPECT_EQ(WindowImages(tree, hug), std::make_pair(1, 1));
  EXPECT_EQ(WindowImages(tree, love), std::make_pair(1, 1));  // opened to show the selection
  EXPECT_EQ(WindowImages(tree, root), std::make_pair(1, 1));
  EXPECT_EQ(WindowImages(tree, weather), std::make_pair(0, 0));

  // The old leaf drops to 0, but Love stays at 1 because it is still open: a category's icon
  // follows whether it is open, not the selection.
  tree->SetSelected(laugh);
  EXPECT_EQ(WindowImages(tree, laugh), std::make_pair(1, 1));
  EXPECT_EQ(WindowImages(tree, hug), std::make_pair(0, 0));
  EXPECT_EQ(WindowImages(tree, love), std::make_pair(1, 1));  // still open, though not selected

  // The open state is changed by hand and UpdateTreeIcons is then called to recompute the icons.
  love->Collapse(false);
  weather->Expand(false);
  f->UpdateTreeIcons(tree);
  EXPECT_EQ(WindowImages(tree, love), std::make_pair(0, 0));
  EXPECT_EQ(WindowImages(tree, weather), std::make_pair(1, 1));
  // The node objects agree with what the window reports.
  EXPECT_EQ(hug->ImageIndex(), 0);
  EXPECT_EQ(laugh->SelectedIndex(), 1);
}

TEST_F(MainWindow, EveryRowShowsItsImageFromTheFirstShowing) {
  Tfrm_Main* f = Create(ScenarioBase("firsticons", {}));
  f->Show();
  // The emoticons page is opened before any row is read.
  f->pgContent->SetActivePageIndex(1);
  // Nothing was selected in the emoticons tree: every row shows image 0. The winks tree took the
  // focus, which selected its root.
  for (TTreeView* tree : {f->tvWinks, f->tvEmoticons})
    for (int i = 0; i < tree->Items().Count(); ++i) {
      TTreeNode* node = tree->Items().Item(i);
      // Only the winks root, row 0, is expected to show image 1.
      int image = tree == f->tvWinks && i == 0 ? 1 : 0;
      EXPECT_EQ(WindowImages(tree, node), std::make_pair(image, image)) << node->Text();
    }
}

TEST_F(MainWindow, RefillingATreeWithASelectionStartsItAfresh) {
  Tfrm_Main* f = Create(ScenarioBase("refill", {}));
  f->Show();
  f->tvWinks->SetSelected(FindNode(f->tvWinks, "Big Hug"));
  std::string url = f->BaseUrl() + kEmoticons;
  // Refills the winks tree from the emoticons list under a new title: the old nodes go and the
  // root caption becomes "Again" between the markers. FillContentTree reports success with true.
  EXPECT_TRUE(f->FillContentTree(f->tvWinks, url, "Again"));
  EXPECT_EQ(Dump(f->tvWinks),
            "\xA1\xBE"
            "Again"
            "\xA1\xBF" +
                kSampleEmoticons.substr(kEmoticonsRoot.size()));
  TTreeNode* cat = FindNode(f->tvWinks, "Sleepy Cat");
  // A selection made after the refill is handled afresh: the new leaf shows 1 and its unselected
  // sibling 0.
  f->tvWinks->SetSelected(cat);
  EXPECT_EQ(WindowImages(f->tvWinks, cat), std::make_pair(1, 1));
  EXPECT_EQ(WindowImages(f->tvWinks, FindNode(f->tvWinks, "Surprise")), std::make_pair(0, 0));
}

// ---- The right button ----------------------------------------------------------------------------

TEST_F(MainWindow, RightButtonMessagesNeverReachAnyWindow) {
  Tfrm_Main* f = Create(ScenarioBase("rbutton", {}));
  f->Show();
  // The pointer rests off the form, so it adds no moves of its own.
  RECT r;
  GetWindowRect(f->Handle(), &r);
  SetCursorPos(r.right + 20, r.bottom + 20);
  Application->ProcessMessages();
  std::vector<UINT> seen;
  // Wraps the tree's window procedure, logging each mouse message that reaches it and passing
  // every message on to the old procedure.
  struct TRecorder {
    std::vector<UINT>* Seen;
    TWndMethod Old;
    void Record(TMessage& m) {
      if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) Seen->push_back(m.Msg);
      Old(m);
    }
  } recorder{&seen, f->tvWinks->WindowProc};
  f->tvWinks->WindowProc = MakeWndMethod<&TRecorder::Record>(&recorder);
  TTreeNode* selected = f->tvWinks->Selected();

  HWND tree = f->tvWinks->Handle();
  POINT at{40, 40};
  // Posted rather than sent, so they pass through the application's message loop, where the
  // handler called directly below can swallow them before any window sees them.
  PostMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  PostMessageA(tree, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // A right-button release aimed at the form itself, with no position.
  PostMessageA(f->Handle(), WM_RBUTTONUP, 0, 0);
  Application->ProcessMessages();
  // The old procedure is put back before the recorder goes out of scope.
  f->tvWinks->WindowProc = recorder.Old;

  // Of the posted messages only the move arrives, and the right click did not change the
  // selection.
  EXPECT_EQ(seen, std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_EQ(f->tvWinks->Selected(), selected);

  // Every other message is left alone.
  MSG msg{tree, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
  bool handled = false;
  // Called directly: a left-button press leaves handled false, a right-button press sets it true.
  f->ApplicationEvents1Message(msg, handled);
  EXPECT_FALSE(handled);
  msg.message = WM_RBUTTONDOWN;
  f->ApplicationEvents1Message(msg, handled);
  EXPECT_TRUE(handled);
}

// ---- Layout and commands -------------------------------------------------------------------------

TEST_F(MainWindow, LayoutNamesCaptionsHintsAndTabOrder) {
  Tfrm_Main* f = Create(ScenarioBase("layout", {}));
  EXPECT_EQ(f->Name(), "frm_Main");
  EXPECT_EQ(f->Caption(), "Velloran");
  RECT client;
  GetClientRect(f->Handle(), &client);
  // The client size 688 x 449 is the one the stored-skin frame test also expects.
  EXPECT_EQ(client.right, 688);
  EXPECT_EQ(client.bottom, 449);
  // A system menu and a minimise box, but no maximise box or sizing frame.
  LONG style = GetWindowLongA(f->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);

  // The button row as the form describes it; the hints' trailing spaces are part of the expected
  // text, and Preview is hidden.
  struct {
    TBitBtn* button;
    int left, width;
    const char *caption, *hint;
    bool visible;
  } row[] = {
      {f->bnHelp, 8, 75, "&Help", "Help ", true},
      {f->btnPreview, 184, 75, "&Preview", "Preview Content", false},
      {f->btnManager, 320, 91, "&Manager Winks", "Drellmark", true},
      {f->btnInstall, 432, 75, "&Install", "Install into MSN Messenger ", true},
      {f->btnAbout, 520, 75, "&About", "About Fennowick", true},
      {f->btnExit, 600, 75, "E&xit", "Exit Fennowick", true},
  };
  for (const auto& b : row) {
    EXPECT_EQ(b.button->Left(), b.left) << b.caption;
    EXPECT_EQ(b.button->Top(), 8) << b.caption;
    EXPECT_EQ(b.button->Width(), b.width) << b.caption;
    EXPECT_EQ(b.button->Height(), 25) << b.caption;
    EXPECT_EQ(b.button->Caption(), b.caption);
    EXPECT_EQ(b.button->Hint, b.hint) << b.caption;
    EXPECT_TRUE(b.button->ShowHint) << b.caption;
    EXPECT_EQ(b.button->Visible(), b.visible) << b.caption;
    EXPECT_EQ(b.button->Parent(), f->pnlBottom) << b.caption;
  }
  std::vector<TWinControl*> order;
  f->pnlBottom->GetTabOrderList(order);
  // The tab order differs from the left-to-right order: Preview comes first, Help and Manager
  // last.
  std::vector<TWinControl*> expected{f->btnPreview, f->btnInstall, f->btnAbout,
                                     f->btnExit,    f->bnHelp,     f->btnManager};
  EXPECT_EQ(order, expected);

  EXPECT_EQ(f->pnlBottom->Height(), 41);
  EXPECT_EQ(f->pnlBottom->Align(), alBottom);
  EXPECT_EQ(f->sbMain->Height(), 19);
  EXPECT_EQ(f->sbMain->Align(), alBottom);
  EXPECT_EQ(f->pnlLeft->Width(), 225);
  EXPECT_EQ(f->pnlLeft->Align(), alLeft);
  EXPECT_EQ(f->pgContent->PageCount(), 2);
  EXPECT_EQ(f->tabWinks->Caption(), "Winks");
  EXPECT_EQ(f->tabEmoticons->Caption(), "Emoticons");
  EXPECT_EQ(f->tvWinks->Parent(), f->tabWinks);
  EXPECT_EQ(f->tvEmoticons->Parent(), f->tabEmoticons);
  EXPECT_EQ(f->grbPreview->Caption(), "Preview");
  EXPECT_EQ(f->grbPreview->Parent(), f->pnlClient);
  for (TTreeView* tree : {f->tvWinks, f->tvEmoticons}) {
    LONG ts = GetWindowLongA(tree->Handle(), GWL_STYLE);
    EXPECT_TRUE(ts & TVS_SHOWSELALWAYS);
    EXPECT_FALSE(ts & TVS_EDITLABELS);
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETINDENT, 0, 0), 19);
    EXPECT_EQ(tree->Images(), f->ImgList);
  }
  // Three 16-pixel images shared by both trees.
  EXPECT_EQ(f->ImgList->Count(), 3);
  EXPECT_EQ(f->ImgList->Width(), 16);
  EXPECT_TRUE(f->ImgList->ShareImages);
  EXPECT_EQ(f->msnhttp->UserAgent, "Mozilla/3.0 (compatible; Indy Library)");
}

TEST_F(MainWindow, HelpAndManagerAskTheShellToOpenTheirFiles) {
  Tfrm_Main* f = Create(ScenarioBase("shell", {}));
  f->Show();
  // Records shell open calls instead of launching anything; the two clicks give two calls in click
  // order.
  velloran_testing::TShellRecorder shell;
  MessageBoxWatch box;
  // Sent, so each click is handled before the next line runs.
  SendMessageA(f->bnHelp->Handle(), BM_CLICK, 0, 0);
  SendMessageA(f->btnManager->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box.Seen());
  auto& calls = shell.Calls();
  ASSERT_EQ(calls.size(), 2u);
  const char* files[] = {"Velloran.chm", "Drellmark.exe"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(calls[i].Owner, f->Handle());
    EXPECT_EQ(calls[i].Verb, "open");
    EXPECT_EQ(calls[i].File, files[i]);
    EXPECT_EQ(calls[i].Parameters, "");
    EXPECT_EQ(calls[i].Directory, "");
    EXPECT_EQ(calls[i].Show, SW_SHOWNORMAL);
  }
}

TEST_F(MainWindow, FirstShowingOpensTheWinksPageWithTheFocusOnItsTree) {
  Tfrm_Main* f = Create(ScenarioBase("show", {}));
  // Page 1 is chosen before showing; the first showing switches back to page 0 and focuses the
  // winks tree.
  f->pgContent->SetActivePageIndex(1);
  f->Show();
  EXPECT_EQ(f->pgContent->ActivePageIndex(), 0);
  EXPECT_EQ(GetFocus(), f->tvWinks->Handle());
}

// ---- The stored skin ------------------------------------------------------------------------------

TEST_F(MainWindow, AfterTheFirstActivationTheDescribedClientSitsInsideTheSkinsFrame) {
  Tfrm_Main* f = Create(ScenarioBase("frame", {}));
  f->Show();
  // Waits for the skin's first activation, then checks the client against the described 688 x 449.
  skinned_main_testing::ExpectDescribedClientInsideTheSkinsFrame(f->Handle(), 688, 449);
}

TEST_F(MainWindow, StoredSkinComponentLoadsItsArchiveWithTheStoredValues) {
  Tfrm_Main* f = Create(ScenarioBase("sample", {}));
  // The skin component is found by its stored name.
  auto* skin = ObjectAs<TSkinData>(f->FindComponent("SkinData1"));
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(skin->Active());
  EXPECT_FALSE(skin->FNotLoaded);
  EXPECT_EQ(skin->DisableTag, 99);
  EXPECT_EQ(skin->SkinFormtype, sfMainform);
  EXPECT_TRUE(skin->MenuUpdate);
  EXPECT_TRUE(skin->SkinControls.Contains(xcSystemMenu));
  EXPECT_TRUE(skin->SkinControls.Contains(xcMainMenu));
  // The stored class list is the component's own default one.
  TSkinData defaults(nullptr);
  EXPECT_EQ(skin->Skin3rd()->Text(), defaults.Skin3rd()->Text());
  ASSERT_NE(skin->FSkinStream, nullptr);
  // More than 1000 bytes shows the stored archive was read into the component's stream.
  EXPECT_GT(skin->FSkinStream->GetSize(), 1000);
}

// ---- The taskbar entry ---------------------------------------------------------------------------

// Alone in its process (each test is): the main form is the application's.
TEST(VelloranMainForm, CaptionButtonAndSystemMenuMinimiseTheProgramAndItsTaskbarEntryRestoresIt) {
  RegisterVelloranClasses();
  SetEnvironmentVariableA("VELLORAN_SERVER_BASE", ScenarioBase("minimise", {}).c_str());
  Application->SetTitle("Corvanel");
  // CreateForm makes this form the application's main form; the unique_ptr frees it when the test
  // ends.
  Application->CreateForm(frm_Main);
  std::unique_ptr<Tfrm_Main> f(frm_Main);
  f->Show();
  Application->ProcessMessages();
  HWND main = f->Handle(), app = Application->Handle();
  // Only the application's window has a taskbar entry, not the main form.
  EXPECT_EQ(taskbar_testing::TaskbarWindows(GetCurrentProcessId()), std::vector<HWND>{app});
  ASSERT_NE(SkinManager, nullptr);
  auto* skinned = static_cast<TRezIderFormImpl*>(SkinManager->FindForm(main));
  ASSERT_NE(skinned, nullptr);
  // Minimised means the application window is iconic while the main form is hidden but not itself
  // iconic.
  auto minimised = [&] { return IsIconic(app) && !IsWindowVisible(main) && !IsIconic(main); };
  auto restoreFromTheEntry = [&] {
    // Restores through the application window, as its taskbar entry would.
    SendMessageA(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(main));
    // The empty application window keeps no activation: it goes on to the main form.
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(skinned->FShowState, ssNormal);  // its skinned frame is painted again
  };

  // The skinned minimise button, pressed and released under the pointer.
  TWinSysButton* button = nullptr;
  // Picks the last visible system button whose action is 2 or 23.
  for (auto& b : skinned->FSysButtons)
    if (b->FVisible && (b->FButtonData->Action == 2 || b->FButtonData->Action == 23)) button = b.get();
  ASSERT_NE(button, nullptr);
  RECT frame;
  GetWindowRect(main, &frame);
  // Button rectangles are relative to the window's top-left, so adding the frame's origin gives
  // the centre in screen coordinates: frame left 100 and a button from 600 to 620 give x = 710.
  LPARAM at = MAKELPARAM(frame.left + (button->FRect.left + button->FRect.right) / 2,
                         frame.top + (button->FRect.top + button->FRect.bottom) / 2);
  // Move, press and release are all sent as caption hits at that point, like a click under the
  // pointer.
  for (UINT msg : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}) SendMessageA(main, msg, HTCAPTION, at);
  Application->ProcessMessages();
  EXPECT_TRUE(minimised());
  restoreFromTheEntry();

  // The skinned system menu's Minimize.
  TMenuItem* item = nullptr;
  // Picks the last system-menu item whose Tag is 2.
  for (int i = 0; i < skinned->FSysMenu->Items()->Count(); ++i)
    if (skinned->FSysMenu->Items()->Items(i)->Tag == 2) item = skinned->FSysMenu->Items()->Items(i);
  ASSERT_NE(item, nullptr);
  item->Click();
  Application->ProcessMessages();
  EXPECT_TRUE(minimised());
  restoreFromTheEntry();
}

// ---- The first showing ------------------------------------------------------------------------------

TEST(VelloranFirstShowing, EveryWindowOfTheMainWindowPaintsOnce) {
  standins_testing::OwnSettings settings;
  RegisterVelloranClasses();
  SetEnvironmentVariableA("VELLORAN_SERVER_BASE", ScenarioBase("shown", {}).c_str());
  Application->CreateForm(frm_Main);
  // Counts paints of Tfrm_Main windows; the watch gives up after 10000 ms.
  paint_testing::TPaintCount count("Tfrm_Main");
  paint_testing::TPaintWatch watch({&count}, false, 10000);
  frm_Main->Show();
  // Pumps messages until the watch is done or 10 seconds have passed.
  for (DWORD start = GetTickCount(); !watch.Done() && GetTickCount() - start < 10000; Sleep(1))
    Application->ProcessMessages();
  ASSERT_TRUE(watch.Done());
  paint_testing::ExpectPaintedOnce(count);
  // Ends the application so this process leaves nothing running.
  DoneApplication();
}

// ---- The end of the program ------------------------------------------------------------------------

// Alone in its process (each test is): the application object is gone afterwards.
TEST(VelloranEnd, ExitFreesTheApplicationItsFormsAndTheEngineAndPaintsNoFrameOnTheWay) {
  standins_testing::OwnSettings settings;
  RegisterVelloranClasses();
  SetEnvironmentVariableA("VELLORAN_SERVER_BASE", ScenarioBase("end", {}).c_str());
  Application->SetTitle("Corvanel");
  Application->Initialize();
  Application->CreateForm(frm_Main);
  Tfrm_Main* f = frm_Main;
  bool destroyed = false;
  // Set before the exit so the test can tell the form was destroyed.
  f->OnDestroy = [&](TObject*) { destroyed = true; };
  f->msins->Connect();  // as the first install leaves it
  f->Show();
  Application->ProcessMessages();
  HWND main = f->Handle();
  ASSERT_NE(SkinManager, nullptr);
  TRezIderForm* skinned = SkinManager->FindForm(main);
  ASSERT_NE(skinned, nullptr);
  ASSERT_EQ(skinned->FState, fsSkinned);

  velloran_testing::TFrameWatch frames(main);
  // The frame watch starts only at the click, so paints before the exit don't count.
  f->btnExit->OnClick = [&](TObject* sender) {
    frames.Start();
    f->btnExitClick(sender);
  };
  // Posted so the click is handled inside Application->Run, which returns once the exit has ended
  // the program.
  PostMessageA(f->btnExit->Handle(), BM_CLICK, 0, 0);
  Application->Run();
  DoneApplication();

  // No frame was painted between the click and the end.
  EXPECT_EQ(frames.Painted, 0);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(main));
  // The skin manager is gone once the application is done.
  EXPECT_EQ(SkinManager, nullptr);
  auto log = settings.LogLines();
  for (const char* line : {"Installer Released", "Flash Released", "Browser Released"})
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  // Nothing keeps the thread's COM up any more but the control container's own initialisation
  // (atl.dll's under Wine takes one reference, for the life of the process).
  OleUninitialize();
  // After OleUninitialize, S_OK rather than S_FALSE shows this call is again the first
  // initialisation on the thread, so no other reference was left.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  CoUninitialize();
}
