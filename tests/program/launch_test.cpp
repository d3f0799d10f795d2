// Starting the tools from the launcher window, with the system's part (process
// creation, the wait, animations, message boxes, the shell) answered by fakes.

#include "MAIN.h"
#include "MyMediaPlayer.h"
#include "Program.h"
#include "fakes.h"
#include "windows_probe.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using ButtonField = ui::ImageButton TForm1::*;

// The three texts the fake language-file reader gives for the start-error box, the error page and
// the box's caption; a test overrides only the ones it needs with designated initialisers, so `{}`
// stands for the usual texts.
struct ErrorTexts {
  std::wstring startError = L"The tool could not be started.";
  std::wstring page = L"https://www.example.com/marovex/help/start-error";
  std::wstring caption = L"Marovex Disc Suite";
};

// The launcher window of an application whose system services are all fakes:
// shown, active, its texts read through a fake language-file reader that counts
// its lookups.
class LauncherUnderTest {
 public:
  // CreateWindowSet fills the global Form1, which is taken as `form` straight after. The reader is
  // set before the window is shown, so every text read from then on goes through it and is counted
  // in `lookups`.
  explicit LauncherUnderTest(ErrorTexts texts = {}) : texts_(std::move(texts)) {
    CreateWindowSet(app);
    form = Form1;
    // Only three keys of section "other" get the error texts; any other key gives "text of " and
    // the key, e.g. key "lb_Header" gives L"text of lb_Header". The lambda captures `this`, so it
    // reads this object's texts_ and counts into this object's `lookups`.
    form->readLangText = [this](std::wstring_view, std::string_view section,
                                std::string_view key) -> std::wstring {
      ++lookups;
      if (section == "other" && key == "strStartError") return texts_.startError;
      if (section == "other" && key == "error_www") return texts_.page;
      if (section == "other" && key == "strerror") return texts_.caption;
      return L"text of " + std::wstring(key.begin(), key.end());
    };
    ::ShowWindow(form->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(form->Handle());
    // Handles the queued show and activation messages, so each test starts from "shown and active"
    // with the start-up box already recorded, which the next line drops.
    app.ProcessMessages();
    boxes.shown.clear();  // this test program has no skin folder: one box said so
  }

  HWND Window() const { return form->Handle(); }
  // Applies the pointer-to-member to this form, so &TForm1::btn_kinvar picks this form's
  // btn_kinvar and its window handle.
  HWND Button(ButtonField button) const { return (form->*button).Handle(); }

  // The move, press and release are sent, not posted, so the button's handler has run, including
  // any start, wait and restore, by the time Click returns.
  void Click(ButtonField button) {
    const HWND target = Button(button);
    ::SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ::SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

  // The window as the user would see it: "shown", "minimised", ...
  std::string WindowState(bool withActivation = true) const {
    // Examples: visible, not iconic and in the foreground gives "shown and active"; iconic and
    // invisible gives "minimised and hidden". With withActivation false the " and active" part is
    // never added.
    const bool visible = ::IsWindowVisible(Window()) != FALSE;
    const bool iconic = ::IsIconic(Window()) != FALSE;
    std::string state =
        iconic ? (visible ? "minimised" : "minimised and hidden") : (visible ? "shown" : "hidden");
    if (withActivation && visible && !iconic && ::GetForegroundWindow() == Window()) {
      state += " and active";
    }
    return state;
  }

  // While a tool runs: the launcher a minimised entry off the screen, the
  // media player hidden (and never shown).
  std::string AsideState() const {
    // The virtual screen spans every monitor; a window whose rectangle meets none of it counts as
    // off the screen.
    RECT place{};
    ::GetWindowRect(Window(), &place);
    const RECT screen{
        ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
        ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
        ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT common{};
    const bool onScreen = ::IntersectRect(&common, &place, &screen) != FALSE;
    // The player counts as shown if it is visible now or if its show handler ran at any time
    // before, so being shown and then hidden again still counts.
    const HWND player = frmMediaPlayer->Handle();
    return WindowState() + (onScreen ? " on the screen" : " off the screen") +
           (::IsWindowVisible(player) || frmMediaPlayer->ShowHandlerRan() ? ", player shown"
                                                                          : ", player hidden");
  }

  // Each request's command line followed by ';', e.g. two starts give "soneva.exe Tavelo
  // 0;kinvar.exe Tavelo 0;"; with no requests the result is empty.
  std::wstring CommandLines() const {
    std::wstring all;
    for (const auto& request : processes.requests) all += request.commandLine + L";";
    return all;
  }

  // The fakes are declared before `app`, so they exist when `app` is built with pointers to them,
  // and members are destroyed in reverse order, so they outlive it too.
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  test::ScriptedProcesses processes;
  test::RecordingAnimation animation;
  ui::Application app{
      ::GetModuleHandleW(nullptr),
      SW_SHOWNORMAL,
      {.boxes = &boxes, .shell = &shell, .processes = &processes, .animation = &animation}};
  TForm1* form = nullptr;
  // Counts every call of the fake reader; tests compare it before and after a click to see whether
  // texts were read again.
  int lookups = 0;

 private:
  ErrorTexts texts_;
};

// Calls `onChange()` after every change of the window's place or state, for as
// long as it lives.
class WindowChangeWatch {
 public:
  // Subclass id 1 with this object as reference data: copying is deleted because the procedure
  // keeps the object's address, and the destructor removes the subclass before the object goes.
  WindowChangeWatch(HWND window, std::function<void()> onChange)
      : window_(window), onChange_(std::move(onChange)) {
    ::SetWindowSubclass(window_, &Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~WindowChangeWatch() { ::RemoveWindowSubclass(window_, &Procedure, 1); }
  WindowChangeWatch(const WindowChangeWatch&) = delete;
  WindowChangeWatch& operator=(const WindowChangeWatch&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR self) {
    // The default procedure runs first, so onChange_ sees the window's place and state after the
    // change, not before it.
    const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGED) reinterpret_cast<WindowChangeWatch*>(self)->onChange_();
    return result;
  }

  HWND window_;
  std::function<void()> onChange_;
};

// Keeps WM_ACTIVATE(WA_INACTIVE) from the window while it lives, as when the
// system tells the window of its deactivation only after the focus has left it.
class DeactivationUnheard {
 public:
  // Subclass id 2, unlike the change watch's id 1, so both can sit on one window at the same time.
  explicit DeactivationUnheard(HWND window) : window_(window) {
    ::SetWindowSubclass(window_, &Procedure, 2, 0);
  }
  ~DeactivationUnheard() { ::RemoveWindowSubclass(window_, &Procedure, 2); }
  DeactivationUnheard(const DeactivationUnheard&) = delete;
  DeactivationUnheard& operator=(const DeactivationUnheard&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR) {
    // Swallowed with 0 and not passed on, so the window's own procedure never hears of its
    // deactivation; every other message goes through as usual.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) return 0;
    return ::DefSubclassProc(window, message, wParam, lParam);
  }

  HWND window_;
};

// A tool button of the launcher, by member pointer, with the exact command line a click on it must
// start.
struct ToolButton {
  const char* name;
  ButtonField field;
  const wchar_t* commandLine;
};

const ToolButton kToolButtons[] = {
    {"btn_lyrant", &TForm1::btn_lyrant, L"lyrant.exe Tavelo 0"},
    {"btn_soneva", &TForm1::btn_soneva, L"soneva.exe Tavelo 0"},
    {"btn_kinvar", &TForm1::btn_kinvar, L"kinvar.exe Tavelo 0"},
    {"btn_halvor", &TForm1::btn_halvor, L"halvor.exe Tavelo 0"},
};

// Requests are cleared before each click, so each button is judged on its own: exactly one process
// request, with its own command line.
TEST(ToolButtons, EachStartsItsOwnToolWithTheNumberZero) {
  LauncherUnderTest launcher;
  for (const ToolButton& button : kToolButtons) {
    launcher.processes.requests.clear();
    launcher.Click(button.field);
    ASSERT_EQ(launcher.processes.requests.size(), 1u) << button.name;
    EXPECT_EQ(launcher.processes.requests[0].commandLine, button.commandLine) << button.name;
  }
}

// Each button is focused, then each key is sent down and up; space and Enter must start the
// button's tool once, 'A' and Escape nothing.
TEST(ToolButtons, SpaceOrEnterOnTheFocusedButtonStartsItsToolAndOtherKeysDoNot) {
  LauncherUnderTest launcher;
  const struct {
    WPARAM key;
    bool starts;
  } keys[] = {{VK_SPACE, true}, {VK_RETURN, true}, {'A', false}, {VK_ESCAPE, false}};
  for (const ToolButton& button : kToolButtons) {
    for (const auto& key : keys) {
      launcher.processes.requests.clear();
      ::SetFocus(launcher.Button(button.field));
      // Checked in case SetFocus did not take, so a failed key case is not put down to the wrong
      // cause.
      const HWND focused = ::GetFocus();
      ASSERT_EQ(focused, launcher.Button(button.field)) << button.name;
      ::SendMessageW(focused, WM_KEYDOWN, key.key, 1);
      ::SendMessageW(focused, WM_KEYUP, key.key, 0xC0000001);
      if (key.starts) {
        EXPECT_EQ(launcher.CommandLines(), std::wstring(button.commandLine) + L";")
            << button.name << " key " << key.key;
      } else {
        EXPECT_TRUE(launcher.processes.requests.empty()) << button.name << " key " << key.key;
      }
    }
  }
}

// Only the first word of the command line is searched for; the request then carries the found path
// as the application name, a writable command-line buffer, no attributes, no inherited handles, no
// flags, no environment or folder, and a start-up block that is all zeros but its size.
TEST(StartupSoftware, StartsTheProgramFoundForTheFirstWordWithEverythingElseDefault) {
  LauncherUnderTest launcher;
  launcher.Click(&TForm1::btn_kinvar);
  EXPECT_EQ(launcher.processes.searchedFor, std::vector<std::wstring>{L"kinvar.exe"});
  ASSERT_EQ(launcher.processes.requests.size(), 1u);
  const test::ScriptedProcesses::Request& request = launcher.processes.requests[0];
  EXPECT_EQ(request.applicationName,
            std::wstring(test::ScriptedProcesses::kProgramFolder) + L"kinvar.exe");
  EXPECT_NE(request.commandLineBuffer, nullptr);
  EXPECT_EQ(request.commandLine, L"kinvar.exe Tavelo 0");
  EXPECT_EQ(request.processAttributes, nullptr);
  EXPECT_EQ(request.threadAttributes, nullptr);
  EXPECT_FALSE(request.inheritHandles);
  EXPECT_EQ(request.creationFlags, 0u);
  EXPECT_EQ(request.environment, nullptr);
  EXPECT_EQ(request.currentDirectory, nullptr);
  ASSERT_NE(request.startupInfoPointer, nullptr);
  STARTUPINFOW empty{};
  empty.cb = sizeof empty;
  // Compared byte by byte against a zeroed block whose only set field is cb.
  EXPECT_EQ(std::memcmp(&request.startupInfo, &empty, sizeof empty), 0)
      << "only the size is set in the start-up information";
}

// Every step is logged in the order it happens, each with the window's state, whether a posted
// thread message still waits in the queue, and how many handles to the process and thread are
// open.
TEST(StartupSoftware, StartsMinimisesPumpsOnceWaitsClosesRestoresInThisOrder) {
  LauncherUnderTest launcher;
  test::ScriptedProcesses& processes = launcher.processes;
  // Posted while the process is created: "messages waiting" at a step means the queue has not yet
  // been pumped since, "messages handled" that it has.
  constexpr UINT kQueued = WM_APP + 0x2A;  // a thread message, waiting until messages are handled
  auto queue = [&] {
    MSG message{};
    return ::PeekMessageW(&message, nullptr, kQueued, kQueued, PM_NOREMOVE) ? "messages waiting"
                                                                            : "messages handled";
  };
  auto handles = [&] {
    // The fake keeps one handle to each object; a count of 2 means the launcher's handle is still
    // open as well, 1 that only the fake's own remains.
    const ULONG process = test::OpenHandleCount(processes.processObject.Get());
    const ULONG thread = test::OpenHandleCount(processes.threadObject.Get());
    if (process == 2 && thread == 2) return "handles open";
    if (process == 1 && thread == 1) return "handles closed";
    return "handles mixed";
  };
  std::vector<std::string> events;
  processes.onCreate = [&] {
    ::PostThreadMessageW(::GetCurrentThreadId(), kQueued, 0, 0);
    events.push_back("create (" + launcher.WindowState() + ")");
  };
  launcher.animation.onAnimate = [&](const test::RecordingAnimation::Request& request) {
    char flags[16];
    // The flags are printed in hex with the 0x prefix, e.g. 0x90000, to match the expected lines.
    std::snprintf(flags, sizeof flags, "%#lx", static_cast<unsigned long>(request.flags));
    events.push_back("animate " + std::to_string(request.milliseconds) + " ms " + flags + " (" +
                     launcher.WindowState() + ", " + queue() + ", " + handles() + ")");
  };
  processes.onWait = [&] {
    events.push_back("wait (" + launcher.WindowState() + ", " + queue() + ", " + handles() + ")");
  };
  // Each new state of the window, as it happens.
  std::string lastState = launcher.WindowState(false);
  // Uses WindowState(false), so only a change of minimised, shown or hidden is logged; activation
  // alone makes no entry.
  const WindowChangeWatch watch(launcher.Window(), [&] {
    const std::string state = launcher.WindowState(false);
    if (state == lastState) return;
    lastState = state;
    events.push_back("window " + state + " (" + handles() + ")");
  });

  launcher.Click(&TForm1::btn_soneva);

  // Order: create while shown, minimise, hide animation before the queue is pumped, one pump, the
  // wait, handles closed before the window is shown again, then the show animation last.
  const std::vector<std::string> expected = {
      "create (shown and active)",
      "window minimised (handles open)",
      "animate 300 ms 0x90000 (minimised, messages waiting, handles open)",
      "wait (minimised, messages handled, handles open)",
      "window shown (handles closed)",
      "animate 300 ms 0xa0000 (shown and active, messages handled, handles closed)",
  };
  EXPECT_EQ(events, expected);
  // The wait is on exactly the process handle the fake gave out, and only once.
  EXPECT_EQ(processes.waitedFor, std::vector<HANDLE>{processes.givenProcess});
  for (const auto& request : launcher.animation.requests) {
    EXPECT_EQ(request.window, launcher.Window());
  }
  EXPECT_EQ(launcher.WindowState(), "shown and active");
  EXPECT_TRUE(launcher.boxes.shown.empty());
  EXPECT_TRUE(launcher.shell.opened.empty());
}

// With no process handle given out nothing is waited for, yet the thread handle is still closed
// (count back to 1), both animations still run and the window comes back.
TEST(StartupSoftware, WithoutAProcessHandleNothingIsAwaitedAndTheLauncherComesBack) {
  LauncherUnderTest launcher;
  launcher.processes.handOutProcess = false;
  EXPECT_TRUE(launcher.form->StartupSoftware(L"lyrant.exe Tavelo 0"));
  EXPECT_TRUE(launcher.processes.waitedFor.empty());
  EXPECT_EQ(test::OpenHandleCount(launcher.processes.threadObject.Get()), 1u);
  EXPECT_EQ(launcher.animation.requests.size(), 2u);
  EXPECT_EQ(launcher.WindowState(), "shown and active");
}

// Not found makes no process request, found but failing makes one; either way StartupSoftware
// returns false, nothing animates and the window keeps its place and state.
TEST(StartupSoftware, AProgramThatIsNotFoundOrCannotBeStartedLeavesTheWindowAsItWas) {
  const struct {
    const char* name;
    bool found;
    size_t requests;
  } cases[] = {{"not found", false, 0}, {"found but not started", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherUnderTest launcher;
    launcher.processes.found = c.found;
    launcher.processes.succeed = false;
    RECT before{};
    ::GetWindowRect(launcher.Window(), &before);
    EXPECT_FALSE(launcher.form->StartupSoftware(L"missing.exe Tavelo 0"));
    EXPECT_EQ(launcher.processes.searchedFor, std::vector<std::wstring>{L"missing.exe"});
    EXPECT_EQ(launcher.processes.requests.size(), c.requests);
    EXPECT_TRUE(launcher.processes.waitedFor.empty());
    EXPECT_TRUE(launcher.animation.requests.empty());
    EXPECT_EQ(launcher.WindowState(), "shown and active");
    RECT after{};
    ::GetWindowRect(launcher.Window(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    // StartupSoftware itself reports nothing: the button's handler does.
    EXPECT_TRUE(launcher.boxes.shown.empty());
  }
}

// Each text case is run both with the tool found nowhere and found but not started; the box must
// show the language file's texts, and the page opens only after the box.
TEST(ToolButtons, AToolFoundNowhereOrNotStartedGivesTheErrorBoxThenTheErrorPage) {
  const struct {
    const char* name;
    ErrorTexts texts;
    std::vector<std::wstring> opened;
  } cases[] = {
      {"the language file's texts", {}, {L"https://www.example.com/marovex/help/start-error"}},
      {"an address is opened as it is",
       {.page = L" https://x.example/a b?c=%d&d=\u00e9 "},
       {L" https://x.example/a b?c=%d&d=\u00e9 "}},
      {"an address of blanks is opened", {.page = L"  "}, {L"  "}},
      {"an empty address opens nothing", {.page = L""}, {}},
      {"all texts empty", {.startError = L"", .page = L"", .caption = L""}, {}},
  };
  for (const auto& c : cases) {
    for (const bool found : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (found ? ", found but not started" : ", found nowhere"));
      LauncherUnderTest launcher(c.texts);
      launcher.processes.found = found;
      launcher.processes.succeed = false;
      std::vector<std::string> atTheBox;
      // Taken while the box shows: the window still shown and active, no page opened yet and the
      // arrow, so the hourglass is gone before the box appears.
      launcher.boxes.onShow = [&](const test::RecordingMessageBoxes::Box&) {
        atTheBox.push_back(launcher.WindowState());
        atTheBox.push_back(launcher.shell.opened.empty() ? "nothing opened yet" : "page opened");
        atTheBox.push_back(launcher.app.ScreenCursor() == ui::Cursor::kDefault ? "arrow"
                                                                               : "hourglass");
      };

      launcher.Click(&TForm1::btn_soneva);

      ASSERT_EQ(launcher.boxes.shown.size(), 1u);
      const auto& box = launcher.boxes.shown[0];
      EXPECT_EQ(box.owner, launcher.Window());
      EXPECT_EQ(box.text, c.texts.startError);
      EXPECT_EQ(box.caption, c.texts.caption);
      EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR | MB_OK));
      EXPECT_EQ(atTheBox,
                (std::vector<std::string>{"shown and active", "nothing opened yet", "arrow"}));
      // The address is opened exactly as read, even with blanks or odd characters; only an empty
      // one opens nothing.
      EXPECT_EQ(launcher.shell.opened, c.opened);
      EXPECT_EQ(launcher.processes.requests.size(), found ? 1u : 0u);
      EXPECT_TRUE(launcher.processes.waitedFor.empty());
      EXPECT_TRUE(launcher.animation.requests.empty());
    }
  }
}

// An elevated launcher hands any address to the desktop when the desktop takes it; when it does
// not, the launcher opens a web address itself and opens a program path not at all.
TEST(ToolButtons, AnElevatedLauncherGivesTheErrorPageToTheDesktopOrOpensOnlyAWebPageItself) {
  const struct {
    const char* name;
    bool desktopTakesAddresses;
    std::wstring page;
    std::vector<std::wstring> throughDesktop;
    std::vector<std::wstring> here;
  } cases[] = {
      {"web page, desktop", true, L"https://x.example/help", {L"https://x.example/help"}, {}},
      {"program, desktop", true, L"C:\\Downloads\\setup.exe", {L"C:\\Downloads\\setup.exe"}, {}},
      {"web page, no desktop", false, L"https://x.example/help", {}, {L"https://x.example/help"}},
      {"program, no desktop", false, L"C:\\Downloads\\setup.exe", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherUnderTest launcher({.page = c.page});
    launcher.shell.elevated = true;
    launcher.shell.desktopTakesAddresses = c.desktopTakesAddresses;
    launcher.processes.found = false;
    launcher.Click(&TForm1::btn_halvor);
    EXPECT_EQ(launcher.boxes.shown.size(), 1u);
    EXPECT_EQ(launcher.shell.openedThroughDesktop, c.throughDesktop);
    EXPECT_EQ(launcher.shell.openedHere, c.here);
  }
}

// Checks the pointer before the click, during the start, during the wait and after the click.
TEST(ToolButtons, ShowTheHourglassWhileStartingAndWaitingAndTheArrowBeforeAndAfter) {
  // The pointer rests outside the launcher, so what it shows is the thread's
  // cursor as the launcher set it.
  test::MoveMouse({2, 2});
  LauncherUnderTest launcher;
  const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR hourglass = ::LoadCursorW(nullptr, IDC_WAIT);
  // Sets the arrow, then asks the control as if the pointer were over its client area; the result
  // says whether the control handled it and which cursor it left.
  auto pointerOver = [&](HWND control) {
    ::SetCursor(arrow);
    const LRESULT handled = ::SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return std::pair{handled != FALSE, ::GetCursor()};
  };
  std::vector<std::string> seen;
  // "hourglass" needs the app's screen cursor, the thread's current cursor and both controls all
  // on the hourglass; "arrow" needs neither the screen nor the current cursor on it; anything else
  // is "mixed".
  auto look = [&](const char* when) {
    const bool screen = launcher.app.ScreenCursor() == ui::Cursor::kHourglass;
    const bool current = ::GetCursor() == hourglass;
    const auto [onButton, buttonCursor] = pointerOver(launcher.Button(&TForm1::btn_soneva));
    const auto [onLink, linkCursor] = pointerOver(launcher.form->lb_www.Handle());
    const bool everywhere =
        onButton && onLink && buttonCursor == hourglass && linkCursor == hourglass;
    seen.push_back(std::string(when) + (screen && current && everywhere ? ": hourglass"
                                        : !screen && !current           ? ": arrow"
                                                                        : ": mixed"));
    ::SetCursor(screen ? hourglass : arrow);
  };
  look("before");
  launcher.processes.onCreate = [&] { look("starting"); };
  launcher.processes.onWait = [&] { look("waiting"); };
  launcher.Click(&TForm1::btn_soneva);
  // After the click the app's setting is back to default and the thread's cursor is the arrow
  // again.
  EXPECT_EQ(launcher.app.ScreenCursor(), ui::Cursor::kDefault);
  EXPECT_EQ(::GetCursor(), arrow);
  look("after");
  EXPECT_EQ(seen, (std::vector<std::string>{"before: arrow", "starting: hourglass",
                                            "waiting: hourglass", "after: arrow"}));
  // Without the hourglass each control shows its own pointer again: the link its hand.
  EXPECT_EQ(pointerOver(launcher.form->lb_www.Handle()).second, ::LoadCursorW(nullptr, IDC_HAND));
}

// Puts the pointer back in the screen's corner at the end of a scope, so that it
// rests over no window a later test creates.
class PointerParking {
 public:
  // Only the destructor acts: the pointer goes to (2,2) when the scope ends.
  PointerParking() = default;
  ~PointerParking() { test::MoveMouse({2, 2}); }
  PointerParking(const PointerParking&) = delete;
  PointerParking& operator=(const PointerParking&) = delete;
};

TEST(ScreenCursor, BackToDefaultTheWindowUnderThePointerChoosesItsOwnAgain) {
  const PointerParking parking;
  LauncherUnderTest launcher;
  const struct {
    const char* where;
    HWND (*control)(const TForm1&);
    // The system cursor the window under the pointer should choose once the app's setting is back
    // to default.
    LPCWSTR shape;
  } cases[] = {
      {"outside the launcher", [](const TForm1&) -> HWND { return nullptr; }, IDC_ARROW},
      {"over a link", [](const TForm1& f) { return f.lb_www.Handle(); }, IDC_HAND},
      {"over a tool button", [](const TForm1& f) { return f.btn_halvor.Handle(); }, IDC_ARROW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    POINT at{2, 2};
    // A null control keeps the pointer at (2,2), outside the launcher; otherwise it goes to the
    // control's centre.
    if (const HWND control = c.control(*launcher.form)) {
      RECT rect{};
      ::GetWindowRect(control, &rect);
      at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    test::MoveMouse(at);
    // Setting the hourglass changes the thread's cursor at once, without waiting for the pointer
    // to move.
    launcher.app.SetScreenCursor(ui::Cursor::kHourglass);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    launcher.app.SetScreenCursor(ui::Cursor::kDefault);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.shape));
  }
}

// The launcher handles WM_SETCURSOR for its client area; over its caption it must not put the
// hourglass up, even with the setting on.
TEST(ScreenCursor, OnlyTheClientAreaShowsIt) {
  LauncherUnderTest launcher;
  launcher.app.SetScreenCursor(ui::Cursor::kHourglass);
  const HWND window = launcher.Window();
  EXPECT_TRUE(::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  ::SetCursor(nullptr);
  ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
  EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
  launcher.app.SetScreenCursor(ui::Cursor::kDefault);
}

// While the tool runs, another window is activated, moved, minimised and destroyed; the launcher
// must still come back active, in its old place, with the clicked button focused.
TEST(ToolButtons, TheLauncherComesBackActiveWithTheClickedButtonFocusedAndNothingReRead) {
  LauncherUnderTest launcher;
  TForm1& form = *launcher.form;
  RECT before{};
  ::GetWindowRect(launcher.Window(), &before);
  // Another window of the user's, activated, moved and minimised while the tool runs.
  launcher.processes.onWait = [] {
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW, 10, 10,
                                         200, 100, nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(other, SW_SHOWNORMAL);
    ::SetForegroundWindow(other);
    ::SetWindowPos(other, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(other, SW_MINIMIZE);
    ::DestroyWindow(other);
  };
  for (const ToolButton& button : kToolButtons) {
    SCOPED_TRACE(button.name);
    // Clicked after the launcher had been left with another button focused.
    ::SetFocus(form.btn_lyrant.Handle());
    ::SendMessageW(launcher.Window(), WM_ACTIVATE, WA_INACTIVE, 0);
    ::SendMessageW(launcher.Window(), WM_ACTIVATE, WA_ACTIVE, 0);
    // What the window shows once clicked (the hover presentation has run) stays.
    launcher.processes.onCreate = [&] { form.lb_Header.SetText(L"shown at the click"); };
    // Taken before the click: the click must read no text again and must not run the show handler
    // again, which would overwrite the header text set at creation.
    const int lookups = launcher.lookups;

    launcher.Click(button.field);

    EXPECT_EQ(launcher.WindowState(), "shown and active");
    EXPECT_EQ(::GetFocus(), launcher.Button(button.field));
    RECT after{};
    ::GetWindowRect(launcher.Window(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_EQ(launcher.lookups, lookups) << "texts were read again";
    EXPECT_EQ(form.lb_Header.Text(), L"shown at the click") << "the show handler ran again";
  }
}

TEST(ToolButtons, ClicksQueuedWhileTheLauncherWaitsStartNothingMore) {
  LauncherUnderTest launcher;
  // The hook clears itself first, so the messages it posts, handled in the launcher's one pump
  // during the start, do not post more.
  launcher.processes.onCreate = [&] {
    launcher.processes.onCreate = nullptr;  // once
    // A double click's second click, and an Enter on another button, not yet handled.
    const HWND soneva = launcher.Button(&TForm1::btn_soneva);
    ::PostMessageW(soneva, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(soneva, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const HWND halvor = launcher.Button(&TForm1::btn_halvor);
    ::PostMessageW(halvor, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(halvor, WM_KEYUP, VK_RETURN, 0xC0000001);
  };
  launcher.Click(&TForm1::btn_soneva);
  // Handles anything still queued after the click; the queued click and Enter must still have
  // started nothing.
  launcher.app.ProcessMessages();
  EXPECT_EQ(launcher.CommandLines(), L"soneva.exe Tavelo 0;");

  // Once the launcher is back, every click counts again, also after a failure.
  launcher.processes.succeed = false;
  launcher.Click(&TForm1::btn_kinvar);
  launcher.processes.succeed = true;
  launcher.Click(&TForm1::btn_halvor);
  EXPECT_EQ(launcher.CommandLines(),
            L"soneva.exe Tavelo 0;kinvar.exe Tavelo 0;halvor.exe Tavelo 0;");
}

// Focus was last remembered on btn_lyrant and now sits on btn_kinvar; with the deactivation kept
// from the window while minimising, Restore must still give the focus back to btn_kinvar.
TEST(ApplicationMinimise, TheFocusComesBackEvenIfTheWindowHearsOfItsDeactivationTooLate) {
  LauncherUnderTest launcher;
  TForm1& form = *launcher.form;
  // The launcher was last left with btn_lyrant focused; now btn_kinvar has it.
  ::SetFocus(form.btn_lyrant.Handle());
  ::SendMessageW(launcher.Window(), WM_ACTIVATE, WA_INACTIVE, 0);
  ::SendMessageW(launcher.Window(), WM_ACTIVATE, WA_ACTIVE, 0);
  ::SetFocus(form.btn_kinvar.Handle());
  {
    // Only Minimize runs inside this scope; the subclass is gone again before Restore.
    const DeactivationUnheard late(launcher.Window());
    launcher.app.Minimize();
  }
  launcher.app.Restore();
  EXPECT_EQ(launcher.WindowState(), "shown and active");
  EXPECT_EQ(::GetFocus(), form.btn_kinvar.Handle());
}

TEST(ApplicationMinimise, KeepsTheMainWindowAsAMinimisedEntryOffTheScreenAndRestoreBringsItBack) {
  LauncherUnderTest launcher;
  TForm1& form = *launcher.form;
  RECT before{};
  ::GetWindowRect(launcher.Window(), &before);
  for (const ToolButton& button : kToolButtons) {
    SCOPED_TRACE(button.name);
    ::SetFocus(launcher.Button(button.field));
    // Each button in turn is focused, then the window is minimised and must be a minimised entry
    // off the screen with the player hidden.
    launcher.app.Minimize();
    EXPECT_TRUE(launcher.app.Minimized());
    EXPECT_EQ(launcher.AsideState(), "minimised off the screen, player hidden");
    // Handles the messages queued by minimising before Restore, so Restore finds the window
    // settled.
    launcher.app.ProcessMessages();

    launcher.app.Restore();
    EXPECT_FALSE(launcher.app.Minimized());
    EXPECT_EQ(launcher.WindowState(), "shown and active");
    RECT after{};
    ::GetWindowRect(launcher.Window(), &after);
    // Restore must give back the place the window had before any minimising, and the focus the
    // button had.
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_EQ(::GetFocus(), launcher.Button(button.field));
  }
  // The form's own show handler has run at some point, unlike the player's, which AsideState
  // requires never to have run.
  EXPECT_TRUE(form.ShowHandlerRan());
}

// What another program may send the launcher's windows while a tool runs (the
// wait answers it; here it is sent from the launcher's own thread, which comes to
// the same): none of it brings a window of the launcher back.
TEST(WhileAToolRuns, NoRequestBringsAWindowOfTheLauncherBack) {
  const struct {
    const char* name;
    // Capture-free lambdas, so each converts to a plain function pointer taking the launcher's and
    // the player's windows.
    void (*ask)(HWND launcher, HWND player);
  } requests[] = {
      {"restore", [](HWND l, HWND) { ::ShowWindow(l, SW_RESTORE); }},
      {"show normal", [](HWND l, HWND) { ::ShowWindow(l, SW_SHOWNORMAL); }},
      {"show maximised", [](HWND l, HWND) { ::ShowWindow(l, SW_SHOWMAXIMIZED); }},
      {"show", [](HWND l, HWND) { ::ShowWindow(l, SW_SHOW); }},
      {"hide", [](HWND l, HWND) { ::ShowWindow(l, SW_HIDE); }},
      {"system restore", [](HWND l, HWND) { ::SendMessageW(l, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"system maximise", [](HWND l, HWND) { ::SendMessageW(l, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
      {"placed and shown",
       [](HWND l, HWND) { ::SetWindowPos(l, HWND_TOP, 10, 10, 300, 200, SWP_SHOWWINDOW); }},
      {"activated", [](HWND l, HWND) { ::SetForegroundWindow(l); }},
      {"player shown", [](HWND, HWND p) { ::ShowWindow(p, SW_SHOWNORMAL); }},
      {"player placed and shown",
       [](HWND, HWND p) {
         ::SetWindowPos(p, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
       }},
  };
  LauncherUnderTest launcher;
  RECT before{};
  ::GetWindowRect(launcher.Window(), &before);
  for (const auto& request : requests) {
    SCOPED_TRACE(request.name);
    std::string during;
    // Sends the request during the wait, then records the state right after it; the launcher must
    // have stayed aside.
    launcher.processes.onWait = [&] {
      request.ask(launcher.Window(), frmMediaPlayer->Handle());
      during = launcher.AsideState();
    };
    launcher.Click(&TForm1::btn_kinvar);
    EXPECT_EQ(during, "minimised off the screen, player hidden");
    // After the wait the launcher is back on the screen in its old place, active, with btn_kinvar
    // focused and the player never shown.
    EXPECT_EQ(launcher.AsideState(), "shown and active on the screen, player hidden");
    RECT after{};
    ::GetWindowRect(launcher.Window(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_EQ(::GetFocus(), launcher.Button(&TForm1::btn_kinvar));
  }
  // Exactly one process per click: no request started another tool.
  EXPECT_EQ(launcher.processes.requests.size(), std::size(requests));
}

// A close sent twice during the wait must leave the window aside and alive, and the application
// not ended.
TEST(WhileAToolRuns, ACloseRequestIsCarriedOutOnlyAfterTheToolHasEnded) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
  } requests[] = {
      {"close", WM_CLOSE, 0},
      {"system close", WM_SYSCOMMAND, SC_CLOSE},
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request.name);
    LauncherUnderTest launcher;
    std::string during;
    launcher.processes.onWait = [&] {
      ::SendMessageW(launcher.Window(), request.message, request.wParam, 0);
      ::SendMessageW(launcher.Window(), request.message, request.wParam, 0);
      during = launcher.AsideState();
    };
    launcher.Click(&TForm1::btn_halvor);
    EXPECT_EQ(during, "minimised off the screen, player hidden");
    EXPECT_EQ(launcher.WindowState(), "shown and active");
    EXPECT_FALSE(launcher.app.Terminated());

    // Once the tool has ended, pumping the queue carries the close out once: the window is
    // destroyed, the application is ended, and exactly one WM_QUIT is queued.
    launcher.app.ProcessMessages();
    EXPECT_FALSE(::IsWindow(launcher.Window()));
    EXPECT_TRUE(launcher.app.Terminated());
    MSG quit{};
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_FALSE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "closed twice";
  }
}

TEST(WhileAToolRuns, WindowsMayEndTheSessionAndASentClickStartsNoSecondTool) {
  LauncherUnderTest launcher;
  LRESULT endSession = FALSE;
  launcher.processes.onWait = [&] {
    // Answered during the wait; a nonzero answer lets the session end.
    endSession = ::SendMessageW(launcher.Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    // Clicks sent during the wait reach the buttons at once, yet only the first click's tool may
    // be started.
    launcher.Click(&TForm1::btn_lyrant);
    launcher.Click(&TForm1::btn_soneva);
  };
  launcher.Click(&TForm1::btn_soneva);
  EXPECT_TRUE(endSession);
  EXPECT_EQ(launcher.CommandLines(), L"soneva.exe Tavelo 0;");
}

}  // namespace
