#pragma once

// The media-player window: created hidden at start-up; the launcher never shows
// it. A borderless, skinned player whose pure black pixels are see-through,
// designed at 96 dots per inch and scaled to its monitor's DPI, again whenever
// that changes.

#include "Global.h"
#include "ui/controls/image.h"
#include "ui/controls/image_button.h"
#include "ui/controls/image_panel.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/controls/track_bar.h"
#include "ui/embedding/media_engine.h"
#include "ui/form.h"
#include "win32/handles.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The window's pictures, drawn for a resolution (MyMediaPlayer_skin.cpp).
struct PlayerPictures {
  // The background's blue behind the time, the bars and the buttons.
  static constexpr COLORREF kControlBlue = RGB(200, 224, 248);

  // Each button's four follow one another: normal, pointer over, pressed, disabled.
  enum Name {
    kBackground,
    kPlay,
    kPause = kPlay + 4,
    kStop = kPause + 4,
    kPatch = kStop + 4,
    kVolumeLevel,
    kSeekBar,
    kSeekSlider,
    kVolumeBar,
    kVolumeSlider,
    kCount
  };
  ui::Picture pictures[kCount];

  ui::Picture& operator[](int name) { return pictures[name]; }
};
PlayerPictures DrawPlayerPictures(int dpi);

class TfrmMediaPlayer final : public ui::Form {
 public:
  static constexpr int kClientWidth = 201;
  static constexpr int kClientHeight = 284;
  static constexpr COLORREF kPanelColour = RGB(218, 243, 255);
  static constexpr UINT kTimer1Interval = 1000;

  // Makes the player inside the window, at the player's place; throws
  // ui::Error when there is none to be had. The window makes its player when it
  // is first shown: a player costs start-up time and memory, and the launcher
  // never shows this window.
  using PlayerFactory =
      std::function<std::unique_ptr<ui::MediaEngine>(ui::Application&, HWND, const ui::Bounds&)>;

  explicit TfrmMediaPlayer(ui::Application& app,
                           PlayerFactory createPlayer = ui::CreateWindowsMediaPlayer);
  ~TfrmMediaPlayer() override;

  // A design length (at 96 dots per inch) at the window's DPI.
  int Scaled(int length) const { return ::MulDiv(length, Dpi(), 96); }
  HFONT WindowFont() const { return font_.Get(); }

  // The controls, in the layout's order (later ones lie above earlier ones;
  // images and labels are drawn by their parents beneath everything else).
  ui::Image imgBK;
  ui::Label lblTime1;
  ui::Label lblTime2;  // hidden
  ui::Label lblTime3;
  std::unique_ptr<ui::MediaEngine> WMP;  // empty until shown, or when it could not be made
  ui::Panel panMP;
  ui::Image imgMusic;
  ui::Image imgCD;
  ui::Label lblWeiSu;
  ui::Label lblCaiYangLv;
  ui::Label lblShengDao;
  ui::Label lblMusicName;
  ui::TrackBar MPVolume1;
  ui::ImagePanel MPVolume2;
  ui::TrackBar MediaTB;
  ui::ImageButton cmdPause;
  ui::ImageButton cmdStop;
  ui::ImagePanel suiImagePanel1;
  ui::ImageButton cmdPlay;

  bool Timer1Enabled() const { return timer1Enabled_; }
  void SetTimer1Enabled(bool enabled);

  // The address or file of the medium to load on the next play.
  std::wstring PendingUrl;
  // What the player is doing, for the player's reports: they act only while
  // it is "ready", and leave it "error" or "normal".
  std::wstring PlayerState;
  // While set, moving the seek bar does not seek.
  bool SuppressSeek = false;

  // How the window reads its texts: ReadLangText, replaceable for tests.
  using TextReader = std::function<std::wstring(std::wstring_view file, std::string_view section,
                                                std::string_view key)>;
  TextReader readLangText = ReadLangText;

  // The handlers. Each player call that fails throws ui::Error.
  void PlayMedia();   // cmdPlay's click
  void PauseMedia();  // cmdPause's click
  void StopMedia();   // cmdStop's click
  void Timer1Timer();
  void MediaTBChange();
  void MediaTBMouseDown();
  void MediaTBMouseUp();
  void MPVolume1Change();
  void MPVolume1MouseMove();
  void WMPPositionChange(double oldPosition, double newPosition);
  void WMPError();
  void WMPWarning();
  void WMPMediaError();
  void WMPMediaChange();

 protected:
  void FormShow() override;
  // Places, fonts and pictures again at the new DPI.
  void DpiChanged(const RECT& suggested) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The player's reports, handed to the handlers.
  class Reports final : public ui::MediaEvents {
   public:
    explicit Reports(TfrmMediaPlayer& form) : form_(form) {}
    void PositionChange(double oldPosition, double newPosition) override {
      form_.WMPPositionChange(oldPosition, newPosition);
    }
    void PlayerError() override { form_.WMPError(); }
    void PlayerWarning() override { form_.WMPWarning(); }
    void MediaError() override { form_.WMPMediaError(); }
    void MediaChange() override { form_.WMPMediaChange(); }

   private:
    TfrmMediaPlayer& form_;
  };

  void FormCreate();
  void CreateControls();
  void LayOut();  // every control at the window's DPI
  static ui::OwnedFont MakeFont(int dpi);
  // The window's pictures, drawn and handed to its controls.
  void ShowPictures();
  void CreatePlayer();
  ui::Bounds Placed(int place) const;
  void Paint(HDC dc) const;
  ui::MediaEngine& Player() const;
  void SetVolumeIndicator(int width);
  void FollowDuration();
  void StopOnReport(const wchar_t* state);

  PlayerFactory createPlayer_;
  ui::OwnedFont font_;
  int volumeIndicator_ = 0;  // the level's width at 96 dpi; 0: as laid out
  Reports reports_{*this};
  bool timer1Enabled_ = false;
  bool timer1Running_ = false;  // a tick is being handled (and maybe reported)
};

extern TfrmMediaPlayer* frmMediaPlayer;
