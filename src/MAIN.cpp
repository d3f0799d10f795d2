#include "MAIN.h"

#include "Global.h"
#include "core/display_scale.h"
#include "core/launcher_layout.h"
#include "ui/application.h"
#include "ui/bench_marks.h"
#include "ui/error.h"
#include "ui/launcher_fonts.h"
#include "ui/paint.h"
#include "win32/display_dpi.h"
#include "win32/module_path.h"
#include "win32/program_icon.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

TForm1* Form1 = nullptr;

namespace {

using State = ui::ImageButton::State;
using PanelField = ui::ImagePanel TForm1::*;
using ButtonField = ui::ImageButton TForm1::*;
using LabelField = ui::Label TForm1::*;
using LinkField = ui::LinkLabel TForm1::*;

using marovex::ControlKind;
using Field = std::variant<PanelField, ButtonField, LabelField, LinkField>;

// The window's controls by the names of the layout table, which gives their
// places, kinds, tab order and stacking (marovex::kLauncherControls).
struct NamedField {
  std::string_view name;
  Field field;
};
const NamedField kFields[] = {
    {"suiImagePanel1", &TForm1::suiImagePanel1},
    {"btn_lyrant", &TForm1::btn_lyrant},
    {"btn_halvor", &TForm1::btn_halvor},
    {"btn_kinvar", &TForm1::btn_kinvar},
    {"btn_soneva", &TForm1::btn_soneva},
    {"icon_main", &TForm1::icon_main},
    {"icon_halvor", &TForm1::icon_halvor},
    {"icon_soneva", &TForm1::icon_soneva},
    {"icon_kinvar", &TForm1::icon_kinvar},
    {"icon_lyrant", &TForm1::icon_lyrant},
    {"lb_Header", &TForm1::lb_Header},
    {"lb_Info", &TForm1::lb_Info},
    {"lb_about", &TForm1::lb_about},
    {"lb_Help", &TForm1::lb_Help},
    {"lb_checknew", &TForm1::lb_checknew},
    {"suiImageButton2", &TForm1::suiImageButton2},
    {"lb_www", &TForm1::lb_www},
};
static_assert(std::size(kFields) == marovex::kLauncherControls.size());

// Each tool's button, texts and icon: what pointing at the button, or moving
// the keyboard focus onto it, shows.
struct ToolRow {
  ButtonField button;
  LauncherTexts::Tool LauncherTexts::*texts;
  ButtonField icon;
};

const ToolRow kTools[] = {
    {&TForm1::btn_lyrant, &LauncherTexts::lyrant, &TForm1::icon_lyrant},
    {&TForm1::btn_soneva, &LauncherTexts::soneva, &TForm1::icon_soneva},
    {&TForm1::btn_kinvar, &LauncherTexts::kinvar, &TForm1::icon_kinvar},
    {&TForm1::btn_halvor, &LauncherTexts::halvor, &TForm1::icon_halvor},
};

Field FieldNamed(std::string_view name) {
  for (const NamedField& each : kFields) {
    if (each.name == name) return each.field;
  }
  throw ui::Error(L"The launcher window has no control of a name in its layout table");
}

// A box of the layout table in the window at `dpi`.
ui::Bounds BoundsOf(const marovex::Box& box, int dpi) {
  const marovex::Box scaled = marovex::ScaleBox(box, dpi);
  return {scaled.left, scaled.top, scaled.width, scaled.height};
}

State StateOf(marovex::PictureState state) {
  switch (state) {
    case marovex::PictureState::kOver:
      return State::kOver;
    case marovex::PictureState::kPressed:
      return State::kPressed;
    case marovex::PictureState::kNormal:
      break;
  }
  return State::kNormal;
}

// Each normal picture's built-in stand-in is the resource named like the file,
// without ".bmp"; resource names are matched without regard to case.
std::wstring ResourceNameOf(std::string_view file) {
  return std::wstring(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.find('.')));
}

std::wstring Wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

constexpr std::wstring_view kMainTexts = L"lang/MAIN-marovex.txt";
constexpr std::wstring_view kVersionText = L"lang/version.txt";

