#include "core/text_fit.h"

#include "core/display_scale.h"

#include <vector>

namespace marovex {
namespace {

const LauncherControl* ControlNamed(std::string_view name) {
  for (const LauncherControl& control : kLauncherControls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

// Why a text does not fit at one scale: clauses whose subject is the text,
// empty when it fits.
using Reasons = std::vector<std::string>;

Reasons LinkReasons(const LauncherControl& link, const TextExtent& extent, int dpi) {
  // The neighbour is the same at every scale: scaling keeps the order of edges.
  const LinkRoom room = LinkRoomOf(link);
  // Both ends are edges of the window's layout, each scaled on its own.
  const int width = ScaleLength(link.box.left + room.width, dpi) - ScaleLength(link.box.left, dpi);
  if (extent.width <= width) return {};
  const std::string limit =
      room.neighbour.empty() ? "the window's right edge" : std::string(room.neighbour);
  const std::string over =
      room.neighbour.empty() ? "it is cut at the window's right edge" : "it runs over " + limit;
  return {"is " + std::to_string(extent.width) + " pixels wide where " + std::to_string(width) +
          " fit up to " + limit + ", so " + over};
}

// A label wraps at word breaks within its fixed box and cuts what does not fit.
Reasons LabelReasons(const LauncherControl& label, const Box& box, const TextExtent& extent) {
  Reasons reasons;
  if (extent.width > box.width) {
    reasons.push_back("holds a word too wide for " + std::string(label.name) + " (" +
                      std::to_string(extent.width) + " of " + std::to_string(box.width) +
                      " pixels), so it is cut at the right");
  }
  if (extent.lineHeight <= 0) return reasons;
  const int lines = (extent.height + extent.lineHeight - 1) / extent.lineHeight;
  const int shown = box.height / extent.lineHeight;
  if (lines > shown) {
    reasons.push_back("wraps to " + std::to_string(lines) + " lines in " + std::string(label.name) +
                      " (" + std::to_string(box.width) + " x " + std::to_string(box.height) +
                      " pixels), which shows " + std::to_string(shown) +
                      (shown == 1 ? " line" : " lines") + ", so the rest is cut");
  }
  return reasons;
}

Reasons ReasonsAt(const LauncherControl& control, const ProfileText& text, TextMeasure& measure,
                  int dpi) {
  const LayoutFont& font = FontOf(control.kind);
  if (control.kind == ControlKind::kLink)
    return LinkReasons(control, measure.SingleLine(font, dpi, text), dpi);
  const Box box = ScaleBox(control.box, dpi);
  return LabelReasons(control, box, measure.Wrapped(font, dpi, text, box.width));
}

std::string Percent(int dpi) {
  return std::to_string(MulDivRound(dpi, 100, kDesignDpi)) + " %";
}

// "100 %", "100 % and 150 %", "100 %, 125 % and 150 %".
std::string ListOfScales(const std::vector<int>& dpis) {
  std::string list;
  for (std::size_t i = 0; i < dpis.size(); ++i) {
    if (i > 0) list += i + 1 == dpis.size() ? " and " : ", ";
    list += Percent(dpis[i]);
  }
  return list;
}

}  // namespace

std::optional<FitProblem> FitProblemOf(const LangKey& key, const ProfileText& text,
                                       TextMeasure& measure) {
  const LauncherControl* control = ControlNamed(key.control);
  if (!control || text.text.empty()) return std::nullopt;

  std::vector<int> misfits;  // the DPIs where the text does not fit
  Reasons first;             // why not, at the first of them
  for (const int dpi : kFitCheckDpis) {
    Reasons reasons = ReasonsAt(*control, text, measure, dpi);
    if (reasons.empty()) continue;
    if (misfits.empty()) first = std::move(reasons);
    misfits.push_back(dpi);
  }
  if (misfits.empty()) return std::nullopt;

  std::string message = "'" + std::string(key.key) + "' does not fit at " + ListOfScales(misfits) +
                        ": " + (misfits.size() > 1 ? "at " + Percent(misfits.front()) + " " : "") +
                        "it ";
  for (std::size_t i = 0; i < first.size(); ++i) message += (i > 0 ? "; and it " : "") + first[i];

  const std::string code = control->kind == ControlKind::kLink          ? "link-too-long"
                           : control->kind == ControlKind::kHeaderLabel ? "header-too-long"
                                                                        : "description-too-long";
  return FitProblem{code, std::move(message)};
}

}  // namespace marovex
