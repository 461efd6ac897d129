/*
 * Holds a skin and hands it to a skin manager that reskins forms. The skin is an archive, either
 * stored with the form or read from a file, and its INI entry is parsed into records of margins,
 * frame counts, colours and images. SetSkinFile or the stored SkinStream fill FSkinStream.
 * LoadFromArchive unpacks the INI entry to a temporary file, and ParseSkinIni reads it section by
 * section into a fresh TSkinElements, which is swapped into the live records only after every step
 * has finished. While a parse runs, FReader, FEntryStream, FIni, FSections and FParsed point at
 * locals, so the Read methods and LoadBitmap work only inside that call.
 */
#include "skin/RezIderData.h"

#include <climits>
#include <cstring>

#include "skin/ImgUtil.h"
#include "skin/SkinRead.h"
#include "tk/Controls.h"
#include "tk/FormReader.h"
#include "tk/ImgList.h"
#include "tk/IniFiles.h"

// ---- Records -----------------------------------------------------------------------------------

TDataSkinObject::TDataSkinObject(const std::string& AName)
    : Image(std::make_unique<TBitmap>()), Name(AName) {}

// A border has a second image besides the one every record owns; Progress fills it from its Chunk
// key, and Tabs, ComboButton and the up-down records from their second key.
TDataSkinBorder::TDataSkinBorder(const std::string& AName)
    : TDataSkinObject(AName), Image2(std::make_unique<TBitmap>()) {}

// The check and radio strips are separate bitmaps, so SetFrameCounts can derive their frame counts
// from their own sizes.
TDataSkinButton::TDataSkinButton(const std::string& AName)
    : TDataSkinObject(AName),
      CheckImage(std::make_unique<TBitmap>()),
      RadioImage(std::make_unique<TBitmap>()) {}

// Only these six records always exist; every other slot stays null until the skin names an image
// for it, so code reading those slots must test for null.
TSkinElements::TSkinElements()
    : Title(std::make_unique<TDataSkinTitle>("Title")),
      Buttons(std::make_unique<TDataSkinButton>("Buttons")),
      Left(std::make_unique<TDataSkinBorder>("Left")),
      Right(std::make_unique<TDataSkinBorder>("Right")),
      Top(std::make_unique<TDataSkinBorder>("Top")),
      Bottom(std::make_unique<TDataSkinBorder>("Bottom")) {}

// The brush is created by ParseSkinIni on the fresh set and then moved here by Exchange, so each
// brush is deleted once, by whichever set holds it last.
TSkinElements::~TSkinElements() {
  if (FFaceBrush) DeleteObject(FFaceBrush);
}

// System buttons come first, then the fixed records in this order. Null slots are skipped, so a
// visitor sees only elements the skin defines, plus the six that always exist.
void TSkinElements::ForEachElement(const std::function<void(TDataSkinObject&)>& Visit) {
  for (auto& b : SysButtons) Visit(*b);
  TDataSkinObject* all[] = {Title.get(),
                            Buttons.get(),
                            Tabs.get(),
                            Progress.get(),
                            UpDownHorz.get(),
                            UpDownVert.get(),
                            SunkEdge.get(),
                            ExtraImages.get(),
                            ComboButton.get(),
                            GroupBoxEdge.get(),
                            Toolbars.get(),
                            GroupBox.get(),
                            StatusBarEdges.get(),
                            Headerbar.get(),
                            MenuBarSkin.get(),
                            MenuItem.get(),
                            MenuBackground.get(),
                            ScrollbarSkin.get(),
                            HorzScroll.get(),
                            VertScroll.get(),
                            HorzScrollThumb.get(),
                            VertScrollThumb.get(),
                            TrackbarThumbHorz.get(),
                            TrackbarThumbVert.get(),
                            TrackbarThumbLeft.get(),
                            TrackbarThumbRight.get(),
                            TrackbarThumbUp.get(),
                            TrackbarThumbDown.get(),
                            Left.get(),
                            Right.get(),
                            Top.get(),
                            Bottom.get()};
  for (TDataSkinObject* e : all)
    if (e) Visit(*e);
}

// Swaps the whole parsed state with o. ParseSkinIni calls this with its fresh set, so afterwards
// the temporary holds the old records and brush and releases them when it goes out of scope.
void TSkinElements::Exchange(TSkinElements& o) {
  using std::swap;
  swap(FSkinName, o.FSkinName);
  // The two pointer arrays are paired by position, so a colour added to one must be added at the
  // same place in the other.
  TColor* mine[] = {&WindowText,    &TitleTextActive, &TitleTextNoActive, &ButtonFace,     &ButtonText,
                    &ButtonHilight, &Buttonlight,     &ButtonShadow,      &ButtonDkShadow, &HilightText,
                    &Hilight,       &Menubar,         &MenuBarText,       &MenuText,       &Menu,
                    &Scrollbar};
  TColor* theirs[] = {
      &o.WindowText,    &o.TitleTextActive, &o.TitleTextNoActive, &o.ButtonFace,     &o.ButtonText,
      &o.ButtonHilight, &o.Buttonlight,     &o.ButtonShadow,      &o.ButtonDkShadow, &o.HilightText,
      &o.Hilight,       &o.Menubar,         &o.MenuBarText,       &o.MenuText,       &o.Menu,
      &o.Scrollbar};
  for (size_t i = 0; i < std::size(mine); ++i) swap(*mine[i], *theirs[i]);
  swap(FColourList, o.FColourList);
  // Painting code may hold these records while it draws: swap what they hold, not the records.
  swap(*Title, *o.Title);
  swap(*Buttons, *o.Buttons);
  swap(*Left, *o.Left);
  swap(*Right, *o.Right);
  swap(*Top, *o.Top);
  swap(*Bottom, *o.Bottom);
  swap(SysButtons, o.SysButtons);
  swap(Tabs, o.Tabs);
  swap(Progress, o.Progress);
  swap(UpDownHorz, o.UpDownHorz);
  swap(UpDownVert, o.UpDownVert);
  swap(SunkEdge, o.SunkEdge);
  swap(ExtraImages, o.ExtraImages);
  swap(ComboButton, o.ComboButton);
  swap(GroupBoxEdge, o.GroupBoxEdge);
  swap(Toolbars, o.Toolbars);
  swap(GroupBox, o.GroupBox);
  swap(StatusBarEdges, o.StatusBarEdges);
  swap(Headerbar, o.Headerbar);
  swap(MenuBarSkin, o.MenuBarSkin);
  swap(MenuItem, o.MenuItem);
  swap(MenuBackground, o.MenuBackground);
  swap(ScrollbarSkin, o.ScrollbarSkin);
  swap(HorzScroll, o.HorzScroll);
  swap(VertScroll, o.VertScroll);
  swap(HorzScrollThumb, o.HorzScrollThumb);
  swap(VertScrollThumb, o.VertScrollThumb);
  swap(TrackbarThumbHorz, o.TrackbarThumbHorz);
  swap(TrackbarThumbVert, o.TrackbarThumbVert);
  swap(TrackbarThumbLeft, o.TrackbarThumbLeft);
  swap(TrackbarThumbRight, o.TrackbarThumbRight);
  swap(TrackbarThumbUp, o.TrackbarThumbUp);
  swap(TrackbarThumbDown, o.TrackbarThumbDown);
  swap(FFaceBrush, o.FFaceBrush);
}