// A fixed dialog frame with only the system close button; not resizable.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace

TForm1::TForm1(ui::Application& app)
    : ui::Form(app),
      suiImagePanel1(app),
      btn_lyrant(app),
      btn_halvor(app),
      btn_kinvar(app),
      btn_soneva(app),
      icon_main(app),
      icon_halvor(app),
      icon_soneva(app),
      icon_kinvar(app),
      icon_lyrant(app),
      lb_about(app, app.ShellOpen()),
      lb_Help(app, app.ShellOpen()),
      lb_checknew(app, app.ShellOpen()),
      suiImageButton2(app),
      lb_www(app, app.ShellOpen()) {
  const ui::ProgramIcons icons = ui::LoadProgramIcons(app.Instance());
  const ui::WindowClass windowClass{
      .name = L"TForm1",
      .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
      .icon = icons.large,
      .smallIcon = icons.small,
  };
  // Made where it will show, at the system's DPI; a window that then finds
  // itself on a monitor of another scale is placed again for that one.
  const int expectedDpi = static_cast<int>(ui::SystemDpi());
  const SIZE outer = ui::OuterSizeForClient(marovex::ScaleLength(kClientWidth, expectedDpi),
                                            marovex::ScaleLength(kClientHeight, expectedDpi),
                                            kStyle, kExStyle, expectedDpi);
  const POINT topLeft = ui::ScreenCentre(outer);
  CreateHandle(windowClass, {.style = kStyle,
                             .exStyle = kExStyle,
                             .left = topLeft.x,
                             .top = topLeft.y,
                             .width = outer.cx,
                             .height = outer.cy,
                             .text = app.Title().c_str()});
  if (Dpi() != expectedDpi) {
    const SIZE placed =
        ui::OuterSizeForClient(marovex::ScaleLength(kClientWidth, Dpi()),
                               marovex::ScaleLength(kClientHeight, Dpi()), kStyle, kExStyle, Dpi());
    PlaceWithClientSize(ui::ScreenCentre(placed), marovex::ScaleLength(kClientWidth, Dpi()),
                        marovex::ScaleLength(kClientHeight, Dpi()));
  }
  ui::BenchMark("form created");
  fonts_ = MakeFonts(Dpi());
  CreateControls();
}

TForm1::Fonts TForm1::MakeFonts(int dpi) {
  return {ui::CreateLayoutFont(marovex::kWindowFont, dpi),
          ui::CreateLayoutFont(marovex::kHeaderFont, dpi),
          ui::CreateLayoutFont(marovex::kLinkFont, dpi)};
}

void TForm1::DpiChanged(const RECT& suggested) {
  // The new fonts are in place before the old ones go.
  Fonts old = std::exchange(fonts_, MakeFonts(Dpi()));
  PlaceWithClientSize({suggested.left, suggested.top}, marovex::ScaleLength(kClientWidth, Dpi()),
                      marovex::ScaleLength(kClientHeight, Dpi()));
  LayOut();
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::ColoursChanged() {
  const ui::SystemColours& colours = App().Colours();
  for (ui::Label* label : {&lb_Header, &lb_Info}) {
    label->SetColours(colours.Colour(COLOR_WINDOWTEXT), colours.Colour(COLOR_WINDOW));
  }
}

void TForm1::LayOut() {
  const int dpi = Dpi();
  for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
    const ui::Bounds bounds = BoundsOf(row.box, dpi);
    std::visit(
        [&](auto field) {
          using FieldType = decltype(field);
          auto& control = this->*field;
          if constexpr (std::is_same_v<FieldType, LabelField>) {
            control.Place(
                bounds,
                row.kind == ControlKind::kHeaderLabel ? fonts_.header.Get() : fonts_.window.Get(),
                dpi);
          } else if constexpr (std::is_same_v<FieldType, LinkField>) {
            control.Place(bounds.left, bounds.top, fonts_.link.Get());
          } else {
            control.SetBounds(bounds);
            control.SetDpi(dpi);
          }
        },
        FieldNamed(row.name));
  }
}

