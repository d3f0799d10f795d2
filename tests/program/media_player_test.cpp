/*
 * Tests the media player window TfrmMediaPlayer against a scripted engine and, at the end, the
 * real Windows Media Player control and its event sink. The MediaPlayer fixture builds the form
 * with a factory that makes a test::ScriptedEngine when the form first shows, recording the parent
 * and bounds it was given; the engine logs player calls and can be told which calls fail. Tests
 * drive the form through its handlers, synthetic mouse, key and timer messages, and engine
 * reports, then compare the Controls snapshot, the engine log, track-bar positions and message
 * boxes. MediaPlayerReports sends dispatch calls straight to the sink, and RealMediaPlayer hosts
 * the real control in a test form.
 */
#include "MyMediaPlayer.h"
#include "bitmaps.h"
#include "core/display_scale.h"
#include "fakes.h"
#include "scripted_engine.h"
#include "test_form.h"

#include <wmp.h>
#include <wmpids.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Handler = void (TfrmMediaPlayer::*)();

// What the buttons, the information panel and the timer show.
struct Controls {
  // Read from the form by State(): play button visible and enabled, pause button visible, stop
  // enabled, information panel visible, timer running.
  bool playShown, playEnabled, pauseShown, stopEnabled, panelShown, timerOn;
  bool operator==(const Controls&) const = default;
};

// Lets gtest print a failing Controls comparison in words.
std::ostream& operator<<(std::ostream& out, const Controls& c) {
  return out << "{play " << (c.playShown ? "shown" : "hidden") << "/"
             << (c.playEnabled ? "enabled" : "disabled") << ", pause "
             << (c.pauseShown ? "shown" : "hidden") << ", stop "
             << (c.stopEnabled ? "enabled" : "disabled") << ", panMP "
             << (c.panelShown ? "shown" : "hidden") << ", timer " << (c.timerOn ? "on" : "off")
             << "}";
}

// Expected snapshots after creation, play, pause and stop; a pause hides the information panel and
// stops the timer, and a stop shows the panel again with play enabled.
constexpr Controls kCreated{true, false, false, false, true, false};
constexpr Controls kPlaying{false, false, true, true, true, true};
constexpr Controls kPaused{true, true, false, true, false, false};
constexpr Controls kStopped{true, true, false, false, true, false};

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

class MediaPlayer : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  // Set by the default factory when the form asks for its player, so it stays null until the first
  // show.
  test::ScriptedEngine* engine = nullptr;
  // Volume the next scripted engine starts with; tests change it before MakeForm.
  int volumeAtStart = 50;
  HWND playerParent = nullptr;
  ui::Bounds playerBounds{};
  std::unique_ptr<TfrmMediaPlayer> form;

  void SetUp() override { MakeForm(); }

  // Drops any earlier form and engine pointer first; an empty factory is replaced with one that
  // records the parent and bounds and keeps a raw pointer to the engine, which the form holds as
  // WMP.
  void MakeForm(TfrmMediaPlayer::PlayerFactory factory = {}) {
    form.reset();
    engine = nullptr;
    if (!factory) {
      factory = [this](ui::Application& owner, HWND parent, const ui::Bounds& bounds) {
        auto made = std::make_unique<test::ScriptedEngine>(owner);
        made->volume = volumeAtStart;
        engine = made.get();
        playerParent = parent;
        playerBounds = bounds;
        return made;
      };
    }
    form = std::make_unique<TfrmMediaPlayer>(app, std::move(factory));
    // The expected pixel values throughout assume 96 dots per inch.
    ASSERT_EQ(form->Dpi(), 96) << "the in-process tests run at 96 dots per inch";
  }

  void Show() {
    ::ShowWindow(form->Handle(), SW_SHOWNORMAL);
    app.ProcessMessages();
  }

  // Shown, a medium waiting, playing.
  void Play() {
    Show();
    form->PendingUrl = L"C:\\media\\tone.wav";
    form->PlayMedia();
  }

  // The six flags in Controls order, for comparison with the k constants.
  Controls State() const {
    const TfrmMediaPlayer& f = *form;
    return {f.cmdPlay.Visible(), f.cmdPlay.Enabled(), f.cmdPause.Visible(),
            f.cmdStop.Enabled(), f.panMP.Visible(),   f.Timer1Enabled()};
  }

  // A click as the mouse gives it.
  static void Click(const ui::ImageButton& button) {
    ::SendMessageW(button.Handle(), WM_MOUSEMOVE, 0, At(5, 5));
    ::SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    ::SendMessageW(button.Handle(), WM_LBUTTONUP, 0, At(5, 5));
  }
  static void Key(const ui::TrackBar& bar, WPARAM key) {
    ::SendMessageW(bar.Handle(), WM_KEYDOWN, key, 0);
  }
  // Sends a tick with timer id 1, the id the form acts on.
  void Tick() { ::SendMessageW(form->Handle(), WM_TIMER, 1, 0); }

  // The volume level shows as the indicator's width.
  int IndicatorWidth() const { return form->MPVolume2.GetBounds().width; }

  // Every failure report must be exactly one OK box with a stop icon, captioned with the
  // application's title.
  void ExpectOneErrorBox(const std::wstring& text) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(boxes.shown[0].caption, app.Title());
    EXPECT_EQ(boxes.shown[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  }
};

// ---------------------------------------------------------------------------
// The window and its layout

TEST_F(MediaPlayer, IsALayeredBorderlessPopupKeyedOnBlackWithA201By284ClientArea) {
  const HWND window = form->Handle();
  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
  COLORREF key = 1;
  BYTE alpha = 0;
  DWORD flags = 0;
  // Black is the colour key, so black pixels of the window let what is behind show through; no
  // alpha flag is set.
  ASSERT_TRUE(::GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(0, 0, 0));
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, 201);
  EXPECT_EQ(client.bottom, 284);
  // Created hidden; it shows only when asked.
  EXPECT_FALSE(::IsWindowVisible(window));

  LOGFONTW font{};
  ASSERT_EQ(::GetObjectW(form->WindowFont(), sizeof font, &font), static_cast<int>(sizeof font));
  EXPECT_EQ(font.lfHeight, -11);  // 8 points
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
}