// ---- Value rules -------------------------------------------------------------------------------

namespace {

// ASCII digits only; every other character, including a minus sign, acts as a separator in
// StrToSkinColor.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Upper-cases ASCII letters only, which is enough for matching section prefixes without regard to
// case.
std::string UpperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Digits only, as StrToSkinColor collects them; false when the number does not fit an int32.
bool DigitsToInt(const std::string& digits, int32_t& value) {
  // Checked after each digit, so v never grows past ten times INT32_MAX plus nine and cannot
  // overflow the int64.
  int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) return false;
  }
  value = int32_t(v);
  return true;
}

}  // namespace

// Reads the first three runs of digits as red, green and blue, separated by any non-digit. "255,
// 128 ,0" gives rgb[1]=255 and rgb[2]=128 in the loop, and the trailing 0 fills rgb[3] after it.
// Each value keeps only its low byte, so 300 becomes 44. Missing parts stay 0, and empty or
// all-blank text gives black.
TColor StrToSkinColor(const std::string& Text) {
  size_t b = 0, e = Text.size();
  while (b < e && static_cast<unsigned char>(Text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ') --e;
  // Slot 0 is never used, so index can count from 1 and stop storing once it passes 3.
  int32_t rgb[4] = {0, 0, 0, 0};  // index 1..3: red, green, blue
  int index = 1;
  std::string number;
  for (size_t i = b; i < e; ++i) {
    if (IsDigit(Text[i])) {
      number += Text[i];
      continue;
    }
    int32_t v;
    // A number too large for an int32 is kept growing, so every later one fails too.
    if (number.empty() || !DigitsToInt(number, v)) continue;
    if (index <= 3) rgb[index] = v;
    ++index;
    number.clear();
  }
  int32_t v;
  // A number that ends the text is kept only as the blue component. With "10 20" the loop fills
  // red, index is then 2, and the trailing 20 is dropped.
  if (!number.empty() && index == 3 && DigitsToInt(number, v)) rgb[3] = v;
  return TColor((rgb[1] & 0xFF) | (rgb[2] & 0xFF) << 8 | (rgb[3] & 0xFF) << 16);
}

// Returns the part after the last backslash or colon, but only when it ends in ".bmp" and its
// extension lies inside that part. "skin\\Close.bmp" gives "Close.bmp", "C:x.bmp" gives "x.bmp",
// and "a.b\\name" gives "". The comparison is case-sensitive, so ".BMP" also gives "", and
// LoadBitmap treats "" as no image.
std::string SkinBitmapEntryName(const std::string& Value) {
  size_t sep = Value.find_last_of("\\:");
  size_t start = sep == std::string::npos ? 0 : sep + 1;
  std::string name = Value.substr(start);
  size_t dot = Value.find_last_of('.');
  if (name.empty() || dot == std::string::npos || dot < start) return "";
  return Value.substr(dot) == ".bmp" ? name : "";
}

// A strip at most 3.8 times as wide as it is tall holds 3 frames, otherwise 6. For example, 57x15
// gives 285 <= 285, so 3, and 60x15 gives 300 > 285, so 6. An empty image, or any button with a
// negative Action, gets 6.
int32_t DeriveSysButtonFrames(int Width, int Height, int32_t Action) {
  int32_t frames = 6;
  // Width / Height <= 3.8, in integers: a ratio of exactly 3.8 must not depend on rounding.
  if (Width > 0 && Height > 0) frames = 5 * int64_t(Width) <= 19 * int64_t(Height) ? 3 : 6;
  return Action < 0 ? 6 : frames;
}

// Strips lower than 16 pixels are taken as 13-pixel frames, others as 16-pixel ones. A 52x13 strip
// gives 4 and a 96x16 strip gives 6; anything fewer than 4 is raised to 4.
int32_t DeriveCheckFrames(int Width, int Height) {
  int32_t frames = Height < 16 ? Width / 13 : Width / 16;
  return frames < 4 ? 4 : frames;
}

// ---- Text drawing ------------------------------------------------------------------------------

bool IsWinNT = (GetVersion() & 0x80000000u) == 0;

// Text and Rect are taken by value, so a DT_CALCRECT result does not reach the caller; only the
// return value does.
int SkinDrawText(HDC DC, std::wstring Text, RECT Rect, UINT Format) {
  int length = int(Text.size());
  // The explicit length draws any embedded nulls as part of the text on this path.
  if (IsWinNT) return DrawTextW(DC, Text.c_str(), length, &Rect, Format);
  // Eight-bit systems draw the text up to its first null, in the ANSI code page.
  int n = int(wcsnlen(Text.c_str(), size_t(length)));
  std::string ansi;
  // With n of zero, ansi stays empty and DrawTextA is still called, drawing nothing, and its
  // return value is passed on.
  if (n > 0) {
    // The first call only measures the converted size, and the second fills a buffer of exactly
    // that size; DrawTextA then relies on the string's own terminator because it is given -1.
    int size = WideCharToMultiByte(CP_ACP, 0, Text.c_str(), n, nullptr, 0, nullptr, nullptr);
    ansi.resize(size_t(size));
    WideCharToMultiByte(CP_ACP, 0, Text.c_str(), n, ansi.data(), size, nullptr, nullptr);
  }
  return DrawTextA(DC, ansi.c_str(), -1, &Rect, Format);
}

// ---- Skin3rd -----------------------------------------------------------------------------------

const char* const DefaultSkin3rd[80] = {
    "TTBDock=Panel",
    "TTBToolbar=Panel",
    "TImageEnMView=scrollbar",
    "TImageEnView=scrollbar",
    "TRzButton=button",
    "TRzCheckGroup=CheckGroup",
    "TRzRadioGroup=Radiogroup",
    "TRzRadioButton=Radiobutton",
    "TRzCheckBox=Checkbox",
    "TRzButtonEdit=Edit",
    "TRzDBRadioGroup=Radiogroup",
    "TRzDBRadioButton=Radiobutton",
    "TRzDBCheckBox=Checkbox",
    "TDBCheckboxEh=Checkbox",
    "TDBCheckboxEh=Checkbox",
    "TLMDCHECKBOX=Checkbox",
    "TLMDDBCHECKBOX=Checkbox",
    "TLMDRadiobutton=Radiobutton",
    "TLMDGROUPBOX=Panel",
    "TLMDSIMPLEPANEL=Panel",
    "TLMDDBCalendar=Panel",
    "TLMDButtonPanel=Panel",
    "TLMDLMDCalculator=Panel",
    "TLMDHeaderPanel=Panel",
    "TLMDTechnicalLine=Panel",
    "TLMDLMDClock=Panel",
    "TLMDTrackbar=trackbar",
    "TLMDListCombobox=combobox",
    "TLMDCheckListCombobox=combobox",
    "TLMDHeaderListCombobox=combobox",
    "TLMDImageCombobox=combobox",
    "TLMDColorCombobox=combobox",
    "TLMDFontCombobox=combobox",
    "TLMDFontSizeCombobox=combobox",
    "TLMDFontSizeCombobox=combobox",
    "TLMDPrinterCombobox=combobox",
    "TLMDDriveCombobox=combobox",
    "TLMDCalculatorComboBox=combobox",
    "TLMDTrackBarComboBox=combobox",
    "TLMDCalendarComboBox=combobox",
    "TLMDRADIOGROUP=radiogroup",
    "TLMDCheckGroup=CheckGroup",
    "TLMDDBRADIOGROUP=radiogroup",
    "TLMDDBCheckGroup=CheckGroup",
    "TLMDEDIT=Edit",
    "TLMDMASKEDIT=Edit",
    "TLMDBROWSEEDIT=Edit",
    "TLMDEXTSPINEDIT=Edit",
    "TLMDCALENDAREDIT=Edit",
    "TLMDFILEOPENEDIT=Edit",
    "TLMDFILESAVEEDIT=Edit",
    "TLMDCOLOREDIT=Edit",
    "TLMDDBEDIT=Edit",
    "TLMDDBMASKEDIT=Edit",
    "TLMDDBEXTSPINEDIT=Edit",
    "TLMDDBSPINEDIT=Edit",
    "TLMDDBEDITDBLookup=Edit",
    "TLMDEDITDBLookup=Edit",
    "TDBLookupCombobox=Combobox",
    "TWWDBCombobox=Combobox",
    "TWWDBLookupCombo=Combobox",
    "TWWDBCombobox=Combobox",
    "TWWKeyCombo=Combobox",
    "TWWTempKeyCombo=combobox",
    "TWWDBDateTimePicker=Combobox",
    "TWWRADIOGROUP=radiogroup",
    "TWWDBEDIT=Edit",
    "TcxDBCheckBox=checkbox",
    "TcxDBRadioGroup=radiogroup",
    "TcxRadioGroup=radiogroup",
    "TcxCheckBox=checkbox",
    "TOVCPICTUREFIELD=Edit",
    "TOVCDBPICTUREFIELD=Edit",
    "TOVCSLIDEREDIT=Edit",
    "TOVCDBSLIDEREDIT=Edit",
    "TOVCSIMPLEFIELD=Edit",
    "TOVCDBSIMPLEFIELD=Edit",
    "TO32DBFLEXEDIT=Edit",
    "TOVCNUMERICFIELD=Edit",
    "TOVCDBNUMERICFIELD=Edit",
};

// ---- The component -----------------------------------------------------------------------------

namespace {
// Default for SkinManagerLink: with no manager installed, every manager call below is skipped and
// the component only parses skins.
TSkinManagerLink* NoSkinManager(bool) { return nullptr; }

// The temporary INI file: named by the system inside the temporary folder, whatever the archive
// calls its entry, and deleted however the load ends.
class TTempIniFile {
 public:
  // With a unique value of 0, GetTempFileNameA creates an empty file with a new name, so the name
  // is reserved before Write fills it.
  explicit TTempIniFile(const std::string& folder) {
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "skn", 0, name))
      throw EFCreateError("Cannot create a temporary file in " + folder);
    FName = name;
  }
  ~TTempIniFile() {
    // Passing null section, key and value flushes the system's cached copy of this file, so no
    // cached copy outlives the deleted file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FName.c_str());  // drop the system's cached copy
    DeleteFileA(FName.c_str());
  }
  TTempIniFile(const TTempIniFile&) = delete;
  TTempIniFile& operator=(const TTempIniFile&) = delete;
  const std::string& Name() const { return FName; }

  // The system reads an INI file written within the last seconds anew on every call, as it cannot
  // tell a later write in the same instant apart; dated back a minute, the file is read once and
  // kept. The copy goes with the file, so no later file of this name is answered from it.
  void Write(TMemoryStream& Text) {
    // SaveToFile replaces the reserved empty file; only after that is its write time set back.
    Text.SaveToFile(FName);
    HANDLE file = CreateFileA(FName.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // If the file cannot be opened for attributes, its time stays current and it is simply read
    // anew on each call, which is slower but still correct.
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100-nanosecond units, so 60 * 10,000,000 moves the write time back one
    // minute.
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 60ULL * 10000000ULL;
    FILETIME past{t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &past);
    CloseHandle(file);
  }

 private:
  std::string FName;
};

// Sets a member pointer for the length of a scope.
template <class T>
class TScopedPointer {
 public:
  // On destruction the slot is set to null, not to its earlier value. Two scopes on the same slot
  // would therefore clear it early, and each slot here gets only one scope per load.
  TScopedPointer(T*& slot, T* value) : FSlot(slot) { FSlot = value; }
  ~TScopedPointer() { FSlot = nullptr; }
  TScopedPointer(const TScopedPointer&) = delete;
  TScopedPointer& operator=(const TScopedPointer&) = delete;

 private:
  T*& FSlot;
};
}  // namespace

// Replaced at start-up when a skin manager is present; the argument says whether a missing manager
// should be created.
TSkinManagerLink* (*SkinManagerLink)(bool Create) = NoSkinManager;

// The stream, icon and Skin3rd list exist from construction, so none of them is ever null in the
// other methods.
TSkinData::TSkinData(TComponent* AOwner)
    : TComponent(AOwner),
      FSkinStream(std::make_unique<TMemoryStream>()),
      FIconPicture(std::make_unique<TBitmap>()),
      FSkin3rd(std::make_unique<TStringList>()) {
  // Skin3rd starts with the built-in class-name mappings; a form that stores Skin3rd replaces them
  // through SetSkin3rd's Assign.
  AddDefaultSkin3rd();
  // Sets every control-type bit whose value is below xcFastReport, leaving that bit clear, so by
  // default DoFormSkin does not exclude forms by that prefix.
  SkinControls.Bits = (1u << xcFastReport) - 1;
  FMenuImages = std::make_unique<TImageList>(nullptr);
  TBitmap glyphs;
  // Loads a bitmap resource from the program's own module into the menu image list, with white as
  // the transparent colour.
  glyphs.LoadFromResourceName(GetModuleHandleA(nullptr), "RIVAZAVEVED");
  FMenuImages->AddMasked(&glyphs, clWhite);
}

// The image list is released first. SkinManagerLink(false) only looks the manager up, so
// destroying a component never creates one.
TSkinData::~TSkinData() {
  FMenuImages.reset();
  if (TSkinManagerLink* manager = SkinManagerLink(false)) manager->RemoveSkinData(this);
}

void TSkinData::AddDefaultSkin3rd() {
  for (const char* line : DefaultSkin3rd) FSkin3rd->Add(line);
}

void TSkinData::SetSkin3rd(TStrings* Value) { FSkin3rd->Assign(Value); }

// Reports "(Good)" only at design time with archive bytes held; at run time it always reports
// "(none)".
std::string TSkinData::GetSkinStore() const {
  return Designing() && FSkinStream->GetSize() > 0 ? "(Good)" : "(none)";
}

// The archive is stored as a binary property, a 32-bit length followed by the bytes, written by
// WriteSkinStream and read back by ReadSkinStream. The final true makes it always written.
void TSkinData::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "SkinStream", [this](TStream* s) { ReadSkinStream(s); }, [this](TStream* s) { WriteSkinStream(s); },
      true);
}