std::wstring TForm1::SkinFolder() {
  return ui::ExeFolder() + L"ui/marovex/";
}

void TForm1::CreateControls() {
  // The background first (the table's first row): every other control lies on it.
  const int dpi = Dpi();
  const marovex::LauncherControl& background = marovex::kLauncherControls.front();
  suiImagePanel1.Create(Handle(), BoundsOf(background.box, dpi),
                        ui::ColourRefOf(marovex::kBackgroundFillRgb));
  suiImagePanel1.SetDpi(dpi);
  suiImagePanel1.SetPlainInHighContrast(true);
  const HWND panel = suiImagePanel1.Handle();
  // The windows from the table's last row up: each lies beneath those made
  // before it, so each row lies above the rows before it. Each link lies above
  // the controls of earlier rows, so that a caption running over the next link
  // or the decoration leaves the pointer to them; the background draws the
  // captions, the topmost last.
  std::vector<std::pair<int, HWND>> tabStops;
  for (const marovex::LauncherControl& row : std::views::reverse(marovex::kLauncherControls)) {
    const ui::Bounds bounds = BoundsOf(row.box, dpi);
    std::visit(
        [&](auto field) {
          using FieldType = decltype(field);
          auto& control = this->*field;
          if constexpr (std::is_same_v<FieldType, ButtonField>) {
            // The decoration says nothing to screen readers.
            const long role = row.kind == ControlKind::kToolButton ? ROLE_SYSTEM_PUSHBUTTON
                              : row.kind == ControlKind::kIcon     ? ROLE_SYSTEM_GRAPHIC
                                                                   : 0;
            // Of the icons, the rest state's shows from the start.
            const bool shown = row.kind != ControlKind::kIcon || field == &TForm1::icon_main;
            control.Create(panel, bounds,
                           {.transparent = row.kind == ControlKind::kDecoration,
                            .sizeToPicture = row.kind == ControlKind::kDecoration,
                            .keyboardClick = row.kind == ControlKind::kToolButton,
                            .accessibleRole = role,
                            .framedInHighContrast = row.kind == ControlKind::kToolButton,
                            .visible = shown});
            control.SetDpi(dpi);
            tabStops.emplace_back(row.tabOrder, control.Handle());
          } else if constexpr (std::is_same_v<FieldType, LinkField>) {
            control.Create(suiImagePanel1, bounds, fonts_.link.Get());
            tabStops.emplace_back(row.tabOrder, control.Handle());
          }
        },
        FieldNamed(row.name));
  }
  // The texts the background draws, in the table's order.
  for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
    if (row.kind != ControlKind::kHeaderLabel && row.kind != ControlKind::kInfoLabel) continue;
    const bool header = row.kind == ControlKind::kHeaderLabel;
    // Window text, kept readable on the skin by the window colour.
    const ui::SystemColours& colours = App().Colours();
    suiImagePanel1.AddLabel(this->*std::get<LabelField>(FieldNamed(row.name)),
                            BoundsOf(row.box, dpi),
                            {.font = header ? fonts_.header.Get() : fonts_.window.Get(),
                             .colour = colours.Colour(COLOR_WINDOWTEXT),
                             .readableBacking = colours.Colour(COLOR_WINDOW),
                             .dpi = dpi});
  }
  std::sort(tabStops.begin(), tabStops.end());
  std::vector<HWND> tabOrder;
  for (const auto& [order, handle] : tabStops) tabOrder.push_back(handle);
  SetTabOrder(std::move(tabOrder));
  SetArrowMoves(ArrowMovesOf());

  const HMODULE module = App().Instance();
  for (const marovex::SkinPicture& row : marovex::kSkinPictures) {
    std::visit(
        [&](auto field) {
          if constexpr (std::is_same_v<decltype(field), PanelField>) {
            (this->*field).Slot().SetBuiltIn(module, ResourceNameOf(row.file));
          } else if constexpr (std::is_same_v<decltype(field), ButtonField>) {
            if (row.state == marovex::PictureState::kNormal)
              (this->*field).Slot(State::kNormal).SetBuiltIn(module, ResourceNameOf(row.file));
          }
        },
        FieldNamed(row.control));
  }
  suiImageButton2.SetPicture(State::kNormal, ui::LoadPictureResource(module, L"DECORATION"));
  BindToolClicks();

  btn_lyrant.onMouseEnter = [this] { btn_lyrantMouseEnter(); };
  btn_soneva.onMouseEnter = [this] { btn_sonevaMouseEnter(); };
  btn_kinvar.onMouseEnter = [this] { btn_kinvarMouseEnter(); };
  btn_halvor.onMouseEnter = [this] { btn_halvorMouseEnter(); };
  btn_lyrant.onMouseLeave = [this] { btn_lyrantMouseExit(); };
  btn_soneva.onMouseLeave = [this] { btn_sonevaMouseExit(); };
  btn_kinvar.onMouseLeave = [this] { btn_kinvarMouseExit(); };
  btn_halvor.onMouseLeave = [this] { btn_halvorMouseExit(); };
}

