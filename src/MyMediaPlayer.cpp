#include "MyMediaPlayer.h"

#include "ui/application.h"
#include "ui/error.h"
#include "ui/paint.h"
#include "win32/display_dpi.h"
#include "win32/program_icon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

TfrmMediaPlayer* frmMediaPlayer = nullptr;

namespace {

// The layout at 96 dots per inch: left, top, width, height; the controls of
// panMP relative to it, the rest relative to the client area.
enum Place {
  kImgBK,
  kLblTime1,
  kLblTime2,
  kLblTime3,
  kWMP,
  kPanMP,
  kImgMusic,
  kImgCD,
  kLblWeiSu,
  kLblCaiYangLv,
  kLblShengDao,
  kLblMusicName,
  kMPVolume1,
  kMPVolume2,
  kMediaTB,
  kCmdPause,
  kCmdStop,
  kSuiImagePanel1,
  kCmdPlay,
  kPlaces
};
constexpr ui::Bounds kLayout[kPlaces] = {
    {0, 1, 200, 281},    // imgBK
    {15, 152, 28, 13},   // lblTime1
    {84, 152, 28, 13},   // lblTime2
    {158, 152, 28, 13},  // lblTime3
    {3, 3, 195, 145},    // WMP
    {8, 221, 180, 48},   // panMP
    {45, 0, 97, 100},    // imgMusic
    {25, 3, 117, 93},    // imgCD
    {1, 34, 90, 13},     // lblWeiSu
    {4, 15, 157, 13},    // lblCaiYangLv
    {41, 22, 80, 13},    // lblShengDao
    {4, 0, 173, 49},     // lblMusicName
    {121, 182, 64, 21},  // MPVolume1
    {105, 177, 18, 18},  // MPVolume2
    {12, 163, 176, 21},  // MediaTB
    {17, 181, 24, 24},   // cmdPause
    {50, 183, 20, 20},   // cmdStop
    {110, 184, 13, 17},  // suiImagePanel1
    {17, 180, 24, 24},   // cmdPlay
};

constexpr UINT_PTR kTimer1 = 1;
constexpr COLORREF kTimeColour = RGB(22, 48, 98);

// Seconds to the nearest whole one, halves to the even one.
int Nearest(double seconds) {
  return static_cast<int>(std::lrint(std::clamp(seconds, -1e9, 1e9)));
}

}  // namespace

