// The launcher window as screen readers and keyboard users meet it, created in
// this process: its accessible objects, the events readers listen to, keyboard
// cues and focus marks, the arrow keys and keyboard focus on the tool buttons.

#include "MAIN.h"
#include "Program.h"
#include "accessibility_probe.h"
#include "bitmaps.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace std::chrono_literals;

using test::KeyboardCuesSetting;

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

class Accessibility : public testing::Test {
 protected:
  KeyboardCuesSetting cuesOnDemand{false};
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  test::ScriptedProcesses processes;
  test::RecordingAnimation animation;
  ui::Application app{
      ::GetModuleHandleW(nullptr),
      SW_SHOWNORMAL,
      {.boxes = &boxes, .shell = &shell, .processes = &processes, .animation = &animation}};

  void SetUp() override {
    CreateWindowSet(app);
    // Every text names its key; the pictures stay the built-in ones.
    Form1->readLangText = [](std::wstring_view, std::string_view, std::string_view key) {
      return L"T:" + std::wstring(key.begin(), key.end());
    };
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Form1->Handle());
    app.ProcessMessages();
    boxes.shown.clear();  // the skin folder's absence
  }

  static void Key(WORD key) {
    ::SendMessageW(::GetFocus(), WM_KEYDOWN, key, 0);
    ::SendMessageW(::GetFocus(), WM_KEYUP, key, 0xC0000000);
  }

  // Which tool (or "rest") the icon and the two labels show, checked to agree.
  std::string Presentation() const {
    const TForm1& f = *Form1;
    const std::map<const ui::ImageButton*, std::string> icons = {{&f.icon_main, "rest"},
                                                                 {&f.icon_lyrant, "lyrant"},
                                                                 {&f.icon_soneva, "soneva"},
                                                                 {&f.icon_kinvar, "kinvar"},
                                                                 {&f.icon_halvor, "halvor"}};
    std::string shown;
    for (const auto& [icon, name] : icons) {
      if (icon->Visible()) shown += shown.empty() ? name : "+" + name;
    }
    const std::string title = Narrow(f.lb_Header.Text());
    const std::string expected = shown == "rest" ? "T:lb_title_center" : "T:lb_title_" + shown;
    return title == expected ? shown : shown + " with header " + title;
  }
};

