/* Keeps a Wine session's desktop alive between test programs: without a window
   on it, Wine's desktop process ends after each program and the next one waits
   for a new desktop to start. Ended with the session's wineserver. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  MSG message;
  (void)previous;
  (void)commandLine;
  (void)show;
  CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "wine-session-keeper", WS_POPUP, 0, 0, 1, 1, NULL,
                  NULL, instance, NULL);
  while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
