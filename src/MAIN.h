#pragma once

// The launcher window.

#include "Global.h"
#include "core/launcher_layout.h"
#include "ui/controls/image_button.h"
#include "ui/controls/image_panel.h"
#include "ui/controls/label.h"
#include "ui/controls/link_label.h"
#include "ui/form.h"
#include "win32/handles.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The texts the launcher window keeps after it was first shown.
struct LauncherTexts {
  struct Tool {
    std::wstring title;
    std::wstring content;
  };
  std::wstring RestTitle;
  std::wstring RestContent;
  Tool lyrant, soneva, kinvar, halvor;
  std::wstring StartErrorText;
  std::wstring ErrorPageUrl;
  std::wstring ErrorCaption;
};

class TForm1 final : public ui::Form {
 public:
  static constexpr int kClientWidth = marovex::kLauncherClientWidth;
  static constexpr int kClientHeight = marovex::kLauncherClientHeight;

  explicit TForm1(ui::Application& app);

  HFONT WindowFont() const { return fonts_.window.Get(); }

  // The skin folder: the exe's folder followed by "ui/marovex/".
  static std::wstring SkinFolder();

  ui::ImagePanel suiImagePanel1;
  ui::ImageButton btn_lyrant;
  ui::ImageButton btn_halvor;
  ui::ImageButton btn_kinvar;
  ui::ImageButton btn_soneva;
  ui::ImageButton icon_main;
  ui::ImageButton icon_halvor;
  ui::ImageButton icon_soneva;
  ui::ImageButton icon_kinvar;
  ui::ImageButton icon_lyrant;
  ui::Label lb_Header;
  ui::Label lb_Info;
  ui::LinkLabel lb_about;
  ui::LinkLabel lb_Help;
  ui::LinkLabel lb_checknew;
  ui::ImageButton suiImageButton2;
  ui::LinkLabel lb_www;

  const LauncherTexts& Texts() const { return texts_; }

  // How the window reads its texts: ReadLangText, replaceable for tests.
  using TextReader = std::function<std::wstring(std::wstring_view file, std::string_view section,
                                                std::string_view key)>;
  TextReader readLangText = ReadLangText;

  // Builds the window and task-bar title from the language files.
  void RefreshJieMian();

  // The hover presentation.
  void btn_lyrantMouseEnter();
  void btn_sonevaMouseEnter();
  void btn_kinvarMouseEnter();
  void btn_halvorMouseEnter();
  void btn_lyrantMouseExit();
  void btn_sonevaMouseExit();
  void btn_kinvarMouseExit();
  void btn_halvorMouseExit();

  // Tool launching (MAIN_launch.cpp).
  void btn_lyrantClick();
  void btn_sonevaClick();
  void btn_kinvarClick();
  void btn_halvorClick();

  // Starts the program of `commandLine` as Windows finds it (the launcher's
  // folder first, then the current folder, the system folders and the PATH),
  // minimises the application, waits for the program to end and restores the
  // application. Returns false at once, the window untouched, when the program
  // cannot be started. The program's exit code is not read.
  bool StartupSoftware(const std::wstring& commandLine);

 private:
  // The started tool's process and main thread, open while the launcher waits.
  struct ChildProcessHandles {
    ui::OwnedHandle process;
    ui::OwnedHandle thread;
  };
  // A tool button's click: `commandPattern` given the number 0 is the command line.
  void StartTool(const wchar_t* commandPattern);

  ChildProcessHandles ChildProcess;
  bool toolRunning_ = false;  // from a tool button's click until the launcher is back

 protected:
  void FormShow() override;
  // Moving the focus by keyboard onto a tool button shows that tool as
  // pointing at it does; onto any other control, the rest state.
  void KeyboardFocusComing(HWND control) override;
  // Lays the window out again at its new scale: places, fonts, pictures.
  void DpiChanged(const RECT& suggested) override;
  // The header and description take the system's new colours; the rest asks
  // for them when it paints.
  void ColoursChanged() override;

 private:
  struct Fonts {
    ui::OwnedFont window;
    ui::OwnedFont header;
    ui::OwnedFont link;
  };
  static Fonts MakeFonts(int dpi);
  void CreateControls();
  void LayOut();  // every control at the window's DPI
  std::vector<ArrowMove> ArrowMovesOf();
  void BindToolClicks();  // MAIN_launch.cpp
  void ReadLinks();
  void ReadLauncherTexts();
  void ShowRestState();
  void ShowToolState(const LauncherTexts::Tool& tool, ui::ImageButton& icon);
  void LoadPictures();

  Fonts fonts_;
  LauncherTexts texts_;
};

extern TForm1* Form1;
