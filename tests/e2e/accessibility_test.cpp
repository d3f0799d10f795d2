// The real launcher as a screen reader and a keyboard user meet it: its
// accessible objects read from this process, the events a reader listens to,
// the focus mark on the screen, and real keys.

#include "accessibility_probe.h"
#include "bitmaps.h"
#include "launcher_process.h"
#include "tool_standins.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

std::vector<HWND> AllChildren(HWND window) {
  std::vector<HWND> children;
  ::EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND KeyboardFocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// A key pressed with Shift held.
void PressShifted(WORD key) {
  INPUT shift{};
  shift.type = INPUT_KEYBOARD;
  shift.ki.wVk = VK_SHIFT;
  ::SendInput(1, &shift, sizeof shift);
  test::PressKey(key);
  shift.ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(1, &shift, sizeof shift);
}

// Client-area places of the tool buttons (the background lies 2 pixels above).
struct ToolPlace {
  const char* tool;
  RECT area;
};
constexpr ToolPlace kToolPlaces[] = {
    {"lyrant", {89, 158, 89 + 160, 158 + 145}},
    {"soneva", {255, 158, 255 + 156, 158 + 144}},
    {"kinvar", {428, 158, 428 + 156, 158 + 145}},
    {"halvor", {90, 303, 90 + 155, 303 + 138}},
};

class ScreenReader : public testing::Test {
 protected:
  ui::OleSession com;  // first made, last gone: every object is released before it
  test::KeyboardCuesSetting cuesOnDemand{false};
  test::InstallFolder install;
  test::ToolProcesses tools;
  std::optional<test::LauncherProcess> launcher;
  HWND window = nullptr;

  void SetUp() override {
    test::MoveMouse({1, 1});
    for (const ToolPlace& place : kToolPlaces) {
      test::PlaceRecorder(install.Path(), fs::path(place.tool).wstring());
    }
    launcher.emplace(install.Exe());
    window = launcher->WaitForVisibleMainWindow();
    ASSERT_TRUE(window);
    ::WaitForInputIdle(launcher->Handle(), 5000);
    ASSERT_TRUE(test::WaitUntil([&] { return ::GetForegroundWindow() == window; }, 5s));
    // Keys go to the focused control: wait until the activation has given it.
    ASSERT_TRUE(
        test::WaitUntil([&] { return KeyboardFocusOf(window) == ToolButton("lyrant"); }, 5s))
        << FocusDescription();
  }

  // Where the launcher's keyboard focus is, for failure messages.
  std::string FocusDescription() const {
    const HWND focus = KeyboardFocusOf(window);
    if (!focus) return "focus on nothing";
    return "focus on " + Narrow(test::ClassName(focus)) + " \"" +
           Narrow(test::Read(test::ClientObject(focus).Get()).name) + "\"";
  }

  // A text of the installed English language file.
  std::wstring Text(const wchar_t* section, const wchar_t* key) const {
    wchar_t text[2048] = {};
    const fs::path file = install.Path() / L"lang" / L"MAIN-marovex.txt";
    ::GetPrivateProfileStringW(section, key, L"", text, 2048, file.c_str());
    return text;
  }

  HWND ToolButton(const std::string& tool) const {
    RECT area{};
    for (const ToolPlace& place : kToolPlaces) {
      if (tool == place.tool) area = place.area;
    }
    for (HWND child : AllChildren(window)) {
      if (test::ClassName(child) != L"MarovexImageButton") continue;
      RECT rect{};
      ::GetWindowRect(child, &rect);
      ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
      if (::EqualRect(&rect, &area)) return child;
    }
    return nullptr;
  }

  HWND Panel() const {
    for (HWND child : AllChildren(window)) {
      if (test::ClassName(child) == L"MarovexImagePanel") return child;
    }
    return nullptr;
  }

  // The header as a reader reads it: the panel's first static text.
  std::wstring Header() const {
    const ui::ComPtr<IAccessible> panel = test::ClientObject(Panel());
    return test::Read(panel.Get(), 1).name;
  }

  test::Capture Grab(const RECT& area) const {
    RECT screen = area;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    return test::CaptureScreen(screen);
  }
};

TEST_F(ScreenReader, ReadsEveryControlOfTheRunningLauncher) {
  const test::AccessibleView whole = test::Read(test::ClientObject(window).Get());
  EXPECT_EQ(test::RoleName(whole.role), test::RoleName(ROLE_SYSTEM_CLIENT));
  EXPECT_EQ(whole.name, test::WindowText(window));

  std::map<std::wstring, std::wstring> buttons;  // name: description
  std::map<std::wstring, std::wstring> links;    // name: address
  std::vector<std::wstring> shownGraphics, hiddenGraphics;
  int others = 0;
  for (HWND child : AllChildren(window)) {
    const ui::ComPtr<IAccessible> object = test::ClientObject(child);
    ASSERT_TRUE(object) << Narrow(test::ClassName(child));
    const test::AccessibleView view = test::Read(object.Get());
    switch (view.role) {
      case ROLE_SYSTEM_PUSHBUTTON:
        buttons[view.name] = view.description;
        EXPECT_EQ(view.defaultAction, L"Press");
        EXPECT_TRUE(view.state & STATE_SYSTEM_FOCUSABLE);
        EXPECT_EQ(view.keyboardShortcut, L"");
        break;
      case ROLE_SYSTEM_LINK:
        links[view.name] = view.value;
        EXPECT_EQ(view.defaultAction, L"Jump");
        break;
      case ROLE_SYSTEM_GRAPHIC:
        (view.state & STATE_SYSTEM_INVISIBLE ? hiddenGraphics : shownGraphics).push_back(view.name);
        break;
      default:
        ++others;  // the background panel, and the decoration as the system sees it
        break;
    }
  }
  const std::map<std::wstring, std::wstring> expectedButtons = {
      {Text(L"CopyCenter", L"lb_title_lyrant"), Text(L"CopyCenter", L"lb_Content_lyrant")},
      {Text(L"CopyCenter", L"lb_title_soneva"), Text(L"CopyCenter", L"lb_Content_soneva")},
      {Text(L"CopyCenter", L"lb_title_kinvar"), Text(L"CopyCenter", L"lb_Content_kinvar")},
      {Text(L"CopyCenter", L"lb_title_halvor"), Text(L"CopyCenter", L"lb_Content_halvor")}};
  EXPECT_EQ(buttons, expectedButtons);
  const std::map<std::wstring, std::wstring> expectedLinks = {
      {Text(L"main", L"lb_Help"), Text(L"main", L"lb_Help_www")},
      {Text(L"main", L"lb_checknew"), Text(L"main", L"lb_checknew_www")},
      {Text(L"main", L"lb_about"), Text(L"main", L"lb_about_www")},
      {Text(L"main", L"lb_www"), Text(L"main", L"lb_www")}};
  EXPECT_EQ(links, expectedLinks);
  EXPECT_EQ(shownGraphics, std::vector<std::wstring>{Text(L"CopyCenter", L"lb_title_center")});
  EXPECT_EQ(hiddenGraphics.size(), 4u);
  EXPECT_EQ(others, 2);

  // The header and the description: the panel's static texts, in the rest state.
  const ui::ComPtr<IAccessible> panel = test::ClientObject(Panel());
  const test::AccessibleView header = test::Read(panel.Get(), 1);
  const test::AccessibleView description = test::Read(panel.Get(), 2);
  EXPECT_EQ(test::RoleName(header.role), test::RoleName(ROLE_SYSTEM_STATICTEXT));
  EXPECT_EQ(header.name, Text(L"CopyCenter", L"lb_title_center"));
  EXPECT_EQ(description.name, Text(L"CopyCenter", L"lb_Content_center"));
}

// The point on the screen of a client-area point of the launcher.
POINT OnScreen(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  return client;
}

// What a reader that follows the pointer finds at a screen point: the name.
std::wstring NameAtPoint(POINT screen) {
  ui::ComPtr<IAccessible> object;
  VARIANT child;
  ::VariantInit(&child);
  if (FAILED(::AccessibleObjectFromPoint(screen, object.ReleaseAndGetAddressOf(), &child))) {
    return L"(nothing)";
  }
  return test::Read(object.Get(), child.vt == VT_I4 ? child.lVal : CHILDID_SELF).name;
}

TEST_F(ScreenReader, AReaderFollowingThePointerReadsTheHoverPresentation) {
  const POINT header = OnScreen(window, {200, 92});  // the header's first line
  const POINT description = OnScreen(window, {200, 118});
  EXPECT_EQ(NameAtPoint(header), Text(L"CopyCenter", L"lb_title_center"));

  test::WinEventRecorder events(launcher->Id(), EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
  test::MoveMouse(OnScreen(window, {500, 230}));  // onto btn_kinvar
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_NAMECHANGE, Panel(), OBJID_CLIENT, 2}, 10s));
  EXPECT_EQ(NameAtPoint(header), Text(L"CopyCenter", L"lb_title_kinvar"));
  EXPECT_EQ(NameAtPoint(description), Text(L"CopyCenter", L"lb_Content_kinvar"));
  // The icon shown is the tool's, named after it.
  EXPECT_EQ(NameAtPoint(OnScreen(window, {120, 120})), Text(L"CopyCenter", L"lb_title_kinvar"));
  EXPECT_EQ(NameAtPoint(OnScreen(window, {500, 230})), Text(L"CopyCenter", L"lb_title_kinvar"));
  test::MoveMouse({1, 1});
}

