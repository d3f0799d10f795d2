#pragma once

// What the screen shows: pixels read back from the screen, as the user sees them.

#include <windows.h>

#include <string>
#include <vector>

double NowMilliseconds();

// A look a window is known to have once painted: these colours at these points
// of its client area.
struct Look {
  std::vector<POINT> points;
  std::vector<COLORREF> colours;
};

// The launcher's background at `dpi`: pixels of the skin's MAIN.bmp in the
// launcher's `folder` where no control covers it and it differs from the button
// face, so that a window that is up but not yet painted does not show it. At a
// scale the points are scaled and the colours are those of the picture the
// launcher shows there: its scaled file for that DPI (skin_files.h) read at the
// point, or, when the launcher resamples it, only points amid pixels of one
// colour, which any resampling keeps.
Look LauncherLook(const std::wstring& folder, int dpi);
// A window filled with the button face, the bare window's background, at `dpi`.
Look ButtonFaceLook(int dpi);

// Whether every point of `look` shows its colour on the screen, with the points
// taken relative to `origin` (screen coordinates).
bool ScreenShows(HDC screen, POINT origin, const Look& look);

// The top-left corner of a window's client area on the screen.
POINT ClientOrigin(HWND window);

// A visible top-level window of `processId` with the class `className` (any
// class for nullptr).
HWND VisibleWindowOf(DWORD processId, const wchar_t* className);

// A rectangle of the screen, 32 bits a pixel, for comparing what it shows.
std::vector<DWORD> CaptureScreen(HDC screen, const RECT& rect);