TEST_F(Accessibility, EachControlSaysWhatItIsWhatItIsCalledAndWhatItDoes) {
  TForm1& f = *Form1;
  struct Case {
    const char* control;
    HWND window;
    long role;
    const char* name;
    const char* description;
    const char* value;
    const char* action;
    bool visible;
  };
  const Case cases[] = {
      {"btn_lyrant", f.btn_lyrant.Handle(), ROLE_SYSTEM_PUSHBUTTON, "T:lb_title_lyrant",
       "T:lb_Content_lyrant", "", "Press", true},
      {"btn_soneva", f.btn_soneva.Handle(), ROLE_SYSTEM_PUSHBUTTON, "T:lb_title_soneva",
       "T:lb_Content_soneva", "", "Press", true},
      {"btn_kinvar", f.btn_kinvar.Handle(), ROLE_SYSTEM_PUSHBUTTON, "T:lb_title_kinvar",
       "T:lb_Content_kinvar", "", "Press", true},
      {"btn_halvor", f.btn_halvor.Handle(), ROLE_SYSTEM_PUSHBUTTON, "T:lb_title_halvor",
       "T:lb_Content_halvor", "", "Press", true},
      {"icon_main", f.icon_main.Handle(), ROLE_SYSTEM_GRAPHIC, "T:lb_title_center", "", "", "",
       true},
      {"icon_kinvar", f.icon_kinvar.Handle(), ROLE_SYSTEM_GRAPHIC, "T:lb_title_kinvar", "", "", "",
       false},
      {"lb_about", f.lb_about.Handle(), ROLE_SYSTEM_LINK, "T:lb_about", "", "T:lb_about_www",
       "Jump", true},
      {"lb_Help", f.lb_Help.Handle(), ROLE_SYSTEM_LINK, "T:lb_Help", "", "T:lb_Help_www", "Jump",
       true},
      {"lb_checknew", f.lb_checknew.Handle(), ROLE_SYSTEM_LINK, "T:lb_checknew", "",
       "T:lb_checknew_www", "Jump", true},
      {"lb_www", f.lb_www.Handle(), ROLE_SYSTEM_LINK, "T:lb_www", "", "T:lb_www", "Jump", true},
      {"window", f.Handle(), ROLE_SYSTEM_CLIENT, "T:title T:lbProductVersion", "", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const ui::ComPtr<IAccessible> object = test::ClientObject(c.window);
    ASSERT_TRUE(object);
    const test::AccessibleView view = test::Read(object.Get());
    EXPECT_EQ(test::RoleName(view.role), test::RoleName(c.role));
    EXPECT_EQ(Narrow(view.name), c.name);
    EXPECT_EQ(Narrow(view.description), c.description);
    EXPECT_EQ(Narrow(view.value), c.value);
    EXPECT_EQ(Narrow(view.defaultAction), c.action);
    EXPECT_EQ(view.keyboardShortcut, L"");
    EXPECT_EQ((view.state & STATE_SYSTEM_INVISIBLE) == 0, c.visible);
    RECT client{};
    ::GetClientRect(c.window, &client);
    ::MapWindowPoints(c.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(::EqualRect(&view.location, &client));
  }
}

TEST_F(Accessibility, ButtonStatesFollowFocusPointerAndPress) {
  TForm1& f = *Form1;
  const ui::ComPtr<IAccessible> lyrant = test::ClientObject(f.btn_lyrant.Handle());
  const ui::ComPtr<IAccessible> kinvar = test::ClientObject(f.btn_kinvar.Handle());
  const long focusedStates = test::Read(lyrant.Get()).state;
  EXPECT_TRUE(focusedStates & STATE_SYSTEM_FOCUSABLE);
  EXPECT_TRUE(focusedStates & STATE_SYSTEM_FOCUSED);
  EXPECT_FALSE(test::Read(kinvar.Get()).state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED));

  ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(test::Read(kinvar.Get()).state & STATE_SYSTEM_HOTTRACKED);
  EXPECT_FALSE(test::Read(kinvar.Get()).state & STATE_SYSTEM_PRESSED);
  ::SendMessageW(f.btn_kinvar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  const long pressed = test::Read(kinvar.Get()).state;
  EXPECT_TRUE(pressed & STATE_SYSTEM_PRESSED);
  EXPECT_TRUE(pressed & STATE_SYSTEM_FOCUSED);  // a mouse press gives the focus
  ::ReleaseCapture();
}

TEST_F(Accessibility, TheDecorationIsNotShownToReaders) {
  // The system's proxy answers for it; ours for every other button.
  EXPECT_EQ(::SendMessageW(Form1->suiImageButton2.Handle(), WM_GETOBJECT, 0, OBJID_CLIENT), 0);
  EXPECT_NE(::SendMessageW(Form1->icon_halvor.Handle(), WM_GETOBJECT, 0, OBJID_CLIENT), 0);
  const ui::ComPtr<IAccessible> panel = test::ClientObject(Form1->suiImagePanel1.Handle());
  for (const test::AccessibleChild& child : test::Children(panel.Get())) {
    if (!child.object) continue;
    const test::AccessibleView view = test::Read(child.object.Get());
    EXPECT_NE(view.location.left - test::Read(panel.Get()).location.left, 475) << "decoration";
  }
}

TEST_F(Accessibility, ThePanelShowsTheHeaderAndDescriptionAsStaticTextsThatFollowTheHover) {
  TForm1& f = *Form1;
  const ui::ComPtr<IAccessible> panel = test::ClientObject(f.suiImagePanel1.Handle());
  const std::vector<test::AccessibleChild> children = test::Children(panel.Get());
  // Two texts, four tool buttons, five icons, four links.
  ASSERT_EQ(children.size(), 15u);
  std::map<std::string, int> roles;
  for (const test::AccessibleChild& child : children) {
    const test::AccessibleView view =
        child.object ? test::Read(child.object.Get()) : test::Read(panel.Get(), child.id);
    ++roles[test::RoleName(view.role)];
  }
  EXPECT_EQ(roles[test::RoleName(ROLE_SYSTEM_STATICTEXT)], 2);
  EXPECT_EQ(roles[test::RoleName(ROLE_SYSTEM_PUSHBUTTON)], 4);
  EXPECT_EQ(roles[test::RoleName(ROLE_SYSTEM_GRAPHIC)], 5);
  EXPECT_EQ(roles[test::RoleName(ROLE_SYSTEM_LINK)], 4);

  ASSERT_EQ(children[0].id, 1);
  ASSERT_EQ(children[1].id, 2);
  EXPECT_EQ(test::Read(panel.Get(), 1).name, L"T:lb_title_center");
  EXPECT_EQ(test::Read(panel.Get(), 2).name, L"T:lb_Content_center");
  const test::AccessibleView header = test::Read(panel.Get(), 1);
  const RECT panelRect = test::Read(panel.Get()).location;
  EXPECT_EQ(header.location.left - panelRect.left, 192);
  EXPECT_EQ(header.location.top - panelRect.top, 88);
  EXPECT_EQ(header.location.right - header.location.left, 257);

  test::WinEventRecorder events(::GetCurrentProcessId(), EVENT_OBJECT_NAMECHANGE,
                                EVENT_OBJECT_NAMECHANGE);
  ::SendMessageW(f.btn_halvor.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(test::Read(panel.Get(), 1).name, L"T:lb_title_halvor");
  EXPECT_EQ(test::Read(panel.Get(), 2).name, L"T:lb_Content_halvor");
  const HWND host = f.suiImagePanel1.Handle();
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, 1}, 5s));
  EXPECT_TRUE(events.WaitFor({EVENT_OBJECT_NAMECHANGE, host, OBJID_CLIENT, 2}, 5s));

  // A reader following the pointer finds the header under it.
  VARIANT hit;
  ::VariantInit(&hit);
  ASSERT_EQ(panel->accHitTest(panelRect.left + 200, panelRect.top + 95, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 1);
}

TEST_F(Accessibility, PressingAToolButtonReturnsAtOnceAndThenStartsTheToolOnce) {
  const ui::ComPtr<IAccessible> kinvar = test::ClientObject(Form1->btn_kinvar.Handle());
  ASSERT_EQ(test::DoDefaultAction(kinvar.Get()), S_OK);
  EXPECT_TRUE(processes.requests.empty());  // the reader's call has returned first
  app.ProcessMessages();
  ASSERT_EQ(processes.requests.size(), 1u);
  EXPECT_EQ(processes.requests[0].commandLine, L"kinvar.exe Tavelo 0");
  // As a click does, the press gave the button the focus, and the launcher is back.
  EXPECT_EQ(::GetFocus(), Form1->btn_kinvar.Handle());
  EXPECT_FALSE(::IsIconic(Form1->Handle()));
}

TEST_F(Accessibility, PressingAButtonWhileAToolRunsStartsNothing) {
  const ui::ComPtr<IAccessible> lyrant = test::ClientObject(Form1->btn_lyrant.Handle());
  const ui::ComPtr<IAccessible> soneva = test::ClientObject(Form1->btn_soneva.Handle());
  HRESULT duringRun = S_OK;
  processes.onWait = [&] {
    duringRun = test::DoDefaultAction(soneva.Get());
    app.ProcessMessages();
  };
  ASSERT_EQ(test::DoDefaultAction(lyrant.Get()), S_OK);
  app.ProcessMessages();
  app.ProcessMessages();
  EXPECT_TRUE(FAILED(duringRun));
  ASSERT_EQ(processes.requests.size(), 1u);
  EXPECT_EQ(processes.requests[0].commandLine, L"lyrant.exe Tavelo 0");
}

TEST_F(Accessibility, ALinkJumpsToItsAddressAsAClickDoes) {
  const ui::ComPtr<IAccessible> help = test::ClientObject(Form1->lb_Help.Handle());
  ASSERT_EQ(test::DoDefaultAction(help.Get()), S_OK);
  EXPECT_TRUE(shell.opened.empty());
  app.ProcessMessages();
  EXPECT_EQ(shell.opened, std::vector<std::wstring>{L"T:lb_Help_www"});
}

TEST_F(Accessibility, NothingIsPressedOrOpenedForAReaderWhileTheWindowIsMinimised) {
  const ui::ComPtr<IAccessible> lyrant = test::ClientObject(Form1->btn_lyrant.Handle());
  const ui::ComPtr<IAccessible> help = test::ClientObject(Form1->lb_Help.Handle());
  ::ShowWindow(Form1->Handle(), SW_MINIMIZE);
  EXPECT_TRUE(FAILED(test::DoDefaultAction(lyrant.Get())));
  EXPECT_TRUE(FAILED(test::DoDefaultAction(help.Get())));
  app.ProcessMessages();
  EXPECT_TRUE(processes.requests.empty());
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(Accessibility, ReadersCanWalkFromChildToChild) {
  const ui::ComPtr<IAccessible> panel = test::ClientObject(Form1->suiImagePanel1.Handle());
  const std::vector<test::AccessibleChild> children = test::Children(panel.Get());
  ASSERT_EQ(children.size(), 15u);
  auto navigate = [](IAccessible* from, long direction, long start) {
    VARIANT id;
    ::VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = start;
    VARIANT end;
    ::VariantInit(&end);
    from->accNavigate(direction, id, &end);
    return end;
  };
  VARIANT first = navigate(panel.Get(), NAVDIR_FIRSTCHILD, CHILDID_SELF);
  EXPECT_EQ(first.vt, VT_I4);
  EXPECT_EQ(first.lVal, 1);
  VARIANT third = navigate(panel.Get(), NAVDIR_NEXT, 2);  // after the description: an object
  ASSERT_EQ(third.vt, VT_DISPATCH);
  ui::ComPtr<IAccessible> object;
  third.pdispVal->QueryInterface(__uuidof(IAccessible),
                                 reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
  ::VariantClear(&third);
  EXPECT_EQ(test::Read(object.Get()).name, test::Read(children[2].object.Get()).name);
  // From that object itself, on to the next one, and back.
  VARIANT fourth = navigate(object.Get(), NAVDIR_NEXT, CHILDID_SELF);
  ASSERT_EQ(fourth.vt, VT_DISPATCH);
  ui::ComPtr<IAccessible> next;
  fourth.pdispVal->QueryInterface(__uuidof(IAccessible),
                                  reinterpret_cast<void**>(next.ReleaseAndGetAddressOf()));
  ::VariantClear(&fourth);
  EXPECT_EQ(test::Read(next.Get()).name, test::Read(children[3].object.Get()).name);
  VARIANT back = navigate(next.Get(), NAVDIR_PREVIOUS, CHILDID_SELF);
  ASSERT_EQ(back.vt, VT_DISPATCH);
  ::VariantClear(&back);
  VARIANT last = navigate(panel.Get(), NAVDIR_LASTCHILD, CHILDID_SELF);
  EXPECT_EQ(last.vt, VT_DISPATCH);
  ::VariantClear(&last);
  VARIANT beyond = navigate(panel.Get(), NAVDIR_NEXT, 15);
  EXPECT_EQ(beyond.vt, VT_EMPTY);
}

TEST_F(Accessibility, AnObjectOutlivingItsWindowFailsEveryCall) {
  const ui::ComPtr<IAccessible> link = test::ClientObject(Form1->lb_www.Handle());
  ASSERT_TRUE(link);
  Form1->lb_www.DestroyHandle();
  BSTR name = nullptr;
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  EXPECT_TRUE(FAILED(link->get_accName(self, &name)));
  EXPECT_EQ(name, nullptr);
  EXPECT_TRUE(FAILED(link->accDoDefaultAction(self)));
}

TEST_F(Accessibility, FocusMovesAreAnnounced) {
  test::WinEventRecorder events(::GetCurrentProcessId(), EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
  Key(VK_TAB);
  EXPECT_TRUE(
      events.WaitFor({EVENT_OBJECT_FOCUS, Form1->btn_halvor.Handle(), OBJID_CLIENT, 0}, 5s));
  Key(VK_RIGHT);  // from btn_halvor: nothing there
  Key(VK_UP);
  EXPECT_TRUE(
      events.WaitFor({EVENT_OBJECT_FOCUS, Form1->btn_lyrant.Handle(), OBJID_CLIENT, 0}, 5s));
}

TEST_F(Accessibility, EnterAndSpaceOnAFocusedLinkOpenIt) {
  ::SetFocus(Form1->lb_checknew.Handle());
  Key(VK_RETURN);
  Key(VK_SPACE);
  EXPECT_EQ(shell.opened, (std::vector<std::wstring>{L"T:lb_checknew_www", L"T:lb_checknew_www"}));
}

// The arrows move between the tool buttons by their places on the screen.
TEST_F(Accessibility, ArrowKeysFollowTheButtonsPlaces) {
  TForm1& f = *Form1;
  const std::map<std::string, ui::ImageButton*> buttons = {{"lyrant", &f.btn_lyrant},
                                                           {"soneva", &f.btn_soneva},
                                                           {"kinvar", &f.btn_kinvar},
                                                           {"halvor", &f.btn_halvor}};
  struct Move {
    const char* from;
    WORD key;
    const char* to;  // the button that has the focus afterwards
  };
  const Move moves[] = {
      {"lyrant", VK_RIGHT, "soneva"}, {"lyrant", VK_DOWN, "halvor"}, {"lyrant", VK_LEFT, "lyrant"},
      {"lyrant", VK_UP, "lyrant"},    {"soneva", VK_LEFT, "lyrant"}, {"soneva", VK_RIGHT, "kinvar"},
      {"soneva", VK_UP, "soneva"},    {"soneva", VK_DOWN, "soneva"}, {"kinvar", VK_LEFT, "soneva"},
      {"kinvar", VK_RIGHT, "kinvar"}, {"kinvar", VK_UP, "kinvar"},   {"kinvar", VK_DOWN, "kinvar"},
      {"halvor", VK_UP, "lyrant"},    {"halvor", VK_LEFT, "halvor"}, {"halvor", VK_RIGHT, "halvor"},
      {"halvor", VK_DOWN, "halvor"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(std::string(move.from) + " key " + std::to_string(move.key));
    ::SetFocus(buttons.at(move.from)->Handle());
    ::SendMessageW(f.btn_lyrant.Handle(), WM_MOUSELEAVE, 0, 0);  // no pointer anywhere
    const std::string before = Presentation();
    Key(move.key);
    std::string focused = "?";
    for (const auto& [name, button] : buttons) {
      if (button->Handle() == ::GetFocus()) focused = name;
    }
    EXPECT_EQ(focused, move.to);
    // A move shows where it went; an arrow that goes nowhere changes nothing.
    EXPECT_EQ(Presentation(), focused != move.from ? std::string(move.to) : before);
  }
}

TEST_F(Accessibility, KeyboardFocusShowsTheToolAndTheLatestOfPointerAndKeyboardWins) {
  TForm1& f = *Form1;
  // The program's own focus on btn_lyrant leaves the rest state.
  EXPECT_EQ(::GetFocus(), f.btn_lyrant.Handle());
  EXPECT_EQ(Presentation(), "rest");

  Key(VK_TAB);
  EXPECT_EQ(Presentation(), "halvor");
  ::SendMessageW(f.btn_soneva.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Presentation(), "soneva");
  Key(VK_TAB);  // halvor to kinvar
  EXPECT_EQ(::GetFocus(), f.btn_kinvar.Handle());
  EXPECT_EQ(Presentation(), "kinvar");
  Key(VK_TAB);
  Key(VK_TAB);  // past soneva onto the visible icon: the rest state's
  EXPECT_EQ(::GetFocus(), f.icon_main.Handle());
  EXPECT_EQ(Presentation(), "rest");

  // Shift+Tab from the first button wraps to the last link.
  ::SetFocus(f.btn_lyrant.Handle());
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  Key(VK_TAB);
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
  EXPECT_EQ(::GetFocus(), f.lb_www.Handle());
  EXPECT_EQ(Presentation(), "rest");

  // A mouse press moves the focus but not the presentation.
  ::SendMessageW(f.btn_halvor.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::ReleaseCapture();
  ::SendMessageW(f.btn_halvor.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(::GetFocus(), f.btn_halvor.Handle());
  EXPECT_EQ(Presentation(), "rest");
}

TEST_F(Accessibility, AFocusedIconHandsTheFocusToTheIconThePointerShows) {
  TForm1& f = *Form1;
  ::SetFocus(f.icon_main.Handle());
  ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), f.icon_kinvar.Handle());
  ::SendMessageW(f.btn_kinvar.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(::GetFocus(), f.icon_main.Handle());
}

// Which pixels of `after` differ from `before`, as a bounding box.
RECT ChangedArea(const test::Capture& before, const test::Capture& after) {
  RECT area{after.width, after.height, -1, -1};
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (before.At(x, y) == after.At(x, y)) continue;
      area.left = std::min<LONG>(area.left, x);
      area.top = std::min<LONG>(area.top, y);
      area.right = std::max<LONG>(area.right, x + 1);
      area.bottom = std::max<LONG>(area.bottom, y + 1);
    }
  }
  return area;
}

TEST_F(Accessibility, FocusMarksAppearOnceTheKeyboardIsUsedAndStay) {
  ASSERT_FALSE(ui::KeyboardCuesAlwaysShown());
  TForm1& f = *Form1;
  const HWND halvor = f.btn_halvor.Handle();
  const test::Capture unfocused = test::RenderClient(halvor);

  // The program's focus shows no mark: the focused button draws as when not focused.
  ::SetFocus(halvor);
  EXPECT_EQ(test::RenderClient(halvor).pixels, unfocused.pixels);
  ::SetFocus(f.btn_lyrant.Handle());

  Key(VK_TAB);
  ASSERT_EQ(::GetFocus(), halvor);
  ::SendMessageW(halvor, WM_MOUSELEAVE, 0, 0);
  const test::Capture marked = test::RenderClient(halvor);
  // The mark runs just inside the edge, all round.
  const RECT changed = ChangedArea(unfocused, marked);
  EXPECT_EQ(changed.left, 1);
  EXPECT_EQ(changed.top, 1);
  EXPECT_EQ(changed.right, marked.width - 1);
  EXPECT_EQ(changed.bottom, marked.height - 1);

  // Marks stay shown, whoever moves the focus afterwards; links show one too.
  ::SetFocus(f.lb_Help.Handle());
  EXPECT_EQ(test::RenderClient(halvor).pixels, unfocused.pixels);
  const test::Capture linkFocused = test::RenderClient(f.lb_Help.Handle());
  ::SetFocus(halvor);
  EXPECT_NE(test::RenderClient(f.lb_Help.Handle()).pixels, linkFocused.pixels);
  EXPECT_EQ(test::RenderClient(halvor).pixels, marked.pixels);
}

TEST_F(Accessibility, EveryControlThatTakesTheFocusShowsTheMark) {
  TForm1& f = *Form1;
  Key(VK_TAB);  // the keyboard has been used
  const std::map<std::string, HWND> controls = {{"btn_soneva", f.btn_soneva.Handle()},
                                                {"icon_main", f.icon_main.Handle()},
                                                {"suiImageButton2", f.suiImageButton2.Handle()},
                                                {"lb_about", f.lb_about.Handle()},
                                                {"lb_www", f.lb_www.Handle()}};
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    ::SetFocus(f.btn_lyrant.Handle());
    const test::Capture unfocused = test::RenderClient(control);
    ::SetFocus(control);
    ASSERT_EQ(::GetFocus(), control);
    EXPECT_NE(test::RenderClient(control).pixels, unfocused.pixels);
  }
}

TEST_F(Accessibility, AltShowsTheFocusMarkToo) {
  const HWND lyrant = Form1->btn_lyrant.Handle();
  const test::Capture before = test::RenderClient(lyrant);
  ::SendMessageW(lyrant, WM_SYSKEYDOWN, VK_MENU, 0x20000000);
  EXPECT_NE(test::RenderClient(lyrant).pixels, before.pixels);
  EXPECT_EQ(::SendMessageW(lyrant, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
}

TEST(KeyboardCues, AskedForAlwaysTheWindowStartsWithFocusMarks) {
  const KeyboardCuesSetting always(true);
  ASSERT_TRUE(ui::KeyboardCuesAlwaysShown());
  {
    test::RecordingMessageBoxes boxes;
    ui::Application app(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes});
    CreateWindowSet(app);
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Form1->Handle());
    app.ProcessMessages();
    EXPECT_EQ(::SendMessageW(Form1->btn_lyrant.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS,
              0);
    // A request to hide them is not followed.
    ::SendMessageW(Form1->btn_lyrant.Handle(), WM_CHANGEUISTATE,
                   MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(::SendMessageW(Form1->btn_lyrant.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS,
              0);
  }
}

}  // namespace
