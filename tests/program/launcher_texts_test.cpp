/*
 * Checks the launcher window's texts: which language-file entries its first show reads and in what
 * order, where each one ends up (window title, link captions and addresses, tool-button names,
 * header and description labels), and how the header, description and icon change while a tool
 * button is pointed at. The fixture builds the window set and replaces the form's readLangText
 * with a lambda that answers every lookup with a tag made of file, section and key, and logs that
 * tag. Tests can then compare what is displayed with the tag they expect. Each test calls Show
 * before it looks at lookups or texts.
 */
#include "MAIN.h"
#include "Program.h"
#include "bitmaps.h"
#include "core/lang_keys.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Turns each char into one wchar_t unchanged, with no code-page conversion, which keeps the ASCII
// section and key names used here intact.
std::wstring Wide(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

// Answers every lookup with "file:section:key" and remembers it.
class LauncherTexts : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  // Hands the application the recording fakes for message boxes and the shell, so tests can
  // inspect what would have been shown or opened.
  ui::Application app{
      ::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes, .shell = &shell}};
  // Every tag the lookup lambda returned, in call order; duplicates are kept, so a text read twice
  // appears twice.
  std::vector<std::wstring> lookups;

  void SetUp() override {
    CreateWindowSet(app);
    // Installed before any Show so that every read goes through it; the prefix is V for the
    // version file, M for the launcher's own file and ? for any other, so a read from an
    // unexpected file stands out in the comparison.
    Form1->readLangText = [this](std::wstring_view file, std::string_view section,
                                 std::string_view key) {
      const std::wstring name = (file == L"lang/version.txt"        ? L"V:"
                                 : file == L"lang/MAIN-marovex.txt" ? L"M:"
                                                                    : L"?:") +
                                Wide(section) + L":" + Wide(key);
      lookups.push_back(name);
      return name;
    };
  }

  void Show() {
    ::ShowWindow(Form1->Handle(), SW_SHOWNORMAL);
    // Runs the queued messages so that the work done on showing has finished before the test
    // looks.
    app.ProcessMessages();
  }

  // Names of the visible icons in the fixed listed order, so comparing with a one-element vector
  // checks that exactly that icon, and no other, shows.
  static std::vector<std::wstring> VisibleIcons() {
    std::vector<std::wstring> visible;
    const std::pair<const ui::ImageButton*, const wchar_t*> icons[] = {
        {&Form1->icon_main, L"icon_main"},
        {&Form1->icon_lyrant, L"icon_lyrant"},
        {&Form1->icon_soneva, L"icon_soneva"},
        {&Form1->icon_kinvar, L"icon_kinvar"},
        {&Form1->icon_halvor, L"icon_halvor"}};
    for (const auto& [icon, name] : icons) {
      if (icon->Visible()) visible.push_back(name);
    }
    return visible;
  }
};

