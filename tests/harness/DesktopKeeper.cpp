// Keeps a test desktop open between the tests that run on it (scripts/desktops starts one on each).
// Wine closes a desktop, and ends the program that draws it, a second after the last program on it
// ends; every test would then open the desktop anew and wait a second for it to close after.
// A message-only window puts this program on the desktop without showing anything there, taking
// no activation, focus or pointer from the tests; it ends with the desktop's wineserver.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!CreateWindowExA(0, "STATIC", "desktop keeper", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