std::vector<ui::Form::ArrowMove> TForm1::ArrowMovesOf() {
  // Only tool buttons have arrow moves, and only to each other.
  const auto handleNamed = [this](std::string_view name) {
    return (this->*std::get<ButtonField>(FieldNamed(name))).Handle();
  };
  std::vector<ArrowMove> moves;
  for (const marovex::LauncherControl& row : marovex::kLauncherControls) {
    const std::pair<UINT, std::string_view> targets[] = {{VK_LEFT, row.arrows.left},
                                                         {VK_UP, row.arrows.up},
                                                         {VK_RIGHT, row.arrows.right},
                                                         {VK_DOWN, row.arrows.down}};
    for (const auto& [key, to] : targets) {
      if (!to.empty()) moves.push_back({handleNamed(row.name), key, handleNamed(to)});
    }
  }
  return moves;
}

void TForm1::KeyboardFocusComing(HWND control) {
  for (const ToolRow& tool : kTools) {
    if ((this->*tool.button).Handle() == control) {
      ShowToolState(texts_.*tool.texts, this->*tool.icon);
      return;
    }
  }
  ShowRestState();
}

void TForm1::FormShow() {
  ui::BenchMark("show handler");
  RefreshJieMian();
  ReadLinks();
  ReadLauncherTexts();
  ShowRestState();
  ui::BenchMark("texts");
  LoadPictures();
  ui::BenchMark("pictures");
}

void TForm1::RefreshJieMian() {
  const std::wstring title = readLangText(kMainTexts, "main", "title");
  const std::wstring version = readLangText(kVersionText, "main", "lbProductVersion");
  const std::wstring caption = title + L" " + version;
  ::SetWindowTextW(Handle(), caption.c_str());
  App().SetTitle(caption);
  App().ProcessMessages();
}

void TForm1::ReadLinks() {
  struct Link {
    ui::LinkLabel TForm1::*label;
    const char* captionKey;
    const char* addressKey;
  };
  // The web-site link shows its own address.
  static constexpr Link kLinks[] = {
      {&TForm1::lb_Help, "lb_Help", "lb_Help_www"},
      {&TForm1::lb_checknew, "lb_checknew", "lb_checknew_www"},
      {&TForm1::lb_about, "lb_about", "lb_about_www"},
      {&TForm1::lb_www, "lb_www", "lb_www"},
  };
  for (const Link& link : kLinks) {
    (this->*link.label).SetCaption(readLangText(kMainTexts, "main", link.captionKey));
    (this->*link.label).SetAddress(readLangText(kMainTexts, "main", link.addressKey));
  }
}