TEST_F(ScreenReader, PressReturnsAtOnceAndStartsTheTool) {
  const HWND soneva = ToolButton("soneva");
  ASSERT_TRUE(soneva);
  // The reader's call, from a thread of its own: it must come back while the
  // tool still runs (the tool runs until this test closes it).
  std::atomic<HRESULT> result = E_PENDING;
  std::thread reader([&] {
    const ui::OleSession readerCom;
    result = test::DoDefaultAction(test::ClientObject(soneva).Get());
  });
  const auto record = test::WaitForToolRecord(install.Path(), L"soneva", 15s);
  ASSERT_TRUE(record);
  tools.Open(*record);
  const bool returned = test::WaitUntil([&] { return result != E_PENDING; }, 10s);
  const HWND toolWindow = test::WaitForProcessWindow(record->processId, 10s);
  if (toolWindow) ::PostMessageW(toolWindow, WM_CLOSE, 0, 0);
  reader.join();
  EXPECT_TRUE(returned) << "the call waited for the tool";
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(record->commandLine, L"soneva.exe Tavelo 0");
  // The launcher comes back, the pressed button focused as after a click.
  EXPECT_TRUE(test::WaitUntil(
      [&] {
        return ::IsWindowVisible(window) && !::IsIconic(window) &&
               KeyboardFocusOf(window) == soneva;
      },
      15s));
}