TfrmMediaPlayer::TfrmMediaPlayer(ui::Application& app, PlayerFactory createPlayer)
    : ui::Form(app),
      panMP(app),
      MPVolume1(app),
      MPVolume2(app),
      MediaTB(app),
      cmdPause(app),
      cmdStop(app),
      suiImagePanel1(app),
      cmdPlay(app),
      createPlayer_(std::move(createPlayer)) {
  // No border or caption; placed by the system when shown. Shown, it would have
  // a task-bar entry of its own: the program's icon. Made at the system's DPI;
  // on a monitor of another scale it is sized again for that one.
  const int expectedDpi = static_cast<int>(ui::SystemDpi());
  const ui::ProgramIcons icons = ui::LoadProgramIcons(app.Instance());
  CreateHandle({.name = L"TfrmMediaPlayer",
                .background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)),
                .icon = icons.large,
                .smallIcon = icons.small},
               {.style = WS_POPUP | WS_CLIPCHILDREN,
                .exStyle = WS_EX_LAYERED,
                .width = ::MulDiv(kClientWidth, expectedDpi, 96),
                .height = ::MulDiv(kClientHeight, expectedDpi, 96)});
  if (Dpi() != expectedDpi) {
    ::SetWindowPos(Handle(), nullptr, 0, 0, Scaled(kClientWidth), Scaled(kClientHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SetLayeredWindowAttributes(Handle(), RGB(0, 0, 0), 0, LWA_COLORKEY);
  font_ = MakeFont(Dpi());
  CreateControls();
  FormCreate();
}

ui::OwnedFont TfrmMediaPlayer::MakeFont(int dpi) {
  LOGFONTW font{};
  font.lfHeight = -::MulDiv(8, dpi, 72);  // Tahoma 8 point
  font.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(font.lfFaceName, L"Tahoma");
  return ui::OwnedFont(::CreateFontIndirectW(&font));
}

void TfrmMediaPlayer::DpiChanged(const RECT& suggested) {
  // The new font is in place before the old one goes.
  const ui::OwnedFont old = std::exchange(font_, MakeFont(Dpi()));
  // Borderless: the window is its client area.
  ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, Scaled(kClientWidth),
                 Scaled(kClientHeight), SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
  // Pictures not drawn yet are drawn at the first show, at the DPI of then.
  if (ShowHandlerRan()) {
    ShowPictures();
    const ui::Bounds play = cmdPlay.GetBounds();
    ::SetWindowPos(cmdPause.Handle(), nullptr, play.left, play.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmMediaPlayer::LayOut() {
  imgBK.Place(Placed(kImgBK));
  panMP.SetBounds(Placed(kPanMP));
  imgMusic.Place(Placed(kImgMusic));
  imgCD.Place(Placed(kImgCD));
  const std::pair<ui::Label*, Place> labels[] = {
      {&lblTime1, kLblTime1},        {&lblTime2, kLblTime2},         {&lblTime3, kLblTime3},
      {&lblWeiSu, kLblWeiSu},        {&lblCaiYangLv, kLblCaiYangLv}, {&lblShengDao, kLblShengDao},
      {&lblMusicName, kLblMusicName}};
  for (const auto& [label, at] : labels) label->Place(Placed(at), font_.Get(), Dpi());
  MPVolume1.SetBounds(Placed(kMPVolume1));
  MPVolume2.SetBounds(Placed(kMPVolume2));
  if (volumeIndicator_) SetVolumeIndicator(volumeIndicator_);
  MediaTB.SetBounds(Placed(kMediaTB));
  suiImagePanel1.SetBounds(Placed(kSuiImagePanel1));
  cmdPause.SetBounds(Placed(kCmdPause));
  cmdStop.SetBounds(Placed(kCmdStop));
  cmdPlay.SetBounds(Placed(kCmdPlay));
  if (WMP && WMP->Window()) {
    const ui::Bounds player = Placed(kWMP);
    ::SetWindowPos(WMP->Window(), nullptr, player.left, player.top, player.width, player.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

TfrmMediaPlayer::~TfrmMediaPlayer() {
  WMP.reset();  // before the reports it sends go
}

ui::Bounds TfrmMediaPlayer::Placed(int place) const {
  // The edges are scaled, so that neighbours stay neighbours.
  const ui::Bounds& design = kLayout[place];
  const int left = Scaled(design.left);
  const int top = Scaled(design.top);
  return {left, top, Scaled(design.left + design.width) - left,
          Scaled(design.top + design.height) - top};
}

void TfrmMediaPlayer::CreateControls() {
  const HWND form = Handle();

  // The windows from the topmost down, each beneath those made before it: the
  // buttons and the patch, the bars, the information panel. A button's hint
  // is not shown: it names the button for screen readers. Until something is
  // loaded, pause is hidden and play and stop are disabled.
  static constexpr struct {
    ui::ImageButton TfrmMediaPlayer::*button;
    Place at;
    const wchar_t* hint;
    bool visible;
    bool enabled;
  } kButtons[] = {
      {&TfrmMediaPlayer::cmdPlay, kCmdPlay, L"Play", true, false},
      {&TfrmMediaPlayer::cmdStop, kCmdStop, L"Stop", true, false},
      {&TfrmMediaPlayer::cmdPause, kCmdPause, L"Play", false, true},
  };
  for (const auto& row : kButtons) {
    (this->*row.button)
        .Create(form, Placed(row.at),
                {.transparent = true,
                 .sizeToPicture = true,
                 .keyboardClick = true,
                 .visible = row.visible,
                 .enabled = row.enabled,
                 .name = row.hint});
    if (row.at == kCmdPlay) {
      suiImagePanel1.Create(form, Placed(kSuiImagePanel1), PlayerPictures::kControlBlue);
    }
  }
  MediaTB.Create(form, Placed(kMediaTB),
                 {.max = 20, .pageSize = 5, .lineSize = 10, .transparent = true});
  // Transparent: the window's background shows around the level (the
  // picture's blue, its transparent colour).
  MPVolume2.CreateTransparent(form, Placed(kMPVolume2));
  MPVolume1.Create(form, Placed(kMPVolume1),
                   {.max = 100, .pageSize = 5, .lineSize = 1, .transparent = true});
  panMP.Create(form, Placed(kPanMP), kPanelColour);

  // What the form and panMP draw beneath their child windows.
  imgBK.Attach(form, Placed(kImgBK), true);
  panMP.AddImage(imgMusic, Placed(kImgMusic), true);
  panMP.AddImage(imgCD, Placed(kImgCD), true);
  imgCD.SetVisible(false);

  // The labels, drawn by the form or by panMP; until the program gives them
  // texts, they show their names.
  static constexpr struct {
    ui::Label TfrmMediaPlayer::*label;
    Place at;
    const wchar_t* text;
    COLORREF colour;
    bool wordWrap;
    bool opaque;  // on the information panel's colour; otherwise transparent
  } kLabels[] = {
      {&TfrmMediaPlayer::lblTime1, kLblTime1, L"00:00", kTimeColour, false, false},
      {&TfrmMediaPlayer::lblTime2, kLblTime2, L"00:00", kTimeColour, false, false},
      {&TfrmMediaPlayer::lblTime3, kLblTime3, L"00:00", kTimeColour, false, false},
      {&TfrmMediaPlayer::lblWeiSu, kLblWeiSu, L"lblWeiSu", RGB(0, 0, 0), false, true},
      {&TfrmMediaPlayer::lblCaiYangLv, kLblCaiYangLv, L"lblCaiYangLv", RGB(0, 0, 0), false, true},
      {&TfrmMediaPlayer::lblShengDao, kLblShengDao, L"lblShengDao", RGB(0, 0, 0), false, true},
      {&TfrmMediaPlayer::lblMusicName, kLblMusicName, L"lblMusicName", kTimeColour, true, false},
  };
  for (const auto& row : kLabels) {
    ui::Label& label = this->*row.label;
    const ui::Label::Style style{
        .font = font_.Get(),
        .colour = row.colour,
        .wordWrap = row.wordWrap,
        .background = row.opaque ? std::optional<COLORREF>(kPanelColour) : std::nullopt};
    if (row.at < kPanMP) {
      label.Attach(form, Placed(row.at), style);
    } else {
      panMP.AddLabel(label, Placed(row.at), style);
    }
    label.SetText(row.text);
  }

  SetTabOrder({MPVolume1.Handle(), MediaTB.Handle(), cmdPause.Handle(), cmdStop.Handle(),
               cmdPlay.Handle()});

  const std::pair<std::function<void()>*, void (TfrmMediaPlayer::*)()> handlers[] = {
      {&cmdPlay.onClick, &TfrmMediaPlayer::PlayMedia},
      {&cmdPause.onClick, &TfrmMediaPlayer::PauseMedia},
      {&cmdStop.onClick, &TfrmMediaPlayer::StopMedia},
      {&MediaTB.onChange, &TfrmMediaPlayer::MediaTBChange},
      {&MediaTB.onMouseDown, &TfrmMediaPlayer::MediaTBMouseDown},
      {&MediaTB.onMouseUp, &TfrmMediaPlayer::MediaTBMouseUp},
      {&MPVolume1.onChange, &TfrmMediaPlayer::MPVolume1Change},
      {&MPVolume1.onMouseMove, &TfrmMediaPlayer::MPVolume1MouseMove},
  };
  for (const auto& [event, handler] : handlers) *event = std::bind_front(handler, this);
}

void TfrmMediaPlayer::ShowPictures() {
  using Names = PlayerPictures;
  PlayerPictures pictures = DrawPlayerPictures(Dpi());
  imgBK.SetPicture(std::move(pictures[Names::kBackground]));
  MPVolume1.SetPictures(std::move(pictures[Names::kVolumeBar]),
                        std::move(pictures[Names::kVolumeSlider]));
  MPVolume2.SetPicture(std::move(pictures[Names::kVolumeLevel]));
  MediaTB.SetPictures(std::move(pictures[Names::kSeekBar]),
                      std::move(pictures[Names::kSeekSlider]));
  suiImagePanel1.SetPicture(std::move(pictures[Names::kPatch]));
  const std::pair<ui::ImageButton*, int> buttons[] = {
      {&cmdPause, Names::kPause}, {&cmdStop, Names::kStop}, {&cmdPlay, Names::kPlay}};
  for (const auto& [button, first] : buttons) {
    for (int state = 0; state < 4; ++state) {
      button->SetPicture(static_cast<ui::ImageButton::State>(state),
                         std::move(pictures[first + state]));
    }
  }
}

void TfrmMediaPlayer::FormCreate() {
  for (ui::Label* label : {&lblWeiSu, &lblCaiYangLv, &lblShengDao}) label->SetText(L"");
}

void TfrmMediaPlayer::CreatePlayer() {
  const PlayerFactory createPlayer = std::exchange(createPlayer_, nullptr);
  if (!createPlayer) return;
  try {
    WMP = createPlayer(App(), Handle(), Placed(kWMP));
  } catch (...) {
    // The window goes on without a player: each player call says so.
  }
  if (!WMP) return;
  WMP->SetEvents(&reports_);
  // The player lies beneath every other control.
  ::SetWindowPos(WMP->Window(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TfrmMediaPlayer::FormShow() {
  // Drawn for the first show, not at creation: the launcher never shows this
  // window, and its start need not spend the time or the memory on them.
  ShowPictures();
  CreatePlayer();
  try {
    const ui::Bounds play = cmdPlay.GetBounds();
    ::SetWindowPos(cmdPause.Handle(), nullptr, play.left, play.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MPVolume1.SetPosition(Player().Volume());
    const int volume = MPVolume1.Position();
    SetVolumeIndicator(volume / 30 + volume / 2 + 16);
    lblMusicName.SetText(readLangText(L"lang/mediaplayer.txt", "main", "lblMusicName"));
  } catch (...) {
    // Silently: the window shows as far as it got.
  }
}

ui::MediaEngine& TfrmMediaPlayer::Player() const {
  if (!WMP) throw ui::Error(L"The media player is not available");
  return *WMP;
}

void TfrmMediaPlayer::SetTimer1Enabled(bool enabled) {
  if (enabled == timer1Enabled_) return;
  if (enabled && !::SetTimer(Handle(), kTimer1, kTimer1Interval, nullptr)) {
    throw ui::Error(L"Not enough timers available");
  }
  if (!enabled) ::KillTimer(Handle(), kTimer1);
  timer1Enabled_ = enabled;
}

void TfrmMediaPlayer::SetVolumeIndicator(int width) {
  volumeIndicator_ = width;
  MPVolume2.SetSize(Scaled(width), MPVolume2.GetBounds().height);
}

void TfrmMediaPlayer::PlayMedia() {
  if (!PendingUrl.empty()) {
    Player().SetUrl(PendingUrl);  // it plays by itself
    PendingUrl.clear();
  } else {
    Player().Play();
  }
  cmdPlay.SetEnabled(false);
  cmdPlay.SetVisible(false);
  cmdStop.SetEnabled(true);
  cmdPause.SetVisible(true);
  SetTimer1Enabled(true);
}

void TfrmMediaPlayer::PauseMedia() {
  Player().Pause();
  cmdPlay.SetEnabled(true);
  cmdPlay.SetVisible(true);
  cmdStop.SetEnabled(true);
  cmdPause.SetVisible(false);
  panMP.SetVisible(false);
  SetTimer1Enabled(false);
}

void TfrmMediaPlayer::StopMedia() {
  Player().Stop();
  cmdPlay.SetEnabled(true);
  cmdPlay.SetVisible(true);
  cmdStop.SetEnabled(false);
  cmdPause.SetVisible(false);
  panMP.SetVisible(true);
  SetTimer1Enabled(false);
  MediaTB.SetPosition(0);
}

// The seek bar's range follows the medium's length once the player knows it,
// so that media longer than the first 20 seconds can be followed and sought.
void TfrmMediaPlayer::FollowDuration() {
  const double length = Player().Duration();
  if (length > 0) MediaTB.SetRange(0, static_cast<int>(std::ceil(std::min(length, 1e9))));
}

void TfrmMediaPlayer::Timer1Timer() {
  SuppressSeek = true;
  FollowDuration();
  MediaTB.SetPosition(Nearest(Player().CurrentPosition()));
  SuppressSeek = false;
}

void TfrmMediaPlayer::MediaTBChange() {
  if (SuppressSeek) return;
  Player().SetCurrentPosition(MediaTB.Position());
}

void TfrmMediaPlayer::MediaTBMouseDown() {
  SuppressSeek = true;
  SetTimer1Enabled(false);
}

void TfrmMediaPlayer::MediaTBMouseUp() {
  SuppressSeek = false;
  SetTimer1Enabled(true);
  Player().SetCurrentPosition(MediaTB.Position());
}

void TfrmMediaPlayer::MPVolume1Change() {
  const int volume = MPVolume1.Position();
  SetVolumeIndicator(volume / 30 + volume / 2 + 17);
  Player().SetVolume(volume);
}

void TfrmMediaPlayer::MPVolume1MouseMove() {
  const int volume = MPVolume1.Position();
  SetVolumeIndicator(volume / 30 + volume / 2 + 17);
}

void TfrmMediaPlayer::WMPPositionChange(double, double newPosition) {
  FollowDuration();
  MediaTB.SetPosition(Nearest(newPosition));
}

void TfrmMediaPlayer::StopOnReport(const wchar_t* state) {
  if (wcscmp(PlayerState.c_str(), L"ready") != 0) return;
  Player().Stop();
  PlayerState = state;
}

void TfrmMediaPlayer::WMPError() {
  StopOnReport(L"error");
}
void TfrmMediaPlayer::WMPWarning() {
  StopOnReport(L"error");
}
void TfrmMediaPlayer::WMPMediaError() {
  StopOnReport(L"error");
}
void TfrmMediaPlayer::WMPMediaChange() {
  StopOnReport(L"normal");
}

void TfrmMediaPlayer::Paint(HDC dc) const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  imgBK.Draw(dc);
  lblTime1.Draw(dc);  // lblTime2 is hidden
  lblTime3.Draw(dc);
}

LRESULT TfrmMediaPlayer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTimer1) break;
      // One tick at a time: a tick's error report does not let more ticks in.
      if (!timer1Running_) {
        timer1Running_ = true;
        try {
          Timer1Timer();
        } catch (...) {
          App().HandleException();
        }
        timer1Running_ = false;
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      ui::BufferedPaint(Handle(), App().OffScreen()).Draw([this](HDC dc, const RECT&) {
        Paint(dc);
      });
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_DESTROY:
      WMP.reset();  // the player goes while its window is still there
      break;
    default:
      break;
  }
  return ui::Form::HandleMessage(message, wParam, lParam);
}