void TForm1::ReadLauncherTexts() {
  texts_.RestTitle = readLangText(kMainTexts, "CopyCenter", "lb_title_center");
  texts_.RestContent = readLangText(kMainTexts, "CopyCenter", "lb_Content_center");
  // What a screen reader announces for the suite's icon.
  icon_main.SetAccessibleName(texts_.RestTitle);
  struct ToolTexts {
    LauncherTexts::Tool LauncherTexts::*texts;
    const char* token;
  };
  static constexpr ToolTexts kToolTexts[] = {
      {&LauncherTexts::lyrant, "lyrant"},
      {&LauncherTexts::kinvar, "kinvar"},
      {&LauncherTexts::soneva, "soneva"},
      {&LauncherTexts::halvor, "halvor"},
  };
  for (const ToolTexts& tool : kToolTexts) {
    LauncherTexts::Tool& texts = texts_.*tool.texts;
    texts.title = readLangText(kMainTexts, "CopyCenter", std::string("lb_title_") + tool.token);
    texts.content = readLangText(kMainTexts, "CopyCenter", std::string("lb_Content_") + tool.token);
  }
  // What a screen reader announces for each tool's button and icon.
  for (const ToolRow& tool : kTools) {
    const LauncherTexts::Tool& texts = texts_.*tool.texts;
    (this->*tool.button).SetAccessibleName(texts.title);
    (this->*tool.button).SetAccessibleDescription(texts.content);
    (this->*tool.icon).SetAccessibleName(texts.title);
  }
  texts_.StartErrorText = readLangText(kMainTexts, "other", "strStartError");
  texts_.ErrorPageUrl = readLangText(kMainTexts, "other", "error_www");
  texts_.ErrorCaption = readLangText(kMainTexts, "other", "strerror");
}

void TForm1::ShowRestState() {
  ShowToolState({texts_.RestTitle, texts_.RestContent}, icon_main);
}

void TForm1::ShowToolState(const LauncherTexts::Tool& tool, ui::ImageButton& icon) {
  const std::initializer_list<ui::ImageButton*> icons = {&icon_main, &icon_lyrant, &icon_soneva,
                                                         &icon_kinvar, &icon_halvor};
  const HWND focus = ::GetFocus();
  const bool iconFocused =
      std::any_of(icons.begin(), icons.end(), [&](auto* each) { return each->Handle() == focus; });
  icon.SetVisible(true);
  // The icon stop in the tab order is the visible icon: a focused icon about
  // to be hidden hands the focus to the one shown now.
  if (iconFocused) ::SetFocus(icon.Handle());
  for (ui::ImageButton* each : icons) {
    if (each != &icon) each->SetVisible(false);
  }
  lb_Header.SetText(tool.title);
  lb_Info.SetText(tool.content);
}

void TForm1::btn_lyrantMouseEnter() {
  ShowToolState(texts_.lyrant, icon_lyrant);
}
void TForm1::btn_sonevaMouseEnter() {
  ShowToolState(texts_.soneva, icon_soneva);
}
void TForm1::btn_kinvarMouseEnter() {
  ShowToolState(texts_.kinvar, icon_kinvar);
}
void TForm1::btn_halvorMouseEnter() {
  ShowToolState(texts_.halvor, icon_halvor);
}
void TForm1::btn_lyrantMouseExit() {
  ShowRestState();
}
void TForm1::btn_sonevaMouseExit() {
  ShowRestState();
}
void TForm1::btn_kinvarMouseExit() {
  ShowRestState();
}
void TForm1::btn_halvorMouseExit() {
  ShowRestState();
}

void TForm1::LoadPictures() {
  // In order; a picture that cannot be loaded ends the loading, and the controls
  // after it keep their built-in pictures.
  const std::wstring folder = SkinFolder();
  for (const marovex::SkinPicture& row : marovex::kSkinPictures) {
    ui::Picture picture = ui::LoadPictureFile(folder + Wide(row.file));
    std::visit(
        [&](auto field) {
          if constexpr (std::is_same_v<decltype(field), PanelField>) {
            (this->*field).SetPicture(std::move(picture));
          } else if constexpr (std::is_same_v<decltype(field), ButtonField>) {
            (this->*field).SetPicture(StateOf(row.state), std::move(picture));
          }
        },
        FieldNamed(row.control));
  }
}