TEST_F(ScreenReader, TabShowsAFocusMarkAndTheToolAndIsAnnounced) {
  const HWND lyrant = ToolButton("lyrant");
  const HWND halvor = ToolButton("halvor");
  ASSERT_EQ(KeyboardFocusOf(window), lyrant);
  // Below the icon, which covers the top rows of btn_lyrant.
  const RECT lyrantArea{89, 158 + 20, 89 + 160, 158 + 145};
  const RECT halvorArea = kToolPlaces[3].area;
  const test::Capture lyrantAtStart = Grab(lyrantArea);
  const test::Capture halvorAtStart = Grab(halvorArea);

  test::WinEventRecorder events(launcher->Id(), EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE);
  test::PressKey(VK_TAB);
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_FOCUS, halvor, OBJID_CLIENT, CHILDID_SELF}, 10s));
  const HWND panel = Panel();
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_NAMECHANGE, panel, OBJID_CLIENT, 1}, 10s));
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_NAMECHANGE, panel, OBJID_CLIENT, 2}, 10s));
  EXPECT_EQ(Header(), Text(L"CopyCenter", L"lb_title_halvor"));

  // btn_halvor now shows a mark just inside its edge; btn_lyrant, which had the
  // focus at the start, looks as it did then: it had no mark.
  test::Capture halvorNow;
  const bool marked = test::WaitUntil(
      [&] {
        halvorNow = Grab(halvorArea);
        return halvorNow.pixels != halvorAtStart.pixels;
      },
      10s);
  ASSERT_TRUE(marked);
  int changedInside = 0, changedOnMark = 0;
  for (int y = 0; y < halvorNow.height; ++y) {
    for (int x = 0; x < halvorNow.width; ++x) {
      if (halvorNow.At(x, y) == halvorAtStart.At(x, y)) continue;
      const bool onMark =
          (x == 1 || x == halvorNow.width - 2 || y == 1 || y == halvorNow.height - 2) && x >= 1 &&
          y >= 1 && x <= halvorNow.width - 2 && y <= halvorNow.height - 2;
      ++(onMark ? changedOnMark : changedInside);
    }
  }
  EXPECT_GT(changedOnMark, 200);
  EXPECT_EQ(changedInside, 0);
  EXPECT_EQ(Grab(lyrantArea).pixels, lyrantAtStart.pixels);

  // Back with Shift+Tab: btn_lyrant now shows the mark too.
  PressShifted(VK_TAB);
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_FOCUS, lyrant, OBJID_CLIENT, CHILDID_SELF}, 10s));
  EXPECT_TRUE(
      test::WaitUntil([&] { return Grab(lyrantArea).pixels != lyrantAtStart.pixels; }, 10s));
  EXPECT_EQ(Header(), Text(L"CopyCenter", L"lb_title_lyrant"));
}