TEST_F(LauncherTexts, TheFirstShowReadsThe23TextsInOrderAndLaterNothing) {
  Show();
  // Order matters: title and version come first, lb_www appears twice because the site link takes
  // both its caption and its address from that one key, and the CopyCenter pairs run center,
  // lyrant, kinvar, soneva, halvor, then the three failure texts.
  const std::vector<std::wstring> expected = {
      L"M:main:title",
      L"V:main:lbProductVersion",
      L"M:main:lb_Help",
      L"M:main:lb_Help_www",
      L"M:main:lb_checknew",
      L"M:main:lb_checknew_www",
      L"M:main:lb_about",
      L"M:main:lb_about_www",
      L"M:main:lb_www",
      L"M:main:lb_www",
      L"M:CopyCenter:lb_title_center",
      L"M:CopyCenter:lb_Content_center",
      L"M:CopyCenter:lb_title_lyrant",
      L"M:CopyCenter:lb_Content_lyrant",
      L"M:CopyCenter:lb_title_kinvar",
      L"M:CopyCenter:lb_Content_kinvar",
      L"M:CopyCenter:lb_title_soneva",
      L"M:CopyCenter:lb_Content_soneva",
      L"M:CopyCenter:lb_title_halvor",
      L"M:CopyCenter:lb_Content_halvor",
      L"M:other:strStartError",
      L"M:other:error_www",
      L"M:other:strerror",
  };
  EXPECT_EQ(lookups, expected);

  // Minimised and restored, pointed at, left: nothing is read again.
  app.Minimize();
  app.Restore();
  ::SendMessageW(Form1->btn_halvor.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::SendMessageW(Form1->btn_halvor.Handle(), WM_MOUSELEAVE, 0, 0);
  app.ProcessMessages();
  // Still 23: minimising, restoring, hovering and leaving a tool button all reuse the texts read
  // at the first show.
  EXPECT_EQ(lookups.size(), 23u);
}

// marovex-check judges language files by its own table of the texts the
// launcher reads: it must name exactly the launcher's lookups.
TEST_F(LauncherTexts, TheCheckersTableHoldsEveryTextTheLauncherReads) {
  Show();
  std::set<std::wstring> listed;
  // Builds the same tags from the checker's table; comparing sets ignores order and the duplicate
  // lb_www, so only which texts are read is checked.
  for (const marovex::LangKey& key : marovex::kLangKeys) {
    if (key.file == marovex::kPlayerLangFile) continue;  // read by the media player
    const std::wstring file = key.file == marovex::kVersionLangFile ? L"V:" : L"M:";
    listed.insert(file + Wide(key.section) + L":" + Wide(key.key));
  }
  EXPECT_EQ(std::set<std::wstring>(lookups.begin(), lookups.end()), listed);
}

TEST_F(LauncherTexts, TheTitleIsTitleSpaceVersionOnTheWindowAndTheTaskBar) {
  Show();
  wchar_t caption[256] = {};
  ::GetWindowTextW(Form1->Handle(), caption, 256);
  // Title and version joined by one space, e.g. "M:main:title V:main:lbProductVersion";
  // app.Title() must give the same string.
  EXPECT_STREQ(caption, L"M:main:title V:main:lbProductVersion");
  EXPECT_EQ(app.Title(), caption);
}

TEST_F(LauncherTexts, LinksTakeTheirCaptionsAndAddressesAndTheSiteLinkShowsItsAddress) {
  Show();
  TForm1& f = *Form1;
  EXPECT_EQ(f.lb_Help.Caption(), L"M:main:lb_Help");
  EXPECT_EQ(f.lb_Help.Address(), L"M:main:lb_Help_www");
  EXPECT_EQ(f.lb_checknew.Caption(), L"M:main:lb_checknew");
  EXPECT_EQ(f.lb_checknew.Address(), L"M:main:lb_checknew_www");
  EXPECT_EQ(f.lb_about.Caption(), L"M:main:lb_about");
  EXPECT_EQ(f.lb_about.Address(), L"M:main:lb_about_www");
  EXPECT_EQ(f.lb_www.Caption(), L"M:main:lb_www");
  // The site link uses a single text as both its caption and its address.
  EXPECT_EQ(f.lb_www.Address(), L"M:main:lb_www");
}

TEST_F(LauncherTexts, KeepsTheHoverAndFailureTextsAndNamesTheToolButtons) {
  Show();
  // Texts() keeps the strings needed after the first show: the rest-state header and description
  // and the three parts of the start-failure report.
  const ::LauncherTexts& texts = Form1->Texts();
  EXPECT_EQ(texts.RestTitle, L"M:CopyCenter:lb_title_center");
  EXPECT_EQ(texts.RestContent, L"M:CopyCenter:lb_Content_center");
  EXPECT_EQ(texts.StartErrorText, L"M:other:strStartError");
  EXPECT_EQ(texts.ErrorPageUrl, L"M:other:error_www");
  EXPECT_EQ(texts.ErrorCaption, L"M:other:strerror");
  const std::pair<const ui::ImageButton*, const wchar_t*> buttons[] = {
      {&Form1->btn_lyrant, L"lyrant"},
      {&Form1->btn_soneva, L"soneva"},
      {&Form1->btn_kinvar, L"kinvar"},
      {&Form1->btn_halvor, L"halvor"}};
  for (const auto& [button, token] : buttons) {
    // Each tool button's window text is its tool's title, e.g. btn_halvor reads
    // M:CopyCenter:lb_title_halvor.
    EXPECT_EQ(test::WindowText(button->Handle()), std::wstring(L"M:CopyCenter:lb_title_") + token);
  }
}

TEST_F(LauncherTexts, FirstShownInTheRestState) {
  Show();
  // In the rest state only icon_main shows, and the labels hold the center header and description.
  EXPECT_EQ(VisibleIcons(), std::vector<std::wstring>{L"icon_main"});
  EXPECT_EQ(Form1->lb_Header.Text(), L"M:CopyCenter:lb_title_center");
  EXPECT_EQ(Form1->lb_Info.Text(), L"M:CopyCenter:lb_Content_center");
}

TEST_F(LauncherTexts, EachToolButtonShowsItsToolWhilePointedAtAndTheRestStateAfter) {
  Show();
  const struct {
    ui::ImageButton TForm1::*button;
    const wchar_t* token;
  } tools[] = {{&TForm1::btn_lyrant, L"lyrant"},
               {&TForm1::btn_soneva, L"soneva"},
               {&TForm1::btn_kinvar, L"kinvar"},
               {&TForm1::btn_halvor, L"halvor"}};
  for (const auto& tool : tools) {
    // Member pointers let one loop drive all four buttons; the leave after each move must bring
    // back the center texts before the next button is tried.
    const HWND button = ((*Form1).*tool.button).Handle();
    ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(VisibleIcons(), std::vector<std::wstring>{std::wstring(L"icon_") + tool.token});
    EXPECT_EQ(Form1->lb_Header.Text(), std::wstring(L"M:CopyCenter:lb_title_") + tool.token);
    EXPECT_EQ(Form1->lb_Info.Text(), std::wstring(L"M:CopyCenter:lb_Content_") + tool.token);

    ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(VisibleIcons(), std::vector<std::wstring>{L"icon_main"});
    EXPECT_EQ(Form1->lb_Header.Text(), L"M:CopyCenter:lb_title_center");
    EXPECT_EQ(Form1->lb_Info.Text(), L"M:CopyCenter:lb_Content_center");
  }
}

TEST_F(LauncherTexts, MovingStraightToTheNextButtonEndsInItsState) {
  Show();
  // The next button may hear of the pointer before the previous one hears it has
  // gone (Wine reports leaves by a timer): the leave still comes first.
  ::SendMessageW(Form1->btn_lyrant.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::SendMessageW(Form1->btn_soneva.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::SendMessageW(Form1->btn_lyrant.Handle(), WM_MOUSELEAVE, 0, 0);
  // The late leave from lyrant must not undo the state soneva already set.
  EXPECT_EQ(VisibleIcons(), std::vector<std::wstring>{L"icon_soneva"});
  EXPECT_EQ(Form1->lb_Header.Text(), L"M:CopyCenter:lb_title_soneva");
  // And in the usual order.
  ::SendMessageW(Form1->btn_soneva.Handle(), WM_MOUSELEAVE, 0, 0);
  ::SendMessageW(Form1->btn_kinvar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  EXPECT_EQ(VisibleIcons(), std::vector<std::wstring>{L"icon_kinvar"});
  EXPECT_EQ(Form1->lb_Info.Text(), L"M:CopyCenter:lb_Content_kinvar");
}

TEST_F(LauncherTexts, ALongDescriptionIsCutAtTheLabelsFixedSize) {
  // Only the center description gets text, and a long one; it is installed before Show so that the
  // first show reads it.
  Form1->readLangText = [](std::wstring_view, std::string_view, std::string_view key) {
    return key == "lb_Content_center"
               ? std::wstring(
                     L"One line of words that wraps. Two lines of words that wrap. "
                     L"Three lines of words that wrap. Four lines of words that wrap. "
                     L"Five lines of words that wrap. Six lines of words that wrap. "
                     L"Seven lines of words that wrap and wrap again and again.")
               : std::wstring();
  };
  // Panel pixels before the texts are applied, to compare pixel by pixel with the picture after
  // Show.
  const test::Capture before = test::RenderClient(Form1->suiImagePanel1.Handle());
  Show();
  const test::Capture after = test::RenderClient(Form1->suiImagePanel1.Handle());
  const ui::Bounds info = Form1->lb_Info.GetBounds();
  bool drewInside = false;
  // A single changed pixel inside the label's box shows that the long text was drawn there.
  for (int y = info.top; y < info.top + info.height; ++y) {
    for (int x = info.left; x < info.left + info.width; ++x) {
      drewInside = drewInside || after.At(x, y) != before.At(x, y);
    }
  }
  EXPECT_TRUE(drewInside);
  // Nothing below the label changed: the excess lines are cut, the label does not grow.
  for (int y = info.top + info.height; y < info.top + info.height + 5; ++y) {
    for (int x = info.left; x < info.left + info.width; ++x) {
      // Checks a five-row strip directly under the label; ASSERT stops at the first changed pixel
      // and reports its x,y.
      ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
