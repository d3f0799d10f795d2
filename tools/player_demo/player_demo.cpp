// The media-player window on its own, for trying the player by hand and for
// end-to-end tests: a medium waits in it, the play button is enabled, and the
// player's reports are acted on ("ready").
//
//   player_demo FILE
//
// For tests, a hidden window of class "MarovexPlayerDemoProbe" answers questions
// about the player (see kAskVolume and the rest): what a user would hear.

#include "MyMediaPlayer.h"
#include "ui/application.h"

#include <windows.h>
#include <shellapi.h>

#include <cmath>

namespace {

constexpr UINT kAskVolume = WM_APP + 1;    // the player's volume, 0..100
constexpr UINT kAskPosition = WM_APP + 2;  // its position in milliseconds
constexpr UINT kAskDuration = WM_APP + 3;  // the medium's length in milliseconds
constexpr LRESULT kNoAnswer = -1;          // no player, or it would not say

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* form =
      reinterpret_cast<const TfrmMediaPlayer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form || message < kAskVolume || message > kAskDuration) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (!form->WMP) return kNoAnswer;
  try {
    switch (message) {
      case kAskVolume:
        return form->WMP->Volume();
      case kAskPosition:
        return std::lround(form->WMP->CurrentPosition() * 1000);
      default:
        return std::lround(form->WMP->Duration() * 1000);
    }
  } catch (...) {
    return kNoAnswer;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  ui::Application app(instance, showCommand);
  app.CreateForm(frmMediaPlayer);
  if (arguments && count > 1) {
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = ::GetFullPathNameW(arguments[1], MAX_PATH * 4, path, nullptr);
    frmMediaPlayer->PendingUrl = length ? path : arguments[1];
  }
  ::LocalFree(arguments);
  frmMediaPlayer->PlayerState = L"ready";
  frmMediaPlayer->cmdPlay.SetEnabled(true);

  WNDCLASSW probeClass{};
  probeClass.lpfnWndProc = ProbeProcedure;
  probeClass.hInstance = instance;
  probeClass.lpszClassName = L"MarovexPlayerDemoProbe";
  ::RegisterClassW(&probeClass);
  const HWND probe = ::CreateWindowExW(0, probeClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, instance, nullptr);
  ::SetWindowLongPtrW(probe, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frmMediaPlayer));

  const int exitCode = app.Run();
  ::DestroyWindow(probe);
  return exitCode;
}