// A zero or negative length, or a short read, returns before touching FSkinStream, so whatever it
// held stays.
void TSkinData::ReadSkinStream(TStream* Stream) {
  int32_t n = 0;
  // A value too short for its length, or a length running past the data, would fail the whole
  // form: take no skin instead.
  if (Stream->Read(&n, sizeof n) != sizeof n || n <= 0) return;
  // When the stated length runs past the data, the archive is dropped and the reader moves to the
  // end, so the rest of the form reading does not start in the middle of the skin bytes.
  if (n > Stream->GetSize() - Stream->GetPosition()) {
    FSkinStream->Clear();
    Stream->Seek(0, soEnd);
    return;
  }
  FSkinStream->SetSize(n);
  FSkinStream->SetPosition(0);
  Stream->ReadBuffer(FSkinStream->Memory(), n);
  // At run time the skin is parsed as soon as the form supplies it; at design time the bytes are
  // only kept, so they can be written back.
  if (!Designing()) LoadFromArchive();
}

// An empty archive writes only its zero length, which ReadSkinStream reads back and treats as no
// skin.
void TSkinData::WriteSkinStream(TStream* Stream) {
  int32_t n = int32_t(FSkinStream->GetSize());
  Stream->WriteBuffer(&n, sizeof n);
  if (n > 0) Stream->WriteBuffer(FSkinStream->Memory(), n);
}

