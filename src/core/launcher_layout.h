#pragma once

// The launcher window's geometry, fonts and skin pictures: one table that the
// window builds itself from and that marovex-check measures texts and pictures
// against. Plain data, no Windows types.

#include <array>
#include <cstdint>
#include <string_view>

namespace marovex {

// A control's place in its parent: left, top, width, height in pixels.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int kLauncherClientWidth = 681;
inline constexpr int kLauncherClientHeight = 520;

enum class ControlKind {
  kBackground,
  kToolButton,
  kIcon,
  kDecoration,
  kHeaderLabel,
  kInfoLabel,
  kLink
};

// Where each arrow key moves the focus from a control: the name of the
// neighbour on the screen in that direction, empty where there is none.
struct ArrowMoves {
  std::string_view left = {};
  std::string_view up = {};
  std::string_view right = {};
  std::string_view down = {};
};

struct LauncherControl {
  std::string_view name;
  ControlKind kind;
  Box box;       // the background relative to the client area, the rest to the background
  int tabOrder;  // -1: not a tab stop
  ArrowMoves arrows = {};
};

// The window's controls. Rows later in the table lie above earlier ones; the
// labels are drawn on the background beneath every button. The links follow
// the buttons in tab order, left to right.
inline constexpr std::array<LauncherControl, 17> kLauncherControls = {{
    {"suiImagePanel1", ControlKind::kBackground, {0, -2, 681, 521}, -1},
    {"btn_lyrant",
     ControlKind::kToolButton,
     {89, 160, 160, 145},
     0,
     {.right = "btn_soneva", .down = "btn_halvor"}},
    {"btn_halvor", ControlKind::kToolButton, {90, 305, 155, 138}, 1, {.up = "btn_lyrant"}},
    {"btn_kinvar", ControlKind::kToolButton, {428, 160, 156, 145}, 2, {.left = "btn_soneva"}},
    {"btn_soneva",
     ControlKind::kToolButton,
     {255, 160, 156, 144},
     3,
     {.left = "btn_lyrant", .right = "btn_kinvar"}},
    {"icon_main", ControlKind::kIcon, {90, 88, 79, 75}, 4},
    {"icon_halvor", ControlKind::kIcon, {90, 88, 79, 76}, 5},
    {"icon_soneva", ControlKind::kIcon, {89, 88, 79, 76}, 6},
    {"icon_kinvar", ControlKind::kIcon, {90, 88, 79, 77}, 7},
    {"icon_lyrant", ControlKind::kIcon, {90, 88, 79, 77}, 8},
    {"lb_Header", ControlKind::kHeaderLabel, {192, 88, 257, 21}, -1},
    {"lb_Info", ControlKind::kInfoLabel, {192, 115, 425, 39}, -1},
    {"lb_about", ControlKind::kLink, {260, 496, 48, 13}, 10},
    {"lb_Help", ControlKind::kLink, {318, 496, 48, 13}, 11},
    {"lb_checknew", ControlKind::kLink, {382, 496, 48, 13}, 12},
    {"suiImageButton2", ControlKind::kDecoration, {475, 496, 15, 13}, 9},
    {"lb_www", ControlKind::kLink, {496, 496, 137, 13}, 13},
}};

// The row of the control called `name`; only names of the table compile.
consteval const LauncherControl& LauncherControlNamed(std::string_view name) {
  for (const LauncherControl& control : kLauncherControls) {
    if (control.name == name) return control;
  }
  throw "no launcher control of that name";
}

// Where a link's caption may run: from its left edge up to the next control of
// its row, or to the window's right edge (no neighbour). Links size themselves
// to their captions, so a caption that fits lies within this width.
struct LinkRoom {
  int width;
  std::string_view neighbour;  // empty: the window's right edge
};

constexpr LinkRoom LinkRoomOf(const LauncherControl& link) {
  LinkRoom room{kLauncherClientWidth - link.box.left, {}};
  for (const LauncherControl& other : kLauncherControls) {
    const bool sameRow = other.box.top < link.box.top + link.box.height &&
                         link.box.top < other.box.top + other.box.height;
    const int gap = other.box.left - link.box.left;
    if (sameRow && gap > 0 && gap < room.width) room = {gap, other.name};
  }
  return room;
}

// The colours of the texts outside high contrast, 0xRRGGBB. The header and the
// description take the system's window text, black unless a colour scheme
// changes it; the links keep their own.
inline constexpr std::uint32_t kDefaultWindowTextRgb = 0x000000;
inline constexpr std::uint32_t kLinkRgb = 0x0000FF;
inline constexpr std::uint32_t kPointedLinkRgb = 0xFF0000;  // while the pointer is on it
// What the background panel shows where its picture does not reach.
inline constexpr std::uint32_t kBackgroundFillRgb = 0xFFFFFF;

// Fonts at 96 dots per inch (the window does not scale): LOGFONT heights and weights.
struct LayoutFont {
  std::string_view face;
  int height;
  int weight;
  bool underline;
};

inline constexpr LayoutFont kWindowFont{"Tahoma", -11, 400, false};  // the window and lb_Info
inline constexpr LayoutFont kHeaderFont{"Tahoma", -13, 700, false};  // lb_Header
inline constexpr LayoutFont kLinkFont{"Tahoma", -11, 400, true};     // the link labels

constexpr const LayoutFont& FontOf(ControlKind kind) {
  return kind == ControlKind::kHeaderLabel ? kHeaderFont
         : kind == ControlKind::kLink      ? kLinkFont
                                           : kWindowFont;
}

enum class PictureState { kNormal, kOver, kPressed };

struct SkinPicture {
  std::string_view file;     // in the skin folder "ui/marovex/"
  std::string_view control;  // a name of kLauncherControls
  PictureState state;
};

// The skin's pictures in the order the launcher loads them: the first that
// cannot be loaded ends the loading.
inline constexpr std::array<SkinPicture, 18> kSkinPictures = {{
    {"icon01.bmp", "btn_lyrant", PictureState::kNormal},
    {"icon01_over.bmp", "btn_lyrant", PictureState::kOver},
    {"icon01_down.bmp", "btn_lyrant", PictureState::kPressed},
    {"icon03.bmp", "btn_kinvar", PictureState::kNormal},
    {"icon03_over.bmp", "btn_kinvar", PictureState::kOver},
    {"icon03_down.bmp", "btn_kinvar", PictureState::kPressed},
    {"icon02.bmp", "btn_soneva", PictureState::kNormal},
    {"icon02_over.bmp", "btn_soneva", PictureState::kOver},
    {"icon02_down.bmp", "btn_soneva", PictureState::kPressed},
    {"icon04.bmp", "btn_halvor", PictureState::kNormal},
    {"icon04_over.bmp", "btn_halvor", PictureState::kOver},
    {"icon04_down.bmp", "btn_halvor", PictureState::kPressed},
    {"MAIN.bmp", "suiImagePanel1", PictureState::kNormal},
    {"info02.bmp", "icon_main", PictureState::kNormal},
    {"info03.bmp", "icon_lyrant", PictureState::kNormal},
    {"info04.bmp", "icon_soneva", PictureState::kNormal},
    {"info05.bmp", "icon_kinvar", PictureState::kNormal},
    {"info06.bmp", "icon_halvor", PictureState::kNormal},
}};

}  // namespace marovex