TEST_F(ScreenReader, ArrowKeysMoveBetweenTheToolButtonsByTheirPlaces) {
  struct Step {
    WORD key;
    const char* focus;  // where the focus is after the key
  };
  // Arrows that lead nowhere leave the focus; the next step shows it stayed.
  const Step steps[] = {
      {VK_RIGHT, "soneva"}, {VK_RIGHT, "kinvar"}, {VK_RIGHT, "kinvar"}, {VK_UP, "kinvar"},
      {VK_LEFT, "soneva"},  {VK_DOWN, "soneva"},  {VK_LEFT, "lyrant"},  {VK_LEFT, "lyrant"},
      {VK_DOWN, "halvor"},  {VK_DOWN, "halvor"},  {VK_UP, "lyrant"},
  };
  std::string at = "lyrant";
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("to ") + step.focus);
    test::PressKey(step.key);
    if (step.focus == at) continue;
    const HWND expected = ToolButton(step.focus);
    ASSERT_TRUE(test::WaitUntil([&] { return KeyboardFocusOf(window) == expected; }, 10s))
        << FocusDescription();
    EXPECT_EQ(Header(),
              Text(L"CopyCenter", (L"lb_title_" + fs::path(step.focus).wstring()).c_str()));
    at = step.focus;
  }
}

TEST_F(ScreenReader, TheLinksFollowTheButtonsInTabOrder) {
  // On from the first button, past the other buttons, the icon and the
  // decoration, to the links left to right. Tab alone: Shift+Tab injected as
  // the very first key after the launcher's activation arrived as a plain Tab
  // in 1 of 5 runs on a loaded machine (the Shift lost on Wine's side);
  // Shift+Tab by real input is covered after a first Tab in the test above.
  for (int stop = 0; stop < 5; ++stop) {
    const HWND before = KeyboardFocusOf(window);
    test::PressKey(VK_TAB);
    ASSERT_TRUE(test::WaitUntil([&] { return KeyboardFocusOf(window) != before; }, 10s))
        << FocusDescription();
    ASSERT_NE(test::ClassName(KeyboardFocusOf(window)), L"MarovexLinkLabel") << "stop " << stop;
  }
  const std::vector<std::wstring> expected = {Text(L"main", L"lb_about"), Text(L"main", L"lb_Help"),
                                              Text(L"main", L"lb_checknew"),
                                              Text(L"main", L"lb_www")};
  for (const std::wstring& name : expected) {
    SCOPED_TRACE(Narrow(name));
    test::PressKey(VK_TAB);
    ASSERT_TRUE(test::WaitUntil(
        [&] {
          const HWND focus = KeyboardFocusOf(window);
          return focus && test::ClassName(focus) == L"MarovexLinkLabel" &&
                 test::Read(test::ClientObject(focus).Get()).name == name;
        },
        10s))
        << FocusDescription();
  }
  // The rest state while a link has the focus.
  EXPECT_EQ(Header(), Text(L"CopyCenter", L"lb_title_center"));
}

}  // namespace
