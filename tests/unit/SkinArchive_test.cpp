// The archive reader in the Windows build: its one message is a real message box. (The decoder,
// reader and packer tests of the host build run here as well; see SkinArchive_test.cmake.)
#include <gtest/gtest.h>
#include <windows.h>

#include "skin/SkinRead.h"
#include "tests/native/SkinArchiveTesting.h"
#include "tests/unit/MessageBoxWatch.h"
#include "tk/Forms.h"
#include "tools/skinpack/LZHPack.h"

TEST(SkinReaderWindows, OlderTagShowsAPlainMessageBoxWithTheApplicationTitle) {
  ASSERT_EQ(SkinReaderMessage, &DefaultSkinReaderMessage);
  Bytes decoded = {0x1F, 0x4E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // tag 19999, no names
  Bytes container = LZHPack(decoded);
  TMemoryStream archive;
  FillStream(archive, container);

  Application->SetTitle("Corvanel");
  MessageBoxWatch seen;
  TSkinReader reader;
  bool loaded = reader.LoadFromStream(&archive);
  ASSERT_TRUE(seen.Answered());

  EXPECT_FALSE(loaded);
  EXPECT_EQ(seen.Caption, "Corvanel");
  // The box shows the carriage return as a line break; the text itself keeps it.
  EXPECT_EQ(seen.Text, "This is Older Skin File\rPlease update to new version !");
  EXPECT_TRUE(seen.HasOk);
  EXPECT_FALSE(seen.HasCancel);
}