TEST_F(MediaPlayer, EveryControlSitsWhereTheLayoutPutsIt) {
  TfrmMediaPlayer& f = *form;
  const std::vector<std::pair<const char*, const ui::Control*>> windows = {
      {"panMP", &f.panMP},
      {"MPVolume1", &f.MPVolume1},
      {"MPVolume2", &f.MPVolume2},
      {"MediaTB", &f.MediaTB},
      {"cmdPause", &f.cmdPause},
      {"cmdStop", &f.cmdStop},
      {"suiImagePanel1", &f.suiImagePanel1},
      {"cmdPlay", &f.cmdPlay},
  };
  const std::map<std::string, ui::Bounds> expected = {
      {"panMP", {8, 221, 180, 48}},           {"MPVolume1", {121, 182, 64, 21}},
      {"MPVolume2", {105, 177, 18, 18}},      {"MediaTB", {12, 163, 176, 21}},
      {"cmdPause", {17, 181, 24, 24}},        {"cmdStop", {50, 183, 20, 20}},
      {"suiImagePanel1", {110, 184, 13, 17}}, {"cmdPlay", {17, 180, 24, 24}},
  };
  // Places are client coordinates of the form, since every listed control must be its direct
  // child.
  for (const auto& [name, control] : windows) {
    ASSERT_EQ(::GetParent(control->Handle()), f.Handle()) << name;
    const ui::Bounds at = control->GetBounds();
    const ui::Bounds want = expected.at(name);
    EXPECT_EQ(at.left, want.left) << name;
    EXPECT_EQ(at.top, want.top) << name;
    EXPECT_EQ(at.width, want.width) << name;
    EXPECT_EQ(at.height, want.height) << name;
  }

  // Drawn by their parents: the background and the time by the form, the rest by panMP.
  const std::vector<std::tuple<const char*, ui::Bounds, ui::Bounds>> graphics = {
      {"imgBK", f.imgBK.GetBounds(), {0, 1, 200, 281}},
      {"lblTime1", f.lblTime1.GetBounds(), {15, 152, 28, 13}},
      {"lblTime2", f.lblTime2.GetBounds(), {84, 152, 28, 13}},
      {"lblTime3", f.lblTime3.GetBounds(), {158, 152, 28, 13}},
      {"imgMusic", f.imgMusic.GetBounds(), {45, 0, 97, 100}},
      {"imgCD", f.imgCD.GetBounds(), {25, 3, 117, 93}},
      {"lblWeiSu", f.lblWeiSu.GetBounds(), {1, 34, 90, 13}},
      {"lblCaiYangLv", f.lblCaiYangLv.GetBounds(), {4, 15, 157, 13}},
      {"lblShengDao", f.lblShengDao.GetBounds(), {41, 22, 80, 13}},
      {"lblMusicName", f.lblMusicName.GetBounds(), {4, 0, 173, 49}},
  };
  for (const auto& [name, at, want] : graphics) {
    EXPECT_EQ(at.left, want.left) << name;
    EXPECT_EQ(at.top, want.top) << name;
    EXPECT_EQ(at.width, want.width) << name;
    EXPECT_EQ(at.height, want.height) << name;
  }
  // Both music pictures start empty; imgMusic is visible and imgCD hidden.
  EXPECT_TRUE(f.imgMusic.GetPicture().Empty());
  EXPECT_TRUE(f.imgCD.GetPicture().Empty());
  EXPECT_TRUE(f.imgMusic.Visible());
  EXPECT_FALSE(f.imgCD.Visible());
  EXPECT_EQ(f.panMP.Colour(), RGB(218, 243, 255));
}

// Every place of the window, its windows' and the ones its parents draw.
std::map<std::string, ui::Bounds> PlacesOf(const TfrmMediaPlayer& f) {
  // Fourteen places keyed by name, so maps taken at two scales compare directly.
  return {{"panMP", f.panMP.GetBounds()},
          {"MPVolume1", f.MPVolume1.GetBounds()},
          {"MPVolume2", f.MPVolume2.GetBounds()},
          {"MediaTB", f.MediaTB.GetBounds()},
          {"cmdPause", f.cmdPause.GetBounds()},
          {"cmdStop", f.cmdStop.GetBounds()},
          {"suiImagePanel1", f.suiImagePanel1.GetBounds()},
          {"cmdPlay", f.cmdPlay.GetBounds()},
          {"imgBK", f.imgBK.GetBounds()},
          {"lblTime1", f.lblTime1.GetBounds()},
          {"lblTime3", f.lblTime3.GetBounds()},
          {"imgMusic", f.imgMusic.GetBounds()},
          {"lblCaiYangLv", f.lblCaiYangLv.GetBounds()},
          {"lblMusicName", f.lblMusicName.GetBounds()}};
}

TEST_F(MediaPlayer, AtANewScaleEveryPlaceFontAndPictureFollowsAndBackAt96AllIsAsBefore) {
  Show();
  TfrmMediaPlayer& f = *form;
  const std::map<std::string, ui::Bounds> at96 = PlacesOf(f);
  // 192 and 144 and then back to 96, so the last round checks that scaling is undone exactly
  // instead of drifting.
  for (const int dpi : {192, 144, 96}) {
    // WM_DPICHANGED carries the new dpi in both halves of wParam and a suggested window rectangle,
    // here the current one, in lParam.
    RECT suggested{};
    ::GetWindowRect(f.Handle(), &suggested);
    ::SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    app.ProcessMessages();
    EXPECT_EQ(f.Dpi(), dpi);
    RECT client{};
    ::GetClientRect(f.Handle(), &client);
    // At 192 the client area becomes MulDiv(201, 192, 96) = 402 by 568; at 144, 301.5 rounds to
    // 302 by 426.
    EXPECT_EQ(client.right, ::MulDiv(201, dpi, 96)) << dpi;
    EXPECT_EQ(client.bottom, ::MulDiv(284, dpi, 96)) << dpi;
    for (const auto& [name, now] : PlacesOf(f)) {
      const ui::Bounds& before = at96.at(name);
      // ScaleBox gives the expected place at this dpi from the box at 96.
      const marovex::Box want =
          marovex::ScaleBox({before.left, before.top, before.width, before.height}, dpi);
      EXPECT_EQ((std::tuple{now.left, now.top}), (std::tuple{want.left, want.top}))
          << name << " at " << dpi;
      // Pictures are drawn at the new scale as a whole, not edge by edge.
      EXPECT_NEAR(now.width, want.width, 1) << name << " at " << dpi;
      EXPECT_NEAR(now.height, want.height, 1) << name << " at " << dpi;
    }
    // The background is redrawn, not stretched: its picture is 200 pixels wide at 96, 400 at 192
    // and 300 at 144.
    EXPECT_EQ(f.imgBK.GetPicture().Width(), ::MulDiv(200, dpi, 96)) << "redrawn at " << dpi;
    LOGFONTW font{};
    ::GetObjectW(f.WindowFont(), sizeof font, &font);
    // The font height is 8 points times dpi over 72, negative for character height: -11 at 96, -21
    // at 192, -16 at 144.
    EXPECT_EQ(font.lfHeight, -::MulDiv(8, dpi, 72));
  }
  EXPECT_EQ(PlacesOf(f), at96) << "back at 96 everything is where it was";
}

TEST_F(MediaPlayer, ItsPicturesAreDrawnForItsFirstShowAndChangeNoPlaceOrSize) {
  TfrmMediaPlayer& f = *form;
  EXPECT_TRUE(f.imgBK.GetPicture().Empty());  // the launcher's start never draws them
  const ui::Bounds before[] = {f.imgBK.GetBounds(), f.cmdPlay.GetBounds(), f.cmdStop.GetBounds(),
                               f.cmdPause.GetBounds()};
  Show();
  EXPECT_FALSE(f.imgBK.GetPicture().Empty());
  const ui::Bounds after[] = {f.imgBK.GetBounds(), f.cmdPlay.GetBounds(), f.cmdStop.GetBounds(),
                              f.cmdPause.GetBounds()};
  // Drawing the pictures for the first show changes no width or height of the background or the
  // three buttons.
  for (size_t i = 0; i < std::size(before); ++i) {
    EXPECT_EQ(after[i].width, before[i].width) << i;
    EXPECT_EQ(after[i].height, before[i].height) << i;
  }
}

TEST_F(MediaPlayer, ThePlayerIsMadeWhenTheWindowIsFirstShownAtItsPlaceBeneathEverything) {
  // No player exists before the first show.
  EXPECT_EQ(engine, nullptr);
  EXPECT_EQ(form->WMP, nullptr);
  Show();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(form->WMP.get(), engine);
  // The form registered itself for the engine's reports.
  EXPECT_NE(engine->Events(), nullptr);
  EXPECT_EQ(playerParent, form->Handle());
  // The player takes 3,3 to 198,148 of the form's client area.
  EXPECT_EQ(playerBounds.left, 3);
  EXPECT_EQ(playerBounds.top, 3);
  EXPECT_EQ(playerBounds.width, 195);
  EXPECT_EQ(playerBounds.height, 145);

  // Only once, also when shown again.
  test::ScriptedEngine* first = engine;
  ::ShowWindow(form->Handle(), SW_HIDE);
  Show();
  EXPECT_EQ(engine, first);
}