// Returns true only after ParseSkinIni has finished. FNotLoaded is set first and cleared only by
// ParseSkinIni, so every earlier return leaves the skin marked as not loaded.
bool TSkinData::LoadFromArchive() {
  FNotLoaded = true;
  if (Designing()) return false;
  char tempPath[256];
  DWORD len = GetTempPathA(sizeof tempPath, tempPath);
  // If GetTempPathA fails or needs more than the buffer, the INI file goes to the current folder
  // instead.
  std::string folder = len > 0 && len < sizeof tempPath ? std::string(tempPath, len) : std::string(".\\");
  // Any failure leaves the skin not loaded and the previous records in place, and the program
  // runs unskinned rather than failing the form that holds the component.
  try {
    TSkinReader reader;
    TMemoryStream entry;
    // The scopes are declared after reader and entry, so the pointers are cleared before those
    // locals are destroyed, including when an exception leaves the block.
    TScopedPointer<TSkinReader> readerScope(FReader, &reader);
    TScopedPointer<TMemoryStream> entryScope(FEntryStream, &entry);
    FSkinStream->SetPosition(0);
    if (!reader.LoadFromStream(FSkinStream.get())) return false;
    std::string iniName;
    // The INI entry is found by its ".ini" ending rather than by a fixed name; an archive without
    // one yields an empty iniName.
    reader.ExtractByPart(".ini", &entry, iniName);
    if (iniName.empty()) return false;
    // Created inside the try, so the temporary file is deleted both on success and when parsing
    // throws.
    TTempIniFile file(folder);
    file.Write(entry);
    ParseSkinIni(file.Name());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// At design time nothing is registered. At run time the component joins the manager, creating it
// if needed, and what happens next depends on SkinFormtype.
void TSkinData::Loaded() {
  TComponent::Loaded();
  if (Designing()) return;
  TSkinManagerLink* manager = SkinManagerLink(true);
  if (manager) manager->AddSkinData(this);
  // A main-form skin installs the manager's hook and, if Active was stored true, schedules
  // activation. If no skin loaded, Active is turned off instead, so it never claims a skin it does
  // not have.
  if (SkinFormtype == sfMainform) {
    if (manager) manager->InstallHook();
    if (FActive) {
      if (FNotLoaded)
        FActive = false;
      else if (manager)
        manager->Schedule(1, 250);
    }
  } else if (manager) {
    // Any other form type switches the manager on and skins the owning form immediately, not
    // through a schedule.
    manager->SetEnabled(true);
    manager->AddActivation();
    // A takeover that fails leaves the form plain (the manager gave it back); the failure stops
    // here, reported, so the rest of the form still loads.
    try {
      manager->SkinOwnerForm(Owner());
    } catch (...) {
      HandleWindowException();
    }
  }
}

// FNotLoaded is set before any check, so a name that fails leaves the component marked not loaded,
// and SetActive(true) then does nothing until a skin loads.
void TSkinData::SetSkinFile(const std::string& Value) {
  FNotLoaded = true;
  FSkinFile = Value;
  if (Designing()) {
    // At design time, naming a file drops the stored archive, so the form does not store both the
    // file name and the archive.
    if (!Value.empty() && FSkinStream->GetSize() > 0) FSkinStream->Clear();
    return;
  }
  // A missing file or a folder returns here, before the archive in memory is replaced.
  DWORD attributes = GetFileAttributesA(Value.c_str());
  if (Value.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return;
  // An unreadable file leaves the archive in memory as it was.
  auto bytes = std::make_unique<TMemoryStream>();
  try {
    bytes->LoadFromFile(Value);
  } catch (const std::exception&) {
    return;
  }
  FSkinStream = std::move(bytes);
  // A file that does not load changes no window: the skinned ones keep what they drew from the
  // skin they have, as after a stored skin that does not load.
  if (LoadFromArchive()) ApplySkin();
}

// FActive is updated before any early return, so the property keeps the requested value even when
// nothing is scheduled, while the form is being read or designed.
void TSkinData::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Designing() || Reading()) return;
  // Switching on schedules action 1 and switching off schedules action 2; ApplySkin schedules
  // action 3.
  int action = Value ? 1 : 2;
  bool idle = Value && FNotLoaded;  // switching on a skin that is not loaded does nothing
  switch (SkinFormtype) {
    case sfMainform:
      // A main-form skin that is not loaded neither schedules nor becomes pending.
      if (idle) return;
      if (TSkinManagerLink* manager = SkinManagerLink(false)) {
        manager->Schedule(action, 250);
        manager->SetPendingSkinData(this);
      }
      break;
    case sfOnlyThisForm:
      if (TSkinManagerLink* manager = SkinManagerLink(false)) {
        // For a single-form skin the component becomes the pending one even when idle; only the
        // schedule is skipped.
        manager->SetPendingSkinData(this);
        if (!idle) manager->Schedule(action, 250);
      }
      break;
    case sfDialog:
      break;
  }
}

// Does nothing while designing or reading. Otherwise it makes sure a manager exists, makes this
// component the pending skin, clears the manager's form buttons and schedules action 3.
void TSkinData::ApplySkin() {
  if (Designing() || Reading()) return;
  // With no manager yet, Loaded both creates one through SkinManagerLink(true) and registers this
  // component with it.
  if (!SkinManagerLink(false)) Loaded();
  TSkinManagerLink* manager = SkinManagerLink(false);
  if (!manager) return;
  manager->SetPendingSkinData(this);
  manager->ClearFormButtons();
  manager->Schedule(3, 250);
}

// A handler set on OnFormSkin replaces the built-in rules entirely. Without one, DoSkin is only
// ever cleared here, never set.
void TSkinData::DoFormSkin(const std::string& aName, bool& DoSkin) {
  if (OnFormSkin) {
    OnFormSkin(this, aName, DoSkin);
    return;
  }
  if (aName == "SysMonthCal32")
    DoSkin = false;
  else if (SkinControls.Contains(xcFastReport) && aName.compare(0, 3, "Tfr") == 0)
    DoSkin = false;
}

void TSkinData::DoSkinChanged() {
  if (OnSkinChanged) OnSkinChanged(this);
}

// ---- The INI parser ----------------------------------------------------------------------------

std::string TSkinData::IniString(const std::string& section, const std::string& key) {
  // A missing key reads as "", which callers treat as not given.
  return FIni->ReadString(section, key, "");
}

// The default is returned for a missing key, and also when the key's text is not a number, as far
// as the INI reader behaves that way.
int32_t TSkinData::IniInteger(const std::string& section, const std::string& key, int32_t def) {
  return FIni->ReadInteger(section, key, def);
}

TColor TSkinData::ReadColourText(const std::string& text, TColor def) const {
  // Only an empty value falls back to def; any other text, even text with no digits, goes through
  // StrToSkinColor and gives black.
  return text.empty() ? def : StrToSkinColor(text);
}

// Reads the three keys word+"R", word+"G" and word+"B". The colour changes only when all three are
// present and not negative; each keeps its low byte, so 256 reads as 0.
void TSkinData::ReadRGBKey(const std::string& section, const std::string& word, TColor& field) {
  int32_t r = IniInteger(section, word + "R", -1);
  int32_t g = IniInteger(section, word + "G", -1);
  int32_t b = IniInteger(section, word + "B", -1);
  if (r >= 0 && g >= 0 && b >= 0) field = TColor((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// Any value that does not name a ".bmp" entry, or that names an entry the archive lacks or that is
// empty, clears the bitmap, so a skin never keeps an image from an earlier one.
void TSkinData::LoadBitmap(TBitmap* Bitmap, const std::string& Value) {
  std::string name = SkinBitmapEntryName(Value);
  if (name.empty()) {
    Bitmap->Assign(nullptr);
    return;
  }
  // One stream is reused for every entry; it is rewound before loading, because extracting leaves
  // it positioned at its end.
  FReader->ExtractByName(name, FEntryStream);
  if (FEntryStream->GetSize() < 1) {
    Bitmap->Assign(nullptr);
    return;
  }
  FEntryStream->SetPosition(0);
  Bitmap->LoadFromStream(FEntryStream);
}

// The steps run in a fixed order. ReadColours must come before ReadButtons and ReadElements, which
// use the parsed ButtonText as a default, and SetFrameCounts must come last, since it sizes frames
// from loaded images. If anything throws, fresh is discarded and the live records stay as they
// were.
void TSkinData::ParseSkinIni(const std::string& FileName) {
  TSkinElements fresh;
  // Sections are listed once up front; ReadExtraColours and ReadSysButtons walk this list instead
  // of asking the file again.
  TBufferedIniFile ini(FileName);
  TStringList sections;
  ini.ReadSections(&sections);
  TScopedPointer<TIniFile> iniScope(FIni, &ini);
  TScopedPointer<TStringList> sectionsScope(FSections, &sections);
  TScopedPointer<TSkinElements> parsedScope(FParsed, &fresh);

  fresh.FSkinName = IniString("TitlebarSkin", "SkinName");
  ReadBorders();
  ReadColours();
  ReadExtraColours();
  ReadSysButtons();
  ReadButtons();
  ReadTitle();
  ReadElements();
  SetFrameCounts();
  // The brush takes a real colour: a system colour value is not a COLORREF.
  fresh.FFaceBrush = CreateSolidBrush(ColorToCOLORREF(fresh.ButtonFace));
  // After the swap, fresh holds the previous records and brush and frees them when it goes out of
  // scope at the end of this method.
  Exchange(fresh);
  FNotLoaded = false;
}

// Keys are named by the side. For Left, "LeftTopHeight" and "LeftBotHeight" become TopHeight and
// BottomHeight; for Top, "TopTopHeight" and "TopBotHeight" become LeftWidth and RightWidth.
void TSkinData::ReadBorders() {
  TDataSkinBorder* edges[] = {FParsed->Left.get(), FParsed->Right.get(), FParsed->Top.get(),
                              FParsed->Bottom.get()};
  for (TDataSkinBorder* e : edges) {
    const std::string& side = e->Name;
    int32_t first = IniInteger("Personality", side + "TopHeight", 0);
    int32_t second = IniInteger("Personality", side + "BotHeight", 0);
    // Left and right edges are cut top and bottom; top and bottom edges left and right.
    bool vertical = side == "Left" || side == "Right";
    e->TopHeight = vertical ? first : 0;
    e->BottomHeight = vertical ? second : 0;
    e->LeftWidth = vertical ? 0 : first;
    e->RightWidth = vertical ? 0 : second;
    // Edges default to one frame, with stretching and transparency on, unlike the other elements,
    // which default to 0.
    e->FrameCount = IniInteger("Personality", side + "Frame", 1);
    e->Tile = IniInteger("Personality", side + "Stretch", 1);
    e->Trans = IniInteger("Personality", side + "Trans", 1);
    LoadBitmap(e->Image.get(), IniString("Personality", side));
  }
}

// Each colour missing from the skin falls back to the matching system colour.
void TSkinData::ReadColours() {
  TSkinElements& p = *FParsed;
  auto colour = [this](const char* key, TColor def) {
    return ReadColourText(IniString("Colours", key), def);
  };
  p.WindowText = colour("WindowText", clWindowText);
  p.ButtonFace = colour("ButtonFace", clBtnFace);
  p.Scrollbar = colour("Scrollbar", clScrollBar);
  p.HilightText = colour("HilightText", clHighlightText);
  p.Hilight = colour("Hilight", clHighlight);
  // Menubar's default is the parsed ButtonFace, so ButtonFace must be read first.
  p.Menubar = colour("Menubar", p.ButtonFace);
  p.Menu = colour("Menu", clMenu);
  p.MenuText = colour("MenuText", clMenuText);
  p.ButtonText = colour("ButtonText", clBtnText);
  p.ButtonHilight = colour("ButtonHilight", clBtnHighlight);
  p.Buttonlight = colour("Buttonlight", clBtnHighlight);
  p.ButtonShadow = colour("ButtonShadow", clBtnShadow);
  p.ButtonDkShadow = colour("ButtonDkShadow", cl3DDkShadow);
  p.MenuBarText = colour("MenuBarText", clMenuText);
  p.TitleTextActive = colour("TitleTextActive", clCaptionText);
  p.TitleTextNoActive = colour("TitleTextNoActive", clInactiveCaptionText);
}

// Collects one colour for each section whose name starts with "Colour" in any case, except
// "Colours" itself, in the order the file lists them. A section without a "color" key adds the
// default.
void TSkinData::ReadExtraColours() {
  FParsed->FColourList.clear();
  for (int i = 0; i < FSections->Count(); ++i) {
    const std::string section = FSections->Strings(i);
    std::string upper = UpperCase(section);
    if (upper.compare(0, 6, "COLOUR") != 0 || upper == "COLOURS") continue;
    FParsed->FColourList.push_back(ReadColourText(IniString(section, "color"), clWindowText));
  }
}

// Every section named "Button..." becomes a system button, except the names handled elsewhere. An
// Action of -1 is kept only when its Visibility is 0; a missing Visibility reads as -1, so such a
// section is dropped.
void TSkinData::ReadSysButtons() {
  auto& list = FParsed->SysButtons;
  list.clear();
  std::vector<std::string> kept;
  for (int i = 0; i < FSections->Count(); ++i) {
    const std::string section = FSections->Strings(i);
    std::string upper = UpperCase(section);
    if (upper.compare(0, 6, "BUTTON") != 0 || upper == "BUTTONS" || upper == "BUTTON.RADIO" ||
        upper == "BUTTON.CHECKBOX" || upper == "BUTTON")
      continue;
    if (IniInteger(section, "Action", 0) == -1 && IniInteger(section, "Visibility", -1) != 0) continue;
    kept.push_back(section);
  }
  for (const std::string& section : kept) {
    // The record is named by the upper-cased section, so names compare without regard to case.
    auto b = std::make_unique<TDataSkinSysButton>(UpperCase(section));
    b->Action = IniInteger(section, "Action", 0);
    b->Align = IniInteger(section, "Align", 0);
    b->Xcoord = IniInteger(section, "Xcoord", 0);
    b->Ycoord = IniInteger(section, "Ycoord", 0);
    b->Visibility = IniInteger(section, "Visibility", 0);
    // Buttons with Action -1 default Visibility1 to -1; all others default to 0.
    b->Visibility1 = IniInteger(section, "Visibility1", b->Action == -1 ? -1 : 0);
    b->CombineOp = IniInteger(section, "CombineOp", -1);
    b->FrameCount = IniInteger(section, "frame", 0);
    LoadBitmap(b->Image.get(), IniString(section, "ButtonImage"));
    // Only a frame count of zero is derived from the image; a count the skin gives explicitly is
    // kept as is.
    if (b->FrameCount == 0) {
      b->FrameCount = DeriveSysButtonFrames(b->Image->Width(), b->Image->Height(), b->Action);
      // The skinned form draws the window's icon in place of these.
      if (b->Action == 3 || b->Action == 11) b->Image->Assign(nullptr);
    }
    list.push_back(std::move(b));
  }
  // Three fixed records follow the sections, in positions kept.size() to kept.size()+2, where
  // ReadMdiControls expects them. If the skin has no MDI image, they stay without an image.
  for (int32_t action : {7, 8, 9}) {
    auto b = std::make_unique<TDataSkinSysButton>("");
    b->Action = action;
    b->Align = 100;
    b->Visibility = 100;
    b->Visibility1 = 100;
    b->FrameCount = 4;
    list.push_back(std::move(b));
  }
  ReadMdiControls(kept.size());
}

// n is the index of the first fixed record. The strip is cut into 12 columns of width a, and each
// button takes four of them. A 192-pixel strip gives a = 16; button 1 copies bytes from 192
// onward, and the buttons get Xcoord 60, 40 and 20.
void TSkinData::ReadMdiControls(size_t n) {
  TBitmap strip;
  LoadBitmap(&strip, IniString("MDICONTROLS", "Image"));
  if (strip.Empty()) return;
  // Both bitmaps are forced to 24 bits, so each pixel is 3 bytes and the byte offsets and lengths
  // below hold.
  strip.SetPixelFormat(pf24bit);
  const int a = strip.Width() / 12, h = strip.Height();
  for (int i = 0; i < 3; ++i) {
    TDataSkinSysButton& b = *FParsed->SysButtons[n + size_t(i)];
    b.Image->SetPixelFormat(pf24bit);
    b.Image->SetSize(4 * a, h);
    // A strip narrower than 12 pixels gives a = 0: no rows are copied, and each button image is
    // zero pixels wide.
    for (int y = 0; a > 0 && y < h; ++y)
      std::memcpy(b.Image->ScanLine(y), static_cast<uint8_t*>(strip.ScanLine(y)) + i * 4 * a * 3,
                  size_t(4 * a) * 3);
    b.Xcoord = (a + 4) * (3 - i);
  }
}

void TSkinData::ReadButtons() {
  TDataSkinButton& b = *FParsed->Buttons;
  const std::string s = "Buttons";
  b.LeftWidth = IniInteger(s, "LeftWidth", 0);
  b.RightWidth = IniInteger(s, "RightWidth", 0);
  b.TopHeight = IniInteger(s, "TopHeight", 0);
  b.BottomHeight = IniInteger(s, "BottomHeight", 0);
  b.Trans = IniInteger(s, "Trans", 0);
  LoadBitmap(b.Image.get(), IniString(s, "Bitmap"));
  b.Tile = IniInteger(s, "Tile", 0);
  LoadBitmap(b.CheckImage.get(), IniString(s, "CheckButton"));
  LoadBitmap(b.RadioImage.get(), IniString(s, "RadioButton"));
  // The plain colours are stored as raw integers, with -1 when absent. The "2" colours are parsed
  // text instead.
  b.NormalColour = IniInteger(s, "NormalColour", -1);
  b.MouseOverColour = IniInteger(s, "MouseOverColour", -1);
  b.PressedColour = IniInteger(s, "PressedColour", -1);
  b.RadioButtonFrame = IniInteger(s, "RadioButtonFrame", 0);
  b.CheckButtonFrame = IniInteger(s, "CheckButtonFrame", 0);
  // The Has flags record whether the key was present, since a missing key gives ButtonText, which
  // cannot be told apart from an explicit value equal to it.
  std::string text = IniString(s, "NormalColour2");
  b.HasNormalColour2 = !text.empty();
  b.NormalColour2 = ReadColourText(text, FParsed->ButtonText);
  text = IniString(s, "MouseOverColour2");
  b.HasMouseOverColour2 = !text.empty();
  b.MouseOverColour2 = ReadColourText(text, FParsed->ButtonText);
  text = IniString(s, "PressedColour2");
  b.HasPressedColour2 = !text.empty();
  b.PressedColour2 = ReadColourText(text, FParsed->ButtonText);
}

// The margins of the title record hold text offsets and a right clip, not image margins;
// SetFrameCounts therefore does not clamp them.
void TSkinData::ReadTitle() {
  TDataSkinTitle& t = *FParsed->Title;
  const std::string s = "Personality";
  LoadBitmap(t.Image.get(), IniString(s, "TextBack"));
  t.LeftWidth = IniInteger(s, "TextShift", 0);
  t.TopHeight = IniInteger(s, "TextShiftVert", 0);
  t.RightWidth = IniInteger(s, "TextRightClip", 0);
  t.BottomHeight = 0;
  t.TextAlignment = IniInteger(s, "TextAlignment", 0);
  t.Textbackground = IniInteger(s, "Textbackground", 0);
  t.TXTBackleft = IniInteger(s, "TXTBackleft", 0);
  t.TXTBackRight = IniInteger(s, "TXTBackRight", 0);
  t.FontHeight = IniInteger("Fonts", "FontHeight", 14);
  // Both colours start as clNone, so a skin that lacks the R, G and B keys leaves them unset for
  // the drawing code.
  t.ActiveTextColour = clNone;
  t.InActiveTextColour = clNone;
  ReadRGBKey(s, "ActiveText", t.ActiveTextColour);
  ReadRGBKey(s, "InActiveText", t.InActiveTextColour);
}

// The shared reading for an element section. Style is read only when asked, because Tabs,
// ComboButton and the up-down records share this without it.
void TSkinData::ReadGeneric(TDataSkinObject& e, const std::string& section, bool withStyle) {
  if (withStyle) e.Style = IniInteger(section, "Style", 0);
  e.LeftWidth = IniInteger(section, "LeftWidth", 0);
  e.RightWidth = IniInteger(section, "RightWidth", 0);
  e.TopHeight = IniInteger(section, "TopHeight", 0);
  e.BottomHeight = IniInteger(section, "BottomHeight", 0);
  e.Trans = IniInteger(section, "Trans", 0);
  e.Tile = IniInteger(section, "Tile", 0);
  e.NormalColour = IniInteger(section, "NormalColour", -1);
  e.MouseOverColour = IniInteger(section, "MouseOverColour", -1);
  e.PressedColour = IniInteger(section, "PressedColour", -1);
  e.NormalColour2 = ReadColourText(IniString(section, "NormalColour2"), FParsed->ButtonText);
  e.MouseOverColour2 = ReadColourText(IniString(section, "MouseOverColour2"), FParsed->ButtonText);
  e.PressedColour2 = ReadColourText(IniString(section, "PressedColour2"), FParsed->ButtonText);
  // Tile is meant to be 0 or 1, so any value above 1 becomes 0; negative values pass through
  // unchanged.
  if (e.Tile > 1) e.Tile = 0;
}

namespace {
// A fresh record for slot when section names an image under imageKey; the slot stays empty
// otherwise. Returns the new record, or nullptr.
template <class T>
T* NewElement(std::unique_ptr<T>& slot, const std::string& name, const std::string& image) {
  // Resetting first means a slot the new skin does not define is left null, rather than keeping an
  // earlier record.
  slot.reset();
  if (image.empty()) return nullptr;
  slot = std::make_unique<T>(name);
  return slot.get();
}
}  // namespace

void TSkinData::ReadProgress() {
  TDataSkinBorder* e = NewElement(FParsed->Progress, "Progress", IniString("Progress", "Bitmap"));
  if (!e) return;
  LoadBitmap(e->Image.get(), IniString("Progress", "Bitmap"));
  std::string chunk = IniString("Progress", "Chunk");
  // Without a Chunk key, Image2 stays the empty bitmap made by the constructor.
  if (!chunk.empty()) LoadBitmap(e->Image2.get(), chunk);
  e->Style = IniInteger("Progress", "Style", 0);
  e->LeftWidth = IniInteger("Progress", "LeftWidth", 0);
  e->RightWidth = IniInteger("Progress", "RightWidth", 0);
  e->TopHeight = IniInteger("Progress", "TopHeight", 0);
  e->BottomHeight = IniInteger("Progress", "BottomHeight", 0);
  e->Trans = IniInteger("Progress", "Trans", 0);
  e->Tile = IniInteger("Progress", "Tile", 0);
}

void TSkinData::ReadMenuBar() {
  // Keyed off "menuBar" in Personality, and the record is named after that section.
  TDataSkinObject* e = NewElement(FParsed->MenuBarSkin, "Personality", IniString("Personality", "menuBar"));
  if (!e) return;
  LoadBitmap(e->Image.get(), IniString("Personality", "menuBar"));
  e->Tile = IniInteger("Personality", "TileMenu", 0);
  // The menu bar's margins default to 1, unlike the other elements, which default to 0.
  e->LeftWidth = IniInteger("Personality", "TileLeftMenu", 1);
  e->RightWidth = IniInteger("Personality", "TileRightMenu", 1);
}

void TSkinData::ReadElementPair(std::unique_ptr<TDataSkinBorder>& slot, const std::string& section,
                                const std::string& secondKey) {
  // The record is named after its section, and it exists only when the section has an Image key.
  TDataSkinBorder* e = NewElement(slot, section, IniString(section, "Image"));
  if (!e) return;
  LoadBitmap(e->Image.get(), IniString(section, "Image"));
  ReadGeneric(*e, section, false);
  std::string second = IniString(section, secondKey);
  if (!second.empty()) LoadBitmap(e->Image2.get(), second);
}

// Each slot is made only when its section gives an Image, so after this any of these slots may be
// null.
void TSkinData::ReadElements() {
  TSkinElements& p = *FParsed;
  auto generic = [this](std::unique_ptr<TDataSkinObject>& slot, const char* section) {
    TDataSkinObject* e = NewElement(slot, section, IniString(section, "Image"));
    if (!e) return;
    LoadBitmap(e->Image.get(), IniString(section, "Image"));
    ReadGeneric(*e, section, true);
  };
  ReadProgress();
  ReadMenuBar();
  generic(p.GroupBoxEdge, "GroupBoxEdge");
  // The group box uses its own record type, so it is read here directly, with three background
  // keys added to the generic ones.
  if (TDataSkinBoxLabel* e = NewElement(p.GroupBox, "GroupBox", IniString("GroupBox", "Image"))) {
    LoadBitmap(e->Image.get(), IniString("GroupBox", "Image"));
    ReadGeneric(*e, "GroupBox", true);
    e->BackgroundAlignment = IniInteger("GroupBox", "BackgroundAlignment", 0);
    e->BackgroundLeftShift = IniInteger("GroupBox", "BackgroundLeftShift", 0);
    e->BackgroundRightShift = IniInteger("GroupBox", "BackgroundRightShift", 0);
  }
  generic(p.Toolbars, "Toolbars");
  ReadElementPair(p.Tabs, "Tabs", "Border");
  generic(p.StatusBarEdges, "StatusBarEdges");
  ReadElementPair(p.ComboButton, "ComboButton", "****");
  // The combo box's pressed-side button is the normal one mirrored, whatever the skin says.
  if (p.ComboButton && !p.ComboButton->Image->Empty()) {
    p.ComboButton->Image2->Assign(p.ComboButton->Image.get());
    MirrorBitmap(p.ComboButton->Image2.get());
  }
  generic(p.SunkEdge, "SunkEdge");
  generic(p.ExtraImages, "ExtraImages");
  generic(p.Headerbar, "Headerbar");
  generic(p.MenuItem, "MenuItem");
  generic(p.MenuBackground, "MenuBackground");
  generic(p.ScrollbarSkin, "Scrollbar");
  generic(p.HorzScroll, "HorzScroll");
  generic(p.VertScroll, "VertScroll");
  generic(p.HorzScrollThumb, "HorzScrollThumb");
  generic(p.VertScrollThumb, "VertScrollThumb");
  generic(p.TrackbarThumbHorz, "Trackbar.ThumbHorz");
  generic(p.TrackbarThumbVert, "Trackbar.ThumbVert");
  generic(p.TrackbarThumbLeft, "Trackbar.ThumbLeft");
  generic(p.TrackbarThumbRight, "Trackbar.ThumbRight");
  generic(p.TrackbarThumbUp, "Trackbar.ThumbUp");
  generic(p.TrackbarThumbDown, "Trackbar.ThumbDown");
  ReadElementPair(p.UpDownHorz, "UpDown.Horz", "GlyphImage");
  ReadElementPair(p.UpDownVert, "UpDown.Vert", "GlyphImage");
}

// Frame counts are fixed per element, except for the two scroll thumbs, which read their own key.
// Null slots are skipped by set.
void TSkinData::SetFrameCounts() {
  TSkinElements& p = *FParsed;
  auto set = [](TDataSkinObject* e, int32_t frames) {
    if (e) e->FrameCount = frames;
  };
  set(p.Buttons.get(), 5);
  // Buttons always exists, so it is used here without a null check.
  TDataSkinButton& b = *p.Buttons;
  // A radio or check count of zero, whether missing or given as 0, is derived from its strip;
  // DeriveCheckFrames always returns at least 4.
  if (b.RadioButtonFrame == 0)
    b.RadioButtonFrame = DeriveCheckFrames(b.RadioImage->Width(), b.RadioImage->Height());
  if (b.CheckButtonFrame == 0)
    b.CheckButtonFrame = DeriveCheckFrames(b.CheckImage->Width(), b.CheckImage->Height());
  for (TDataSkinObject* e : {(TDataSkinObject*)p.Title.get(), (TDataSkinObject*)p.Progress.get(),
                             p.MenuBarSkin.get(), p.GroupBoxEdge.get()})
    set(e, 2);
  set(p.StatusBarEdges.get(), 3);
  for (TDataSkinObject* e :
       {(TDataSkinObject*)p.ComboButton.get(), p.SunkEdge.get(), p.HorzScroll.get(), p.VertScroll.get()})
    set(e, 4);
  for (TDataSkinObject* e :
       {p.Toolbars.get(), (TDataSkinObject*)p.Tabs.get(), p.ExtraImages.get(), p.Headerbar.get(),
        p.MenuItem.get(), p.TrackbarThumbHorz.get(), p.TrackbarThumbVert.get(), p.TrackbarThumbLeft.get(),
        p.TrackbarThumbRight.get(), p.TrackbarThumbUp.get(), p.TrackbarThumbDown.get()})
    set(e, 5);
  set(p.UpDownHorz.get(), 8);
  set(p.UpDownVert.get(), 8);
  set(p.GroupBox.get(), 1);
  set(p.MenuBackground.get(), 1);
  set(p.ScrollbarSkin.get(), 23);
  set(p.HorzScrollThumb.get(), IniInteger("HorzScrollThumb", "FrameCount", 3));
  set(p.VertScrollThumb.get(), IniInteger("VertScrollThumb", "FrameCount", 3));

  // A skin may give zero or negative counts, or negative margins: every strip is cut into at
  // least one frame, and margins are measured inward, so drawing never divides by zero or
  // reads outside a strip.
  p.ForEachElement([&p](TDataSkinObject& e) {
    // Reached for every element present, system buttons included, so any zero count read from the
    // skin ends at 1.
    if (e.FrameCount < 1) e.FrameCount = 1;
    if (&e == p.Title.get()) return;  // the title's "margins" are text shifts
    for (int32_t* m : {&e.LeftWidth, &e.TopHeight, &e.RightWidth, &e.BottomHeight})
      if (*m < 0) *m = 0;
  });
  // The radio and check counts are stored outside FrameCount, so ForEachElement does not reach
  // them and they are clamped here.
  if (b.RadioButtonFrame < 1) b.RadioButtonFrame = 1;
  if (b.CheckButtonFrame < 1) b.CheckButtonFrame = 1;
}

// ---- Form descriptions -------------------------------------------------------------------------

void RegisterSkinData() {
  // Maps the names stored in form descriptions to control-type values, so SkinControls can be read
  // as a set of names.
  static const TIdentMap controlTypes = {{"xcMainMenu", xcMainMenu},
                                         {"xcPopupMenu", xcPopupMenu},
                                         {"xcToolbar", xcToolbar},
                                         {"xcControlbar", xcControlbar},
                                         {"xcCombo", xcCombo},
                                         {"xcCheckBox", xcCheckBox},
                                         {"xcRadioButton", xcRadioButton},
                                         {"xcProgress", xcProgress},
                                         {"xcScrollbar", xcScrollbar},
                                         {"xcEdit", xcEdit},
                                         {"xcButton", xcButton},
                                         {"xcBitBtn", xcBitBtn},
                                         {"xcSpeedButton", xcSpeedButton},
                                         {"xcPanel", xcPanel},
                                         {"xcGroupBox", xcGroupBox},
                                         {"xcStatusBar", xcStatusBar},
                                         {"xcTab", xcTab},
                                         {"xcSystemMenu", xcSystemMenu},
                                         {"xcFastReport", xcFastReport}};
  static const TIdentMap formTypes = {
      {"sfMainform", sfMainform}, {"sfOnlyThisForm", sfOnlyThisForm}, {"sfDialog", sfDialog}};
  RegisterComponentClass<TSkinData>();
  // Each published name is routed to its setter or field while a form is read. The archive bytes
  // arrive separately, through DefineProperties.
  Published<TSkinData>()
      .Property("Active", &TSkinData::SetActive)
      .Property("DisableTag", &TSkinData::DisableTag)
      .Custom("SkinControls", [](TSkinData* d, const TValue& v,
                                 TReader&) { d->SkinControls.Bits = ValueToSet(v, controlTypes); })
      .Object("Skin3rd", [](TSkinData* d) -> TPersistent* { return d->Skin3rd(); })
      .Property("SkinFile", &TSkinData::SetSkinFile)
      .Property("SkinStore", &TSkinData::SetSkinStore)
      .Property("SkinFormtype", &TSkinData::SkinFormtype, formTypes)
      .Property("Version", &TSkinData::SetVersion)
      .Property("MenuUpdate", &TSkinData::MenuUpdate)
      .Event("OnFormSkin", &TSkinData::OnFormSkin)
      .Event("OnSkinChanged", &TSkinData::OnSkinChanged)
      .Event("OnSkinControl", &TSkinData::OnSkinControl);
}
