#pragma once

// Whether a text fits the box the launcher draws it into, measured in the
// launcher's fonts at the display scales it runs at: a link caption up to the
// next control of its row (or the window's edge), a header in its one line, a
// description in its three. Fonts do not grow exactly as the boxes do, so a
// text that fits at 96 dpi may not at 120.

#include "core/lang_keys.h"
#include "core/profile_reader.h"
#include "core/text_measure.h"

#include <array>
#include <optional>
#include <string>

namespace marovex {

// The window's DPIs a text is measured at: 100, 125, 150, 175 and 200 %.
inline constexpr std::array<int, 5> kFitCheckDpis = {96, 120, 144, 168, 192};

struct FitProblem {
  std::string code;
  std::string message;  // names every scale where the text does not fit
};

// How `text`, the value of `key`, does not fit, at the smallest scale where it
// does not; nothing when it fits at every scale or the key is drawn into no box.
std::optional<FitProblem> FitProblemOf(const LangKey& key, const ProfileText& text,
                                       TextMeasure& measure);

}  // namespace marovex