TEST_F(MediaPlayer, LaterControlsLieAboveEarlierOnes) {
  TfrmMediaPlayer& f = *form;
  const std::map<HWND, std::string> names = {
      {f.panMP.Handle(), "panMP"},
      {f.MPVolume1.Handle(), "MPVolume1"},
      {f.MPVolume2.Handle(), "MPVolume2"},
      {f.MediaTB.Handle(), "MediaTB"},
      {f.cmdPause.Handle(), "cmdPause"},
      {f.cmdStop.Handle(), "cmdStop"},
      {f.suiImagePanel1.Handle(), "suiImagePanel1"},
      {f.cmdPlay.Handle(), "cmdPlay"},
  };
  std::vector<std::string> topFirst;
  // Top of the z-order first; an unnamed child shows as "?", so an extra window fails the
  // comparison instead of throwing.
  for (HWND child = ::GetWindow(f.Handle(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    topFirst.push_back(names.count(child) ? names.at(child) : "?");
  }
  // cmdPlay lies on top and panMP at the bottom, in the reverse of the layout order.
  const std::vector<std::string> expected = {"cmdPlay", "suiImagePanel1", "cmdStop",   "cmdPause",
                                             "MediaTB", "MPVolume2",      "MPVolume1", "panMP"};
  EXPECT_EQ(topFirst, expected);
}

TEST_F(MediaPlayer, ButtonsSizeThemselvesToTheirPicturesAndNameThemselvesByTheirHints) {
  TfrmMediaPlayer& f = *form;
  const struct {
    const char* name;
    const ui::ImageButton& button;
    int size;
    const wchar_t* hint;
  } buttons[] = {{"cmdPlay", f.cmdPlay, 24, L"Play"},
                 {"cmdPause", f.cmdPause, 24, L"Play"},
                 {"cmdStop", f.cmdStop, 20, L"Stop"}};
  // The sizes come from the pictures, 24 for play and pause and 20 for stop, and each window text
  // is the button's hint.
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.GetBounds().width, b.size) << b.name;
    EXPECT_EQ(b.button.GetBounds().height, b.size) << b.name;
    EXPECT_EQ(test::WindowText(b.button.Handle()), b.hint) << b.name;
  }
}

