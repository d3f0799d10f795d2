#pragma once

// The application object: owns every form from creation to exit, knows the main
// form, holds the application title, runs the message loop and reports errors.

#include "ui/accessibility/accessibility_library.h"
#include "ui/form.h"
#include "ui/paint.h"
#include "win32/com.h"
#include "win32/message_boxes.h"
#include "win32/processes.h"
#include "win32/shell.h"
#include "win32/system_colours.h"
#include "win32/window_animation.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// What the program asks of the system that tests answer themselves.
struct Services {
  MessageBoxes* boxes = &SystemMessageBoxes();
  Shell* shell = &SystemShell();
  Processes* processes = &SystemProcesses();
  WindowAnimation* animation = &SystemWindowAnimation();
  SystemColours* colours = &TheSystemColours();
};

// The pointer shape the whole application shows while it is busy.
enum class Cursor { kDefault, kHourglass };

class Application {
 public:
  // `showCommand` is how the program was asked to show its main window (the
  // value WinMain receives). The calling thread is the GUI thread.
  explicit Application(HINSTANCE instance, int showCommand = SW_SHOWNORMAL, Services services = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates a form and fills in the reference to it. The first form created is
  // the main form: closing it ends the application.
  template <typename FormType>
  FormType& CreateForm(FormType*& reference) {
    auto form = std::make_unique<FormType>(*this);
    reference = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    return *reference;
  }

  // Shows the main form and dispatches messages until the application terminates.
  // Returns the exit code of the quit request.
  int Run();
  // Dispatches every message already waiting, once, and returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Minimising the application steps it aside while another program runs: the
  // main window becomes a minimised task-bar entry (its title the window's, off
  // the screen; Windows keeps its place for the restore), and until Restore no
  // window of the application comes back, whoever asks: a restore is refused,
  // a show, move or activation request is dropped, a system command does nothing
  // and a close request is kept (see KeepCloseUntilRestored). The main window
  // stays iconic (IsIconic) and visible (IsWindowVisible) meanwhile.
  void Minimize();
  // Shows the main window again where it was, normal size, and brings it to the
  // front as the active window; its form then gives the focus back to the
  // control that had it. Close requests kept meanwhile are then carried out.
  void Restore();
  bool Minimized() const { return minimized_; }

  // Waits, minimised, until the program of `process` has ended (the process
  // starter's wait, which still answers other programs). Whoever asks for the
  // application meanwhile (its task-bar entry clicked, Alt+Tab, a restore
  // request) gets that program's front window instead (BringToFront).
  void WaitForProgramEnd(HANDLE process);

  // For the forms, while the application is minimised: someone asked for one of
  // its windows; the program it waits for is brought to the front in its place.
  void NoteAskedForWhileMinimized() { askedFor_ = true; }
  // For the forms, while the application is minimised: `window` was asked to
  // close; it is asked again once the application is restored.
  void KeepCloseUntilRestored(HWND window);

  // Like Screen.Cursor: while not kDefault, every window of the application
  // shows this pointer over its client area, whatever its own. Setting it
  // changes the pointer at once; setting kDefault again lets the window under
  // the pointer choose its own.
  void SetScreenCursor(Cursor cursor);
  Cursor ScreenCursor() const { return screenCursor_; }
  // The system pointer of the screen cursor; nullptr for kDefault.
  HCURSOR ScreenCursorHandle() const;

  // Task-bar title; until set, the exe's file name up to its first full stop.
  const std::wstring& Title() const { return title_; }
  void SetTitle(std::wstring title) { title_ = std::move(title); }

  // The default error report: the message in a box captioned with the title.
  void ShowException(const std::wstring& message);
  // Reports the exception being handled; for catch blocks. Never throws.
  void HandleException() noexcept;

  HINSTANCE Instance() const { return instance_; }
  Form* MainForm() const { return mainForm_; }
  MessageBoxes& Boxes() const { return *services_.boxes; }
  Shell& ShellOpen() const { return *services_.shell; }
  // The system's colours, and whether it asks for its high-contrast
  // presentation: as last read, when the application was made or when a form
  // heard that the setting or the colours changed (RefreshColours).
  const SystemColours& Colours() const { return *services_.colours; }
  bool HighContrast() const { return highContrast_; }
  void RefreshColours() { highContrast_ = services_.colours->HighContrast(); }
  Processes& ProcessStarter() const { return *services_.processes; }
  WindowAnimation& Animator() const { return *services_.animation; }
  // Initialises OLE for the GUI thread, once, when something first needs it (the
  // media player's control, an answer to a screen reader): start-up does not
  // wait for it. Whether OLE is ready for use.
  bool EnsureOle();
  bool OleReady() const { return ole_ && ole_->Initialised(); }
  // Loaded when a screen reader first asks for one of our objects.
  AccessibilityLibrary& Accessibility() { return accessibility_; }

  // Registers the class of `windowClass.name` with `procedure` the first time a
  // window of it is made; later windows of the class find it in a list of this
  // application's (no question to the system for each window). Throws ui::Error.
  void EnsureWindowClass(const WindowClass& windowClass, WNDPROC procedure);
  // The buffer every off-screen paint of the application's windows draws in.
  PaintBuffer& OffScreen() { return offScreen_; }

 private:
  bool Dispatch(MSG& message);

  HINSTANCE instance_;
  int showCommand_;
  Services services_;
  AccessibilityLibrary
      accessibility_;  // outlives the OLE session, which drops other programs' references
  std::optional<OleSession> ole_;
  std::wstring title_;
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::wstring> windowClasses_;  // registered by this application
  PaintBuffer offScreen_;
  bool terminated_ = false;
  int exitCode_ = 0;
  Cursor screenCursor_ = Cursor::kDefault;
  bool minimized_ = false;
  bool askedFor_ = false;
  std::vector<HWND> closesKept_;
  bool highContrast_ = false;
};

// "Marovex.exe" gives "Marovex"; "MAROVEX.EXE" gives "Marovex".
std::wstring DefaultTitleFromFileName(const std::wstring& fileName);

}  // namespace ui
