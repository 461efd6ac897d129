// What both programs' main windows show once the skin stored in their form descriptions has taken
// them over.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "skin/RezIderDlg.h"
#include "skin/RezIderFormImpl.h"
#include "tk/Forms.h"

namespace skinned_main_testing {

// The window's skinned form once its first activation has been handled; none after a few seconds.
inline TRezIderFormImpl* FirstActivated(HWND Window) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(5)) {
    Application->ProcessMessages();
    auto* f = SkinManager ? static_cast<TRezIderFormImpl*>(SkinManager->FindForm(Window)) : nullptr;
    if (f && f->FActivated && f->FState == fsSkinned) return f;
  }
  return nullptr;
}

// The client is the size the form description gives, and the window that plus the skin's frame.
inline void ExpectDescribedClientInsideTheSkinsFrame(HWND Window, int ClientWidth, int ClientHeight) {
  TRezIderFormImpl* f = FirstActivated(Window);
  ASSERT_NE(f, nullptr);
  RECT client{}, window{};
  GetClientRect(Window, &client);
  GetWindowRect(Window, &window);
  EXPECT_EQ(client.right, ClientWidth);
  EXPECT_EQ(client.bottom, ClientHeight);
  EXPECT_EQ(window.right - window.left, ClientWidth + f->FBorderLeft + f->FBorderRight);
  EXPECT_EQ(window.bottom - window.top, ClientHeight + f->FBorderTop + f->FMenuBarHeight + f->FBorderBottom);
}

}  // namespace skinned_main_testing