TEST_F(MediaPlayer, TheTrackBarsStartWithTheirRangesAndSteps) {
  // The seek bar starts at 0..20 and the volume bar at 0..100, both at 0.
  EXPECT_EQ(form->MediaTB.Min(), 0);
  EXPECT_EQ(form->MediaTB.Max(), 20);
  EXPECT_EQ(form->MediaTB.Position(), 0);
  EXPECT_EQ(form->MPVolume1.Min(), 0);
  EXPECT_EQ(form->MPVolume1.Max(), 100);
  EXPECT_EQ(form->MPVolume1.Position(), 0);
  // Page and line steps, seen through the keys.
  const struct {
    ui::TrackBar& bar;
    WPARAM key;
    int moved;
  } steps[] = {{form->MediaTB, VK_RIGHT, 10},
               {form->MediaTB, VK_NEXT, 5},
               {form->MPVolume1, VK_RIGHT, 1},
               {form->MPVolume1, VK_NEXT, 5}};
  // Each key moves on from where the previous one left the bar: VK_RIGHT is the line step (10 on
  // the seek bar, 1 on the volume bar) and VK_NEXT the page step (5 on both).
  for (const auto& step : steps) {
    const int before = step.bar.Position();
    Key(step.bar, step.key);
    EXPECT_EQ(step.bar.Position() - before, step.moved);
  }
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(MediaPlayer, CreationEmptiesTheInformationLabelsAndTheFirstShowReadsTheTitleText) {
  TfrmMediaPlayer& f = *form;
  EXPECT_EQ(f.lblWeiSu.Text(), L"");
  EXPECT_EQ(f.lblCaiYangLv.Text(), L"");
  EXPECT_EQ(f.lblShengDao.Text(), L"");
  EXPECT_EQ(f.lblTime1.Text(), L"00:00");
  EXPECT_EQ(f.lblTime2.Text(), L"00:00");
  EXPECT_EQ(f.lblTime3.Text(), L"00:00");
  // The title label keeps its own name as its text until the first show replaces it.
  EXPECT_EQ(f.lblMusicName.Text(), L"lblMusicName");

  std::vector<std::string> asked;
  // Logs each lookup as file|section|key; the first show must ask for exactly one entry, the title
  // from the player's language file.
  f.readLangText = [&](std::wstring_view file, std::string_view section, std::string_view key) {
    asked.push_back(std::string(file.begin(), file.end()) + "|" + std::string(section) + "|" +
                    std::string(key));
    return std::wstring(L"Nothing playing");
  };
  Show();
  EXPECT_EQ(asked, std::vector<std::string>{"lang/mediaplayer.txt|main|lblMusicName"});
  EXPECT_EQ(f.lblMusicName.Text(), L"Nothing playing");
  // Reading the title shows no box.
  EXPECT_TRUE(boxes.shown.empty());
}

// ---------------------------------------------------------------------------
// Buttons

TEST_F(MediaPlayer, ButtonsAndTimerFollowEachAction) {
  const struct {
    const char* actions;
    std::vector<Handler> handlers;
    Controls expected;
  } rows[] = {
      {"shown", {}, kCreated},
      {"play", {&TfrmMediaPlayer::PlayMedia}, kPlaying},
      {"play, pause", {&TfrmMediaPlayer::PlayMedia, &TfrmMediaPlayer::PauseMedia}, kPaused},
      {"play, stop", {&TfrmMediaPlayer::PlayMedia, &TfrmMediaPlayer::StopMedia}, kStopped},
      {"play, pause, play",
       {&TfrmMediaPlayer::PlayMedia, &TfrmMediaPlayer::PauseMedia, &TfrmMediaPlayer::PlayMedia},
       {false, false, true, true, false, true}},  // panMP stays as the pause left it
      {"play, pause, stop",
       {&TfrmMediaPlayer::PlayMedia, &TfrmMediaPlayer::PauseMedia, &TfrmMediaPlayer::StopMedia},
       kStopped},
      {"play, stop, play",
       {&TfrmMediaPlayer::PlayMedia, &TfrmMediaPlayer::StopMedia, &TfrmMediaPlayer::PlayMedia},
       kPlaying},
  };
  // Checked once on the fixture's form before the rows rebuild it.
  EXPECT_EQ(State(), kCreated) << "created";
  for (const auto& row : rows) {
    // Each row starts from a fresh, shown form, so the rows do not see each other's state.
    MakeForm();
    Show();
    // Calls the handlers directly through member pointers, in row order.
    for (Handler handler : row.handlers) (form.get()->*handler)();
    EXPECT_EQ(State(), row.expected) << row.actions;
    EXPECT_TRUE(boxes.shown.empty()) << row.actions;
  }
}

TEST_F(MediaPlayer, PlayLoadsTheWaitingMediumOnceThenPlaysWhatIsLoaded) {
  Show();
  // Cleared after Show, which may already have set the volume, so that only the handlers' calls
  // remain.
  engine->log.clear();
  form->PendingUrl = L"C:\\media\\tone.wav";
  form->PlayMedia();
  // The load consumes the waiting medium, so the PlayMedia after the pause plays what is loaded;
  // the log holds url, pause, play, stop, with no play right after the url.
  EXPECT_EQ(form->PendingUrl, L"");
  form->PauseMedia();
  form->PlayMedia();
  form->StopMedia();
  EXPECT_EQ(engine->log,
            (std::vector<std::string>{"url C:\\media\\tone.wav", "pause", "play", "stop"}));
}

TEST_F(MediaPlayer, StopPutsTheSeekBarBackToZeroWhichSeeksTheStoppedPlayerThere) {
  const struct {
    int barBefore;
    std::vector<std::string> log;
  } rows[] = {{7, {"stop", "seek 0"}}, {0, {"stop"}}};
  for (const auto& row : rows) {
    MakeForm();
    Play();
    // While SuppressSeek is set, moving the bar does not seek, as when a tick moves it; it is
    // cleared again before the stop.
    form->SuppressSeek = true;  // as a timer tick moves it
    form->MediaTB.SetPosition(row.barBefore);
    form->SuppressSeek = false;
    engine->log.clear();
    form->StopMedia();
    EXPECT_EQ(form->MediaTB.Position(), 0);
    // From 7, the stop resets the bar to 0, which is a change and seeks the stopped player to 0;
    // from 0 nothing changes and nothing is sought.
    EXPECT_EQ(engine->log, row.log) << row.barBefore;
  }
}

TEST_F(MediaPlayer, TheButtonsRunTheirHandlersWhenClicked) {
  Show();
  engine->log.clear();
  form->PendingUrl = L"C:\\media\\tone.wav";
  form->cmdPlay.SetEnabled(true);  // as the window's user does once a medium waits
  Click(form->cmdPlay);
  EXPECT_EQ(State(), kPlaying);
  Click(form->cmdPause);
  EXPECT_EQ(State(), kPaused);
  Click(form->cmdStop);
  EXPECT_EQ(State(), kStopped);
  // url, pause, stop: the play click loads the waiting medium and logs only its url, as PlayMedia
  // does.
  EXPECT_EQ(engine->log, (std::vector<std::string>{"url C:\\media\\tone.wav", "pause", "stop"}));
}

TEST_F(MediaPlayer, ThePauseButtonTakesThePlayButtonsPlaceWhenShown) {
  Show();
  const ui::Bounds play = form->cmdPlay.GetBounds();
  const ui::Bounds pause = form->cmdPause.GetBounds();
  EXPECT_EQ(pause.left, play.left);
  EXPECT_EQ(pause.top, play.top);
  // cmdPause starts at 181 and cmdPlay at 180; the first show moves the pause button up one pixel
  // so that it covers the play button exactly.
  EXPECT_EQ(pause.top, 180);
}

// ---------------------------------------------------------------------------
// A player call that fails

TEST_F(MediaPlayer, AFailingPlayerCallIsReportedAndLeavesTheControlsAsTheyWere) {
  // setUp brings the form to where the handler's call is made, act starts the handler as input
  // would, and check looks at whatever the handler changed before its failing call.
  struct Row {
    const char* handler;
    const char* failing;
    std::function<void()> setUp;
    std::function<void()> act;  // as the user or the system does it
    std::function<void()> check;
  };
  // Reassigned for each row after MakeForm; the row lambdas capture it by reference, so they
  // always reach the current form.
  TfrmMediaPlayer* f = nullptr;
  const Row rows[] = {
      {"PlayMedia, loading", "url",
       [&] {
         f->PendingUrl = L"C:\\media\\tone.wav";
         f->cmdPlay.SetEnabled(true);
       },
       [&] { Click(f->cmdPlay); }, [&] { EXPECT_EQ(f->PendingUrl, L"C:\\media\\tone.wav"); }},
      {"PlayMedia, playing", "play",
       [&] {
         f->PendingUrl = L"C:\\media\\tone.wav";
         // Played and stopped, so the medium is loaded and the next Play calls play instead of
         // loading again.
         f->PlayMedia();
         f->StopMedia();
       },
       [&] { Click(f->cmdPlay); }, [] {}},
      {"PauseMedia", "pause",
       [&] {
         f->PendingUrl = L"C:\\media\\tone.wav";
         f->PlayMedia();
       },
       [&] { Click(f->cmdPause); }, [] {}},
      {"StopMedia", "stop",
       [&] {
         f->PendingUrl = L"C:\\media\\tone.wav";
         f->PlayMedia();
       },
       [&] { Click(f->cmdStop); }, [] {}},
      {"Timer1Timer", "position?",
       [&] {
         // The tick's position query will fail, so the bar keeps 0.
         f->PendingUrl = L"C:\\media\\tone.wav";
         f->PlayMedia();
       },
       [&] { Tick(); }, [&] { EXPECT_EQ(f->MediaTB.Position(), 0); }},
      {"MediaTBChange", "seek", [] {}, [&] { Key(f->MediaTB, VK_RIGHT); },
       // The bar moved before the seek was asked for.
       [&] { EXPECT_EQ(f->MediaTB.Position(), 10); }},
      {"MediaTBMouseUp", "seek",
       [&] {
         f->PendingUrl = L"C:\\media\\tone.wav";
         f->PlayMedia();
       },
       [&] {
         ::SendMessageW(f->MediaTB.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(3, 5));
         ::SendMessageW(f->MediaTB.Handle(), WM_LBUTTONUP, 0, At(3, 5));
       },
       [&] {
         EXPECT_FALSE(f->SuppressSeek);
         EXPECT_TRUE(f->Timer1Enabled());
       }},
      {"MPVolume1Change", "volume", [] {}, [&] { Key(f->MPVolume1, VK_RIGHT); },
       // 51: the indicator changed before the volume was asked for.
       [&] { EXPECT_EQ(IndicatorWidth(), 51 / 30 + 51 / 2 + 17); }},
      {"WMPError", "stop", [&] { f->PlayerState = L"ready"; },
       [&] { engine->Report([](ui::MediaEvents& events) { events.PlayerError(); }); },
       [&] { EXPECT_EQ(f->PlayerState, L"ready"); }},
      {"WMPWarning", "stop", [&] { f->PlayerState = L"ready"; },
       [&] { engine->Report([](ui::MediaEvents& events) { events.PlayerWarning(); }); },
       [&] { EXPECT_EQ(f->PlayerState, L"ready"); }},
      {"WMPMediaError", "stop", [&] { f->PlayerState = L"ready"; },
       [&] { engine->Report([](ui::MediaEvents& events) { events.MediaError(); }); },
       [&] { EXPECT_EQ(f->PlayerState, L"ready"); }},
      {"WMPPositionChange, seeking", "seek", [] {},
       [&] { engine->Report([](ui::MediaEvents& events) { events.PositionChange(0, 6.4); }); },
       [&] { EXPECT_EQ(f->MediaTB.Position(), 6); }},
      {"WMPPositionChange, the length", "duration?", [] {},
       [&] { engine->Report([](ui::MediaEvents& events) { events.PositionChange(0, 6.4); }); },
       [&] { EXPECT_EQ(f->MediaTB.Position(), 0); }},
      {"WMPMediaChange", "stop", [&] { f->PlayerState = L"ready"; },
       [&] { engine->Report([](ui::MediaEvents& events) { events.MediaChange(); }); },
       [&] { EXPECT_EQ(f->PlayerState, L"ready"); }},
  };
  for (const Row& row : rows) {
    MakeForm();
    Show();
    f = form.get();
    row.setUp();
    // Boxes from setUp are dropped, so only the act's report is counted.
    boxes.shown.clear();
    // Only this row's call fails from here on, so setUp ran without failures.
    engine->failing = {row.failing};
    const Controls before = State();
    // A failing call leaves no entry in the log, so the log must match the one taken before the
    // act.
    const std::vector<std::string> logBefore = engine->log;
    row.act();
    SCOPED_TRACE(row.handler);
    EXPECT_EQ(State(), before) << "except what the handler changed before the call";
    EXPECT_EQ(engine->log, logBefore);
    row.check();
    std::wstring expected = L"The media player cannot ";
    // Queries end in "?" and fail as "cannot answer"; other calls fail with their name, e.g. "The
    // media player cannot seek. Not implemented."
    if (std::string(row.failing).back() == '?') {
      expected += L"answer";
    } else {
      expected += std::wstring(row.failing, row.failing + strlen(row.failing));
    }
    ExpectOneErrorBox(expected + L". Not implemented.");
  }
}

TEST_F(MediaPlayer, TheFirstShowSwallowsAFailingPlayerCallAndSkipsTheRestOfItsSteps) {
  engine = nullptr;
  // A factory whose engine fails the volume query from the start.
  MakeForm([this](ui::Application& owner, HWND, const ui::Bounds&) {
    auto made = std::make_unique<test::ScriptedEngine>(owner);
    made->failing = {"volume?"};
    engine = made.get();
    return made;
  });
  Show();
  // The failure during the first show opens no box, and the window is still shown.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
  EXPECT_EQ(form->cmdPause.GetBounds().top, 180);  // step 1 was done
  EXPECT_EQ(form->MPVolume1.Position(), 0);
  // 18 is the indicator's width from the layout, unchanged because the volume was never read.
  EXPECT_EQ(IndicatorWidth(), 18);                        // step 3 was not
  EXPECT_EQ(form->lblMusicName.Text(), L"lblMusicName");  // nor step 4
}

TEST_F(MediaPlayer, WithoutAPlayerTheWindowWorksAndEachPlayerCallSaysSo) {
  // The factory throws as a missing player class would; the form keeps WMP null and carries on.
  MakeForm([](ui::Application&, HWND, const ui::Bounds&) -> std::unique_ptr<ui::MediaEngine> {
    throw ui::Error(L"Class not registered");
  });
  Show();
  EXPECT_EQ(form->WMP, nullptr);
  EXPECT_TRUE(boxes.shown.empty());  // the first show says nothing
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));

  form->PendingUrl = L"C:\\media\\tone.wav";
  form->cmdPlay.SetEnabled(true);
  const Controls before = State();
  Click(form->cmdPlay);
  // Clicking play without a player changes no control and opens one box.
  EXPECT_EQ(State(), before);
  ExpectOneErrorBox(L"The media player is not available.");
}

