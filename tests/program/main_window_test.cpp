/*
 * Checks the launcher's main window as CreateWindowSet builds it: each control's place in the
 * image panel, the panel's z-order, the tab order and the return of focus, the first-show icon
 * state, the fallback when the skin pictures are missing, GDI object counts over repeated
 * create-destroy cycles, and how overlapping link captions are drawn and hit. The MainWindow
 * fixture builds the window set with recording message boxes and shell, and maps the panel's child
 * handles to names for the focus and order checks. LongLinkCaptions adds long link texts and
 * drives real pointer input and screen captures, pumping messages until a condition holds.
 */
#include "MAIN.h"
#include "MyMediaPlayer.h"
#include "Program.h"
#include "bitmaps.h"
#include "fakes.h"
#include "win32/module_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

namespace {

using namespace std::chrono_literals;

class MainWindow : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  ui::Application app{
      ::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes, .shell = &shell}};

  void SetUp() override { CreateWindowSet(app); }

  // Also brings the window to the foreground, so that keyboard focus is inside it for the focus
  // and tab tests.
  void Show() {
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Form1->Handle());
    app.ProcessMessages();
  }

  // The fourteen panel children keyed by handle, rebuilt on each call from the current Form1.
  std::map<HWND, std::string> Names() const {
    TForm1& f = *Form1;
    return {{f.btn_lyrant.Handle(), "btn_lyrant"},
            {f.btn_halvor.Handle(), "btn_halvor"},
            {f.btn_kinvar.Handle(), "btn_kinvar"},
            {f.btn_soneva.Handle(), "btn_soneva"},
            {f.icon_main.Handle(), "icon_main"},
            {f.icon_halvor.Handle(), "icon_halvor"},
            {f.icon_soneva.Handle(), "icon_soneva"},
            {f.icon_kinvar.Handle(), "icon_kinvar"},
            {f.icon_lyrant.Handle(), "icon_lyrant"},
            {f.lb_about.Handle(), "lb_about"},
            {f.lb_Help.Handle(), "lb_Help"},
            {f.lb_checknew.Handle(), "lb_checknew"},
            {f.suiImageButton2.Handle(), "suiImageButton2"},
            {f.lb_www.Handle(), "lb_www"}};
  }
  std::string FocusedName() const {
    const auto names = Names();
    const auto found = names.find(::GetFocus());
    // Returns "?" when the focus is on a window missing from the map, such as the form itself, or
    // on none.
    return found == names.end() ? "?" : found->second;
  }
};

struct Placement {
  const char* name;
  ui::Bounds bounds;
};