// ---------------------------------------------------------------------------
// The seek bar

TEST_F(MediaPlayer, DraggingTheSeekBarSeeksOnlyOnReleaseAndStartsTheTimerAlsoWhenPaused) {
  const struct {
    const char* state;
    bool pause;
  } rows[] = {{"playing", false}, {"paused", true}};
  for (const auto& row : rows) {
    MakeForm();
    Play();
    // When paused, the timer is off before the drag; the release starts it anyway.
    if (row.pause) form->PauseMedia();
    engine->log.clear();
    const HWND bar = form->MediaTB.Handle();
    // The slider is 11 pixels wide and travels 165 pixels over 0..20.
    ::SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 8));
    // Pressing on the slider sets SuppressSeek and stops the timer, so that no tick moves the bar
    // during the drag.
    EXPECT_TRUE(form->SuppressSeek) << row.state;
    EXPECT_FALSE(form->Timer1Enabled()) << row.state;
    ::SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(5 + 40, 8));
    ::SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(5 + 83, 8));
    // 83 of 165 pixels over 0..20 is about 10.06, so the bar shows 10, yet nothing has been
    // sought.
    EXPECT_EQ(form->MediaTB.Position(), 10) << row.state;
    EXPECT_TRUE(engine->log.empty()) << row.state;
    ::SendMessageW(bar, WM_LBUTTONUP, 0, At(5 + 83, 8));
    // Only the release seeks, once, to the final position; the position at 40 pixels never reached
    // the player.
    EXPECT_EQ(engine->log, std::vector<std::string>{"seek 10"}) << row.state;
    EXPECT_FALSE(form->SuppressSeek) << row.state;
    EXPECT_TRUE(form->Timer1Enabled()) << row.state;
    EXPECT_TRUE(boxes.shown.empty()) << row.state;
  }
}

TEST_F(MediaPlayer, APressBesideTheSliderMovesAPageAndSeeksThereOnRelease) {
  Play();
  engine->log.clear();
  const HWND bar = form->MediaTB.Handle();
  ::SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 8));
  // x 150 lies right of the slider at 0, so the press moves one page, 5, without seeking.
  EXPECT_EQ(form->MediaTB.Position(), 5);
  EXPECT_TRUE(engine->log.empty());
  ::SendMessageW(bar, WM_LBUTTONUP, 0, At(150, 8));
  EXPECT_EQ(engine->log, std::vector<std::string>{"seek 5"});
}

TEST_F(MediaPlayer, KeysOnTheSeekBarSeekAtOnce) {
  Play();
  engine->log.clear();
  Key(form->MediaTB, VK_RIGHT);
  Key(form->MediaTB, VK_PRIOR);
  // Keys seek at once: right moves a line step to 10, then PageUp a page back to 5.
  EXPECT_EQ(engine->log, (std::vector<std::string>{"seek 10", "seek 5"}));
}