TEST_F(MainWindow, EveryControlSitsWhereTheLayoutPutsIt) {
  TForm1& f = *Form1;
  const ui::Bounds panel = f.suiImagePanel1.GetBounds();
  EXPECT_EQ(panel.left, 0);
  // The panel starts two pixels above the client area.
  EXPECT_EQ(panel.top, -2);
  EXPECT_EQ(panel.width, 681);
  EXPECT_EQ(panel.height, 521);

  const std::map<std::string, ui::Bounds> expected = {
      {"btn_lyrant", {89, 160, 160, 145}},  {"btn_halvor", {90, 305, 155, 138}},
      {"btn_kinvar", {428, 160, 156, 145}}, {"btn_soneva", {255, 160, 156, 144}},
      {"icon_main", {90, 88, 79, 75}},      {"icon_halvor", {90, 88, 79, 76}},
      {"icon_soneva", {89, 88, 79, 76}},    {"icon_kinvar", {90, 88, 79, 77}},
      {"icon_lyrant", {90, 88, 79, 77}},    {"lb_about", {260, 496, 48, 13}},
      {"lb_Help", {318, 496, 48, 13}},      {"lb_checknew", {382, 496, 48, 13}},
      {"lb_www", {496, 496, 137, 13}},
  };
  // Each named control must be a direct child of the panel; expected.at throws for a name that has
  // no expected bounds.
  for (const auto& [handle, name] : Names()) {
    if (name == "suiImageButton2") continue;  // sized to its picture
    ASSERT_EQ(::GetParent(handle), f.suiImagePanel1.Handle()) << name;
    // The window rectangle comes in screen coordinates; mapping both corners into the panel makes
    // it comparable with the layout's panel-relative values.
    RECT rect{};
    ::GetWindowRect(handle, &rect);
    ::MapWindowPoints(nullptr, f.suiImagePanel1.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    const ui::Bounds& want = expected.at(name);
    EXPECT_EQ(rect.left, want.left) << name;
    EXPECT_EQ(rect.top, want.top) << name;
    EXPECT_EQ(rect.right - rect.left, want.width) << name;
    EXPECT_EQ(rect.bottom - rect.top, want.height) << name;
  }
  // Only the decoration's corner is fixed, on the links' row at 475,496.
  const ui::Bounds decoration = f.suiImageButton2.GetBounds();
  EXPECT_EQ(decoration.left, 475);
  EXPECT_EQ(decoration.top, 496);
  const ui::Bounds header = f.lb_Header.GetBounds();
  const ui::Bounds info = f.lb_Info.GetBounds();
  // Compared as tuples, so one failure prints all four numbers.
  EXPECT_EQ((std::tuple{header.left, header.top, header.width, header.height}),
            (std::tuple{192, 88, 257, 21}));
  EXPECT_EQ((std::tuple{info.left, info.top, info.width, info.height}),
            (std::tuple{192, 115, 425, 39}));
}

TEST_F(MainWindow, LaterRowsOfTheLayoutLieAboveEarlierOnes) {
  const auto names = Names();
  std::vector<std::string> topToBottom;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT walks downward, so the vector runs top to
  // bottom; names.at throws on any child not in the map, so the panel may hold no other windows.
  for (HWND child = ::GetWindow(Form1->suiImagePanel1.Handle(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    topToBottom.push_back(names.at(child));
  }
  // The links lie in the bottom row, clear of every button but the decoration.
  EXPECT_EQ(topToBottom, (std::vector<std::string>{
                             "lb_www", "suiImageButton2", "lb_checknew", "lb_Help", "lb_about",
                             "icon_lyrant", "icon_kinvar", "icon_soneva", "icon_halvor",
                             "icon_main", "btn_soneva", "btn_kinvar", "btn_halvor", "btn_lyrant"}));
}

// Link captions longer than the gaps between the links: each runs over its
// right-hand neighbours, and the update link's also under the decoration.
TEST_F(MainWindow, OnShowOnlyTheMainIconIsVisible) {
  Show();
  EXPECT_TRUE(Form1->icon_main.Visible());
  for (const ui::ImageButton* icon :
       {&Form1->icon_lyrant, &Form1->icon_soneva, &Form1->icon_kinvar, &Form1->icon_halvor}) {
    EXPECT_FALSE(icon->Visible());
  }
}

TEST_F(MainWindow, TheFirstToolButtonHasTheFocusAndTabWalksTheTabOrder) {
  Show();
  // After showing, btn_lyrant has the focus; each Tab sent to the focused control moves the focus
  // to the next name in the list, and after lb_www it wraps back to btn_lyrant.
  EXPECT_EQ(FocusedName(), "btn_lyrant");
  // The links follow the buttons, left to right.
  const std::vector<std::string> forward = {
      "btn_halvor", "btn_kinvar", "btn_soneva",  "icon_main", "suiImageButton2",
      "lb_about",   "lb_Help",    "lb_checknew", "lb_www",    "btn_lyrant"};
  for (const auto& name : forward) {
    ::SendMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(FocusedName(), name);
  }
  // Shift+Tab walks back.
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // The high bit marks Shift as down in this thread's key state, which is read while Tab is
  // handled; it is cleared afterwards so later tests see Shift up.
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  ::SendMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(FocusedName(), "lb_www");
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
}

TEST_F(MainWindow, TheFocusComesBackToTheLastFocusedButtonWhenTheWindowIsActivatedAgain) {
  Show();
  ::SetFocus(Form1->btn_kinvar.Handle());
  ::SendMessageW(Form1->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  ::SetFocus(nullptr);
  ::SendMessageW(Form1->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  // Deactivation remembers the focused button, and activation gives the focus back to it even
  // though the focus was cleared in between.
  EXPECT_EQ(FocusedName(), "btn_kinvar");
}

TEST_F(MainWindow, WithoutASkinFolderOneBoxNamesTheFirstPictureAndTheBuiltInPicturesStay) {
  // This test program's folder has no ui/marovex folder. No texts: only pictures.
  Form1->readLangText = [](std::wstring_view, std::string_view, std::string_view) {
    return std::wstring();
  };
  // With empty texts the labels draw nothing, so this capture, taken before Show, can equal the
  // one after the failed load.
  const test::Capture before = test::RenderClient(Form1->suiImagePanel1.Handle());
  Show();
  // A single box, naming icon01.bmp.
  ASSERT_EQ(boxes.shown.size(), 1u);
  const std::wstring& text = boxes.shown[0].text;
  const std::wstring expectedStart =
      L"Cannot open file \"" + ui::ExeFolder() + L"ui/marovex/icon01.bmp\". ";
  // Only the fixed start is compared; the rest is the system's reason, so only its length is
  // checked.
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_GT(text.size(), expectedStart.size() + 5);  // the system's reason follows
  EXPECT_EQ(boxes.shown[0].caption, app.Title());
  EXPECT_EQ(boxes.shown[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_TRUE(::IsWindowVisible(Form1->Handle()));

  const test::Capture after = test::RenderClient(Form1->suiImagePanel1.Handle());
  // Identical pixels: the failed load leaves the built-in pictures drawn as they were.
  EXPECT_EQ(after.pixels, before.pixels);
  // The built-in background is a picture, not a blank panel.
  EXPECT_NE(after.At(340, 30), RGB(255, 255, 255));
}

TEST_F(MainWindow, CreatingAndDestroyingTheWindows200TimesLeaksNoGdiObjects) {
  // Each cycle makes its own Application with its own silent boxes, builds and shows the window
  // set, paints the panel and a hovered button, and then lets everything go out of scope.
  auto cycle = [] {
    test::RecordingMessageBoxes quiet;
    ui::Application run(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &quiet});
    CreateWindowSet(run);
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    ::UpdateWindow(Form1->Handle());
    test::RenderClient(Form1->suiImagePanel1.Handle());
    ::SendMessageW(Form1->btn_lyrant.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    test::RenderClient(Form1->btn_lyrant.Handle());
  };
  cycle();  // the first run fills the system's caches
  const long before = test::GdiObjectsInUse();
  for (int i = 0; i < 200; ++i) cycle();
  const long after = test::GdiObjectsInUse();
  // Equal or fewer objects after 200 cycles means no cycle left GDI objects behind; the uncounted
  // first cycle keeps the system's one-off allocations out of the comparison.
  EXPECT_LE(after, before);
}

class LongLinkCaptions : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    // Captions wider than the 48-pixel link boxes: about runs over help into the update link, and
    // the update link runs under the decoration and the site link; every other key gets "text".
    Form1->readLangText = [](std::wstring_view, std::string_view, std::string_view key) {
      const std::map<std::string_view, std::wstring> texts = {
          {"lb_about", L"About this suite of tools XX"},
          {"lb_about_www", L"about-page"},
          {"lb_Help", L"Help"},
          {"lb_Help_www", L"help-page"},
          {"lb_checknew", L"Check for new versions of the suite"},
          {"lb_checknew_www", L"update-page"},
          {"lb_www", L"https://www.example.com/"},
      };
      const auto found = texts.find(key);
      return found == texts.end() ? std::wstring(L"text") : found->second;
    };
    // The pointer is parked at screen 2,2, away from the links, before showing, so that no link
    // starts hovered; TearDown parks it there again for the next test.
    test::MoveMouse({2, 2});
    // After Show, the RedrawWindow below invalidates every child and paints it at once, so the
    // screen capture sees the finished picture.
    Show();
    ::RedrawWindow(Form1->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void TearDown() override { test::MoveMouse({2, 2}); }

  // A point of the panel on the screen.
  POINT OnScreen(int x, int y) const {
    POINT point{x, y};
    ::ClientToScreen(Form1->suiImagePanel1.Handle(), &point);
    return point;
  }
  // Handles what arrives until `condition` holds (at most a few seconds).
  bool HandleUntil(const std::function<bool()>& condition) {
    // The comma operator pumps messages first and then evaluates the condition; WaitUntil repeats
    // this until it holds or 5 seconds pass, and returns whether it held.
    return test::WaitUntil([&] { return app.ProcessMessages(), condition(); }, 5s);
  }
};

TEST_F(LongLinkCaptions, EachCaptionShowsInFullWhereItRunsOverItsNeighbours) {
  TForm1& f = *Form1;
  ASSERT_GT(f.lb_about.GetBounds().left + f.lb_about.GetBounds().width,
            f.lb_checknew.GetBounds().left)
      << "the about link runs over the help link and into the update link";
  const ui::Bounds decoration = f.suiImageButton2.GetBounds();
  ASSERT_GT(f.lb_checknew.GetBounds().left + f.lb_checknew.GetBounds().width,
            f.lb_www.GetBounds().left)
      << "the update link runs under the decoration and the web-site link";
  // The links' row in panel coordinates: x from 250 to the panel's right edge at 681, y from 490
  // to 515.
  const ui::Bounds row{250, 490, 431, 25};
  const POINT origin = OnScreen(row.left, row.top);
  // One capture of the real screen serves all four links; it shows them as the window itself
  // layered and drew them.
  const test::Capture screen =
      test::CaptureScreen({origin.x, origin.y, origin.x + row.width, origin.y + row.height});

  for (const ui::LinkLabel* link : {&f.lb_about, &f.lb_Help, &f.lb_checknew, &f.lb_www}) {
    SCOPED_TRACE(testing::PrintToString(link->Caption()));
    // The caption's own text pixels: the link drawn alone on white.
    const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so y grows downward as in panel coordinates; 32
    // bits per pixel, one plane.
    info.bmiHeader = {sizeof info.bmiHeader, 681, -521, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const ui::OwnedBitmap alone(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const ui::SelectedObject selected(dc.Get(), alone.Get());
    const RECT all{0, 0, 681, 521};
    ::FillRect(dc.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    link->DrawOnPanel(dc.Get());
    int text = 0, shown = 0, underDecoration = 0, throughDecoration = 0;
    for (int y = row.top; y < row.top + row.height; ++y) {
      for (int x = row.left; x < row.left + row.width; ++x) {
        // Only pixels that the lone drawing coloured as link text are judged.
        if (::GetPixel(dc.Get(), x, y) != ui::LinkLabel::kLinkColour) continue;
        const bool underIt = x >= decoration.left && x < decoration.left + decoration.width &&
                             y >= decoration.top && y < decoration.top + decoration.height;
        // The screen capture starts at the row's corner, hence the offsets.
        const bool blue = screen.At(x - row.left, y - row.top) == ui::LinkLabel::kLinkColour;
        if (underIt) {
          ++underDecoration;
          throughDecoration += blue;
        } else {
          ++text;
          shown += blue;
        }
      }
    }
    // More than 20 text pixels shows that the caption really drew inside the row.
    EXPECT_GT(text, 20);
    EXPECT_EQ(shown, text) << "text pixels hidden by a neighbour";
    if (link == &f.lb_checknew) {
      // Beneath the decoration, the caption shows through its see-through pixels only.
      EXPECT_GT(throughDecoration, 0);
      EXPECT_LT(throughDecoration, underDecoration);
    }
  }
}

TEST_F(LongLinkCaptions, ThePointerAndTheClickGoToTheLinkOnTopAtThatPoint) {
  TForm1& f = *Form1;
  // help.top + 6 puts each probe a few pixels into the row's text height, and left + 3 just inside
  // a link's left edge.
  const ui::Bounds help = f.lb_Help.GetBounds();
  const ui::Bounds decoration = f.suiImageButton2.GetBounds();
  const struct {
    const char* where;
    POINT at;  // in the panel
    const ui::LinkLabel* hovered;
    std::vector<std::wstring> opened;
  } cases[] = {
      {"about alone",
       {f.lb_about.GetBounds().left + 3, help.top + 6},
       &f.lb_about,
       {L"about-page"}},
      {"about under help", {help.left + 3, help.top + 6}, &f.lb_Help, {L"help-page"}},
      {"update under the decoration",
       {decoration.left + decoration.width / 2, decoration.top + decoration.height / 2},
       nullptr,
       {}},
      {"update under the web-site link",
       {f.lb_www.GetBounds().left + 3, help.top + 6},
       &f.lb_www,
       {L"https://www.example.com/"}},
  };
  const std::vector<const ui::LinkLabel*> links = {&f.lb_about, &f.lb_Help, &f.lb_checknew,
                                                   &f.lb_www};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // Cleared so that each case sees only the addresses its own click opened.
    shell.opened.clear();
    const POINT at = OnScreen(c.at.x, c.at.y);
    test::MoveMouse(at);
    auto hoveredRightly = [&] {
      return std::all_of(links.begin(), links.end(), [&](const ui::LinkLabel* link) {
        return link->PointerOver() == (link == c.hovered);
      });
    };
    // Waits until exactly the expected link reports the pointer, or, where no link is expected,
    // until the decoration shows its hover state.
    EXPECT_TRUE(HandleUntil([&] {
      return hoveredRightly() &&
             (c.hovered || f.suiImageButton2.ShownState() == ui::ImageButton::State::kOver);
    })) << "the pointer is over another control";
    // The hand cursor shows exactly when a link is under the pointer.
    EXPECT_EQ(::GetCursor() == ::LoadCursorW(nullptr, IDC_HAND), c.hovered != nullptr);

    test::PressMouse(at);
    // GetKeyState's high bit, which reads as a negative value, is set while the button is down;
    // waiting for it makes sure the press was handled before the release is sent.
    ASSERT_TRUE(HandleUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; }));
    test::ReleaseMouse(at);
    ASSERT_TRUE(HandleUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }));
    // The click opens the address of the link on top at that point, and nothing over the
    // decoration.
    EXPECT_EQ(shell.opened, c.opened);
  }
}

}  // namespace