TEST_F(MediaPlayer, EachTickMovesTheSeekBarToThePlayersNearestSecondWithoutSeeking) {
  const struct {
    double position;
    int bar;
  } rows[] = {{0.49, 0}, {2.5, 2}, {3.5, 4}, {7.51, 8}, {19.6, 20}, {25.7, 20}, {-3, 0}};
  Play();
  engine->log.clear();
  for (const auto& row : rows) {
    engine->position = row.position;
    Tick();
    EXPECT_EQ(form->MediaTB.Position(), row.bar) << row.position;
    EXPECT_FALSE(form->SuppressSeek);
  }
  // Ticks move the bar with seeking suppressed, so the engine sees no seek.
  EXPECT_TRUE(engine->log.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MediaPlayer, TheSeekBarsRangeFollowsTheMediumsLengthOnceThePlayerKnowsIt) {
  Play();
  engine->position = 50.4;
  Tick();  // the length is not known yet
  EXPECT_EQ(form->MediaTB.Max(), 20);
  EXPECT_EQ(form->MediaTB.Position(), 20);

  engine->duration = 95.2;  // whole seconds, rounded up
  Tick();
  // A length of 95.2 seconds becomes the range 0..96, and the position 50.4 rounds to 50.
  EXPECT_EQ(form->MediaTB.Max(), 96);
  EXPECT_EQ(form->MediaTB.Position(), 50);

  engine->log.clear();
  // A reported 75.5 rounds to the even neighbour, 76, and moving the bar there seeks.
  engine->Report([](ui::MediaEvents& events) { events.PositionChange(50, 75.5); });
  EXPECT_EQ(form->MediaTB.Position(), 76);
  EXPECT_EQ(engine->log, std::vector<std::string>{"seek 76"});

  engine->duration = 12;  // another, shorter medium
  engine->position = 3;
  Tick();
  // A shorter length shrinks the range again on the next tick.
  EXPECT_EQ(form->MediaTB.Max(), 12);
  EXPECT_EQ(form->MediaTB.Position(), 3);
  EXPECT_EQ(engine->log, std::vector<std::string>{"seek 76"});  // ticks never seek
}

TEST_F(MediaPlayer, OnlyTimerOneTicksTheWindow) {
  Play();
  engine->position = 6;
  ::SendMessageW(form->Handle(), WM_TIMER, 2, 0);
  // WM_TIMER with id 2 is ignored, so the bar keeps 0 although the engine is at 6.
  EXPECT_EQ(form->MediaTB.Position(), 0);
  Tick();
  EXPECT_EQ(form->MediaTB.Position(), 6);
}

// A message box that, while it is shown, lets the window's timer tick again,
// as the system's modal loop does.
class TickingMessageBoxes final : public ui::MessageBoxes {
 public:
  // The form that Show sends its tick to.
  HWND window = nullptr;
  int shown = 0;
  // Sends a tick to the window from inside Show, so a second failing tick arrives while the first
  // report is still open.
  int Show(HWND, const std::wstring&, const std::wstring&, UINT) override {
    ++shown;
    ::SendMessageW(window, WM_TIMER, 1, 0);
    return IDOK;
  }
};

TEST(MediaPlayerTimer, AFailingTickShowsOneReportAtATime) {
  TickingMessageBoxes ticking;
  ui::Application app(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &ticking});
  test::ScriptedEngine* engine = nullptr;
  TfrmMediaPlayer form(app, [&](ui::Application& owner, HWND, const ui::Bounds&) {
    auto made = std::make_unique<test::ScriptedEngine>(owner);
    engine = made.get();
    return made;
  });
  ticking.window = form.Handle();
  ::ShowWindow(form.Handle(), SW_SHOWNORMAL);
  app.ProcessMessages();
  ASSERT_NE(engine, nullptr);
  engine->failing = {"position?"};
  ::SendMessageW(form.Handle(), WM_TIMER, 1, 0);
  // One box for the first tick: the nested tick during the box opens no second one.
  EXPECT_EQ(ticking.shown, 1);
  ::SendMessageW(form.Handle(), WM_TIMER, 1, 0);  // the next tick reports again
  EXPECT_EQ(ticking.shown, 2);
}

// ---------------------------------------------------------------------------
// The volume

TEST_F(MediaPlayer, TheVolumeIndicatorFollowsTheVolumeAndTheFirstShowWritesTheVolumeBack) {
  // After a change the indicator is volume/30 + volume/2 + 17 pixels wide in integer arithmetic,
  // e.g. 50 gives 1 + 25 + 17 = 43; at the first show it is one pixel less, 42.
  const struct {
    int volume;
    int atShow;
    int afterChange;
    std::vector<std::string> logAtShow;
  } rows[] = {
      {0, 16, 17, {}},  // the bar starts at 0: nothing changes
      {50, 42, 43, {"volume 50"}},
      {100, 69, 70, {"volume 100"}},
  };
  for (const auto& row : rows) {
    volumeAtStart = row.volume;
    MakeForm();
    Show();
    SCOPED_TRACE(row.volume);
    EXPECT_EQ(form->MPVolume1.Position(), row.volume);
    EXPECT_EQ(IndicatorWidth(), row.atShow);
    EXPECT_EQ(engine->log, row.logAtShow);

    // The pointer moving over the bar redraws the indicator only.
    ::SendMessageW(form->MPVolume1.Handle(), WM_MOUSEMOVE, 0, At(30, 30));
    // Moving the pointer alone widens the indicator to the after-change width and calls nothing on
    // the player.
    EXPECT_EQ(IndicatorWidth(), row.afterChange);
    EXPECT_EQ(engine->log, row.logAtShow);

    // A change there sets the player's volume.
    form->MPVolume1.SetPosition(row.volume == 0 ? 1 : 0);
    // Moving away and back forces a change even when the value is already there; the last logged
    // call sets the volume.
    form->MPVolume1.SetPosition(row.volume);
    EXPECT_EQ(IndicatorWidth(), row.afterChange);
    EXPECT_EQ(engine->log.back(), "volume " + std::to_string(row.volume));
    EXPECT_EQ(engine->volume, row.volume);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MediaPlayer, TheVolumeIndicatorEndsWhereTheVolumeSliderBegins) {
  Show();
  // The indicator's right edge follows the slider's left edge to within a pixel at every sampled
  // volume.
  for (const int volume : {0, 10, 25, 50, 75, 90, 100}) {
    form->MPVolume1.SetPosition(volume == 0 ? 1 : 0);
    form->MPVolume1.SetPosition(volume);
    const ui::Bounds indicator = form->MPVolume2.GetBounds();
    // The slider's picture leaves its first column clear.
    const int slider = form->MPVolume1.GetBounds().left + form->MPVolume1.SliderLeft() + 1;
    EXPECT_NEAR(indicator.left + indicator.width, slider, 1) << volume;
  }
}

// ---------------------------------------------------------------------------
// The player's reports

TEST_F(MediaPlayer, ReportsStopAReadyPlayerAndOtherwiseChangeNothing) {
  using Report = void (ui::MediaEvents::*)();
  // The rows stop the player from "ready" and not from "", "error", "normal" or "Ready", so the
  // match is case-sensitive; from ready, error, warning and media error set the state to error and
  // media change sets it to normal.
  const struct {
    const char* report;
    Report send;
    const wchar_t* stateBefore;
    const wchar_t* stateAfter;
    bool stops;
  } rows[] = {
      {"Error", &ui::MediaEvents::PlayerError, L"ready", L"error", true},
      {"Warning", &ui::MediaEvents::PlayerWarning, L"ready", L"error", true},
      {"MediaError", &ui::MediaEvents::MediaError, L"ready", L"error", true},
      {"MediaChange", &ui::MediaEvents::MediaChange, L"ready", L"normal", true},
      {"Error", &ui::MediaEvents::PlayerError, L"", L"", false},
      {"MediaChange", &ui::MediaEvents::MediaChange, L"", L"", false},
      {"Error", &ui::MediaEvents::PlayerError, L"error", L"error", false},
      {"MediaChange", &ui::MediaEvents::MediaChange, L"normal", L"normal", false},
      {"Warning", &ui::MediaEvents::PlayerWarning, L"Ready", L"Ready", false},
  };
  for (const auto& row : rows) {
    MakeForm();
    Play();
    form->PlayerState = row.stateBefore;
    engine->log.clear();
    const Controls before = State();
    // Report passes the event to the form through the events the engine holds.
    engine->Report([&](ui::MediaEvents& events) { (events.*row.send)(); });
    SCOPED_TRACE(std::string(row.report) + " while \"" +
                 std::string(row.stateBefore, row.stateBefore + wcslen(row.stateBefore)) + "\"");
    EXPECT_EQ(form->PlayerState, row.stateAfter);
    EXPECT_EQ(engine->log,
              row.stops ? std::vector<std::string>{"stop"} : std::vector<std::string>{});
    EXPECT_EQ(State(), before);  // a report is not the stop button
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(MediaPlayer, APositionReportMovesTheSeekBarToItsNearestSecondAndSeeksThere) {
  Play();
  engine->log.clear();
  engine->Report([](ui::MediaEvents& events) { events.PositionChange(0, 6.5); });
  // 6.5 rounds to the even 6; the bar moves there and the player is sought to it.
  EXPECT_EQ(form->MediaTB.Position(), 6);
  EXPECT_EQ(engine->log, std::vector<std::string>{"seek 6"});
  engine->Report([](ui::MediaEvents& events) { events.PositionChange(6, 6.2); });
  EXPECT_EQ(engine->log, std::vector<std::string>{"seek 6"});  // no change, no seek
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(MediaPlayer, TheBackgroundIsSeeThroughAtItsCornersAndThePatchMatchesItsBlue) {
  Show();
  const test::Capture window = test::RenderClient(form->Handle());
  EXPECT_EQ(window.At(0, 0), RGB(0, 0, 0));      // the transparent colour
  EXPECT_EQ(window.At(200, 283), RGB(0, 0, 0));  // beyond imgBK
  EXPECT_EQ(window.At(100, 0), RGB(0, 0, 0));    // imgBK starts one row down
  EXPECT_NE(window.At(100, 1), RGB(0, 0, 0));
  // Behind the player, the controls and the information panel.
  EXPECT_EQ(window.At(100, 80), RGB(22, 48, 98));
  EXPECT_EQ(window.At(116, 192), PlayerPictures::kControlBlue);
  EXPECT_EQ(window.At(100, 244), TfrmMediaPlayer::kPanelColour);

  const test::Capture patch = test::RenderClient(form->suiImagePanel1.Handle());
  // The corners and the middle of the 13 by 17 patch are the controls' blue.
  for (const POINT p : {POINT{0, 0}, POINT{12, 16}, POINT{6, 8}}) {
    EXPECT_EQ(patch.At(p.x, p.y), PlayerPictures::kControlBlue);
  }
  const test::Capture panel = test::RenderClient(form->panMP.Handle());
  EXPECT_EQ(panel.At(170, 40), TfrmMediaPlayer::kPanelColour);
}

// The bit-rate, sample-rate and channel labels are black text on the panel's
// colour, their whole boxes even while empty; the title label is transparent.
TEST_F(MediaPlayer, TheRateAndChannelLabelsAreOpaqueOnThePanelColourTheTitleIsTransparent) {
  TfrmMediaPlayer& f = *form;
  const COLORREF red = RGB(255, 0, 0);
  // A red picture beneath the labels: where it shows, a label lets it through.
  f.imgMusic.SetPicture(ui::Picture::FromBitmapFile(test::SolidBitmap(97, 100, red)));
  const ui::Bounds music = f.imgMusic.GetBounds();
  // Counts the pixels of box, clipped to within, for which which holds.
  auto count = [](const test::Capture& image, const ui::Bounds& box, const ui::Bounds& within,
                  const std::function<bool(COLORREF)>& which) {
    int found = 0;
    for (int y = std::max(box.top, within.top);
         y < std::min(box.top + box.height, within.top + within.height); ++y) {
      for (int x = std::max(box.left, within.left);
           x < std::min(box.left + box.width, within.left + within.width); ++x) {
        found += which(image.At(x, y));
      }
    }
    return found;
  };
  const struct {
    const char* name;
    ui::Label* label;
  } opaque[] = {{"lblWeiSu", &f.lblWeiSu},
                {"lblCaiYangLv", &f.lblCaiYangLv},
                {"lblShengDao", &f.lblShengDao}};
  // Empty, as creation leaves them: the panel's colour over all of the box.
  test::Capture panel = test::RenderClient(f.panMP.Handle());
  for (const auto& label : opaque) {
    SCOPED_TRACE(label.name);
    // The overlap must be non-empty, so that the zero count below means something.
    ASSERT_GT(count(panel, label.label->GetBounds(), music, [](COLORREF) { return true; }), 0);
    EXPECT_EQ(count(panel, label.label->GetBounds(), music,
                    [](COLORREF c) { return c != TfrmMediaPlayer::kPanelColour; }),
              0);
  }
  // A sample text makes every label draw its text.
  for (const auto& label : opaque) label.label->SetText(L"44100 Hz 128 kbps");
  panel = test::RenderClient(f.panMP.Handle());
  for (const auto& label : opaque) {
    SCOPED_TRACE(label.name);
    const ui::Bounds box = label.label->GetBounds();
    // Within its box each opaque label hides all the red and draws some black.
    EXPECT_EQ(count(panel, box, box, [&](COLORREF c) { return c == red; }), 0);
    EXPECT_GT(count(panel, box, box, [](COLORREF c) { return c == RGB(0, 0, 0); }), 0);
  }
  // The title's box beyond its text and the other labels: the picture beneath.
  EXPECT_EQ(panel.At(130, 8), red);
}

// The volume indicator lets the window's background through around its level.
TEST_F(MediaPlayer, TheVolumeIndicatorIsTransparent) {
  TfrmMediaPlayer& f = *form;
  const COLORREF green = RGB(0, 160, 0);
  Show();  // the window's own pictures are drawn for its first show
  // A green background set after the first show makes any background pixel that shows through the
  // indicator recognisable.
  f.imgBK.SetPicture(ui::Picture::FromBitmapFile(test::SolidBitmap(200, 281, green)));
  f.MPVolume1.SetPosition(100);  // the level fills the indicator's right part
  const test::Capture indicator = test::RenderClient(f.MPVolume2.Handle());
  int background = 0, level = 0, other = 0;
  // Green is background showing through, the controls' blue would be the indicator's own fill, and
  // anything else counts as the level.
  for (const COLORREF pixel : indicator.pixels) {
    if (pixel == green) {
      ++background;
    } else if (pixel == PlayerPictures::kControlBlue) {
      ++other;
    } else {
      ++level;
    }
  }
  EXPECT_GT(background, 0);
  EXPECT_GT(level, 0);
  EXPECT_EQ(other, 0) << "the indicator's own blue hides the background";
}

TEST_F(MediaPlayer, TheFirstAndLastTimesAreDrawnAndTheHiddenOneIsNot) {
  Show();
  const test::Capture window = test::RenderClient(form->Handle());
  auto inked = [&](const ui::Bounds& b) {
    int count = 0;
    for (int y = b.top; y < b.top + b.height; ++y) {
      for (int x = b.left; x < b.left + b.width; ++x) {
        // Any pixel that is not the controls' blue counts as ink.
        count += window.At(x, y) != PlayerPictures::kControlBlue;
      }
    }
    return count;
  };
  EXPECT_GT(inked(form->lblTime1.GetBounds()), 20);
  // lblTime2 draws nothing over the controls' blue.
  EXPECT_EQ(inked(form->lblTime2.GetBounds()), 0);
  EXPECT_GT(inked(form->lblTime3.GetBounds()), 20);
}

TEST_F(MediaPlayer, EachButtonShowsItsOwnPictureInEachOfItsFourStates) {
  // Pictures differ from state to state and from button to button.
  const PlayerPictures pictures = DrawPlayerPictures(96);
  std::vector<std::vector<COLORREF>> seen;
  // Reads a picture's pixels by selecting its bitmap into a memory DC.
  auto pixels = [](const ui::Picture& picture) {
    const ui::OwnedMemoryDc dc(::CreateCompatibleDC(nullptr));
    const ui::SelectedObject selected(dc.Get(), picture.Bitmap());
    std::vector<COLORREF> all;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) all.push_back(::GetPixel(dc.Get(), x, y));
    }
    return all;
  };
  for (const int first : {PlayerPictures::kPlay, PlayerPictures::kPause, PlayerPictures::kStop}) {
    for (int state = 0; state < 4; ++state) {
      // Each button's four state pictures sit one after another from its first index.
      const ui::Picture& picture = pictures.pictures[first + state];
      ASSERT_FALSE(picture.Empty());
      // Round: the corners are the transparent colour.
      EXPECT_EQ(picture.TransparentColour(), RGB(255, 0, 255));
      seen.push_back(pixels(picture));
    }
  }
  // Every pair of the twelve pictures must differ.
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The Windows Media Player, for real in this process

// What a player reports, recorded; a handler may be made to throw.
class RecordedReports final : public ui::MediaEvents {
 public:
  // Each report as text, in the order it arrived.
  std::vector<std::string> reports;
  // When set, each handler records its report and then throws.
  bool fail = false;

  void PositionChange(double oldPosition, double newPosition) override {
    Record("position " + Seconds(oldPosition) + " " + Seconds(newPosition));
  }
  void PlayerError() override { Record("error"); }
  void PlayerWarning() override { Record("warning"); }
  void MediaError() override { Record("media error"); }
  void MediaChange() override { Record("media change"); }

 private:
  // Hundredths of a second, rounded, so 1.5 prints as 150 and 7.25 as 725.
  static std::string Seconds(double value) { return std::to_string(std::lround(value * 100)); }
  void Record(std::string report) {
    reports.push_back(std::move(report));
    if (fail) throw ui::Error(L"Cannot stop");
  }
};

// A report as the player sends it: the arguments last first.
HRESULT Send(IDispatch& sink, DISPID report, std::vector<VARIANT> arguments = {}) {
  // IDispatch::Invoke takes its arguments in reverse order, so callers list them first to last and
  // they are reversed here.
  std::reverse(arguments.begin(), arguments.end());
  // No named arguments; the Invoke below asks for no result, exception info or argument-error
  // index.
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  return sink.Invoke(report, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                     nullptr, nullptr);
}

VARIANT Number(double value) {
  VARIANT number{};
  number.vt = VT_R8;
  number.dblVal = value;
  return number;
}

VARIANT Whole(long value) {
  VARIANT whole{};
  whole.vt = VT_I4;
  whole.lVal = value;
  return whole;
}

VARIANT NoObject() {
  VARIANT object{};
  object.vt = VT_DISPATCH;
  object.pdispVal = nullptr;
  return object;
}

class MediaPlayerReports : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  RecordedReports recorded;
  // The sink passes reports to recorded and reports its handlers' failures through the
  // application's boxes.
  ui::ComPtr<IDispatch> sink = ui::NewMediaPlayerEventSink(app, &recorded);
};

TEST_F(MediaPlayerReports, EachKnownReportReachesItsHandlerWithItsArguments) {
  // Whole-number positions are accepted like doubles, the current-item change arrives as a media
  // change, and a position change with only one argument is dropped.
  const struct {
    DISPID report;
    std::vector<VARIANT> arguments;
    std::vector<std::string> expected;
  } rows[] = {
      {DISPID_WMPCOREEVENT_POSITIONCHANGE, {Number(1.5), Number(7.25)}, {"position 150 725"}},
      {DISPID_WMPCOREEVENT_POSITIONCHANGE, {Whole(2), Whole(9)}, {"position 200 900"}},
      {DISPID_WMPCOREEVENT_ERROR, {}, {"error"}},
      {DISPID_WMPCOREEVENT_WARNING, {Whole(1), Whole(0), NoObject()}, {"warning"}},
      {DISPID_WMPCOREEVENT_MEDIAERROR, {NoObject()}, {"media error"}},
      {DISPID_WMPCOREEVENT_MEDIACHANGE, {NoObject()}, {"media change"}},
      {DISPID_WMPCOREEVENT_CURRENTITEMCHANGE, {NoObject()}, {"media change"}},
      // Reports the window has no handler for.
      {DISPID_WMPCOREEVENT_OPENSTATECHANGE, {Whole(13)}, {}},
      {DISPID_WMPCOREEVENT_PLAYSTATECHANGE, {Whole(3)}, {}},
      {DISPID_WMPCOREEVENT_POSITIONCHANGE, {Number(1)}, {}},  // malformed
  };
  for (const auto& row : rows) {
    recorded.reports.clear();
    // Invoke returns S_OK for every row, the ignored ones included.
    EXPECT_EQ(Send(*sink.Get(), row.report, row.arguments), S_OK) << row.report;
    EXPECT_EQ(recorded.reports, row.expected) << row.report;
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MediaPlayerReports, AHandlerThatThrowsIsReportedAndThePlayerHearsSuccess) {
  recorded.fail = true;
  // The handler's exception becomes one stop box with its text and a full stop, while Invoke still
  // returns S_OK.
  EXPECT_EQ(Send(*sink.Get(), DISPID_WMPCOREEVENT_ERROR), S_OK);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, L"Cannot stop.");
  EXPECT_EQ(boxes.shown[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

TEST_F(MediaPlayerReports, TheSinkIsTheEventInterfaceThePlayerAsksFor) {
  // The sink answers IUnknown, IDispatch and the player's event interface _WMPOCXEvents, and
  // refuses others such as IOleObject.
  for (const IID& iid : {IID_IUnknown, IID_IDispatch, __uuidof(_WMPOCXEvents)}) {
    ui::ComPtr<IUnknown> asked;
    EXPECT_EQ(sink->QueryInterface(iid, reinterpret_cast<void**>(asked.ReleaseAndGetAddressOf())),
              S_OK);
    EXPECT_NE(asked.Get(), nullptr);
  }
  ui::ComPtr<IUnknown> other;
  EXPECT_EQ(sink->QueryInterface(IID_IOleObject,
                                 reinterpret_cast<void**>(other.ReleaseAndGetAddressOf())),
            E_NOINTERFACE);
}

class RealMediaPlayer : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;

  // CreateForm gives a plain test form to host the control.
  void SetUp() override { app.CreateForm(form); }
};

TEST_F(RealMediaPlayer, FillsItsPlaceWithTheControlsOwnWindowAndTakesTheWindowsSettings) {
  // The real control, created in the form at 3,3, 195 by 145.
  const auto player = ui::CreateWindowsMediaPlayer(app, form->Handle(), {3, 3, 195, 145});
  EXPECT_TRUE(app.OleReady());  // started for the control
  const HWND window = player->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetParent(window), form->Handle());
  RECT at{};
  ::GetWindowRect(window, &at);
  ::MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&at), 2);
  EXPECT_EQ(at.left, 3);
  EXPECT_EQ(at.top, 3);
  EXPECT_EQ(at.right, 198);
  EXPECT_EQ(at.bottom, 148);
  // The control draws itself in a window of its own, filling ours.
  const HWND own = ::GetWindow(window, GW_CHILD);
  ASSERT_NE(own, nullptr);
  RECT inner{};
  ::GetWindowRect(own, &inner);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&inner), 2);
  EXPECT_EQ(inner.right - inner.left, 195);
  EXPECT_EQ(inner.bottom - inner.top, 145);

  // A new control reports volume 50, setting 100 reads back as 100, and with nothing loaded the
  // duration is 0.
  EXPECT_EQ(player->Volume(), 50);
  player->SetVolume(100);
  EXPECT_EQ(player->Volume(), 100);
  EXPECT_EQ(player->Duration(), 0);  // nothing loaded
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RealMediaPlayer, GoesWithItsWindowAndLeavesTheParentWhole) {
  auto player = ui::CreateWindowsMediaPlayer(app, form->Handle(), {0, 0, 50, 40});
  const HWND window = player->Window();
  // Releasing the player destroys its window and leaves the form with no children.
  player.reset();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(::IsWindow(form->Handle()));
  EXPECT_EQ(::GetWindow(form->Handle(), GW_CHILD), nullptr);
}

}  // namespace
