// Feeds arbitrary bytes to marovex-check's parsing: as each language file, with
// a text measure so that the fit checks run too, as each skin picture, and as
// each picture's file for a display scale, the background measured for the
// contrast of the texts on it.
// Checks what must hold for every report. Input layout: one byte choosing the
// file or picture (and for a picture, by its top bit, whether the bytes are its
// 100 % file or a scaled one), then the file's bytes.

#include "check_test_files.h"
#include "core/bitmap_decoder.h"
#include "core/display_scale.h"
#include "core/finding.h"
#include "core/lang_check.h"
#include "core/launcher_layout.h"
#include "core/profile_reader.h"
#include "core/skin_check.h"
#include "core/skin_contrast.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Widths from the text's length, so that every fit rule can be reached.
class LengthMeasure : public marovex::TextMeasure {
 public:
  marovex::TextExtent SingleLine(const marovex::LayoutFont&, int dpi,
                                 const marovex::ProfileText& text) override {
    return {static_cast<int>(text.text.size()) * CharWidth(dpi), 13, 13};
  }
  marovex::TextExtent Wrapped(const marovex::LayoutFont&, int dpi, const marovex::ProfileText& text,
                              int width) override {
    const int total = static_cast<int>(text.text.size()) * CharWidth(dpi);
    return {std::min(total, width + static_cast<int>(text.text.size() % 7)),
            13 * (1 + total / (width > 0 ? width : 1)), 13};
  }

 private:
  // Wider than the boxes grow at some scales, so that a text can fail at any.
  static int CharWidth(int dpi) { return 5 + dpi % 7; }
};

void RequireWellFormed(const std::vector<marovex::Finding>& findings, const std::string& path) {
  for (const marovex::Finding& finding : findings) {
    Require(finding.path == path);
    Require(finding.line >= 0);
    Require(!finding.code.empty() && !finding.message.empty());
    const std::string line = marovex::FormatFinding(finding);
    Require(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
  }
  Require(marovex::IsValidUtf8(marovex::FindingsJson(findings)));
}

// Texts lie only on the background, and what it does to them is a warning
// with a ratio below 4.5 : 1. No pixel reads 4.5 : 1 against both the links'
// blue and red, so on any background that decodes (`decoded`) each link is
// warned of one of them.
void RequireContrastFindings(const std::vector<marovex::Finding>& findings, bool decoded) {
  static const std::regex ratio(" ([0-9]+)\\.([0-9]) : 1 \\(x [0-9]+-[0-9]+, y [0-9]+-[0-9]+ of");
  std::vector<std::string> linksWarned;
  for (const marovex::Finding& finding : findings) {
    if (!finding.code.ends_with("-contrast")) continue;
    Require(decoded && finding.severity == marovex::Severity::kWarning);
    std::smatch said;
    Require(std::regex_search(finding.message, said, ratio));
    const int tenths = std::stoi(said[1].str()) * 10 + std::stoi(said[2].str());
    Require(tenths >= 10 && tenths < 45);
    if (finding.code == "low-link-contrast") linksWarned.push_back(finding.message);
  }
  if (!decoded) return;
  for (const marovex::LauncherControl& control : marovex::kLauncherControls) {
    if (control.kind != marovex::ControlKind::kLink) continue;
    const std::string under = "under " + std::string(control.name) + " gives";
    Require(std::any_of(linksWarned.begin(), linksWarned.end(), [&](const std::string& message) {
      return message.find(under) != std::string::npos;
    }));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t files = marovex::kLangFiles.size();
  if (choice % 2 == 0) {
    const marovex::LangFile& file = marovex::kLangFiles[(choice / 2) % files];
    LengthMeasure measure;
    const std::string path = "lang/" + std::string(file.name);
    const auto findings = marovex::CheckLanguageFile(path, file, bytes, &measure);
    RequireWellFormed(findings, path);
    // Nothing in a file the launcher never shows is an error.
    if (!file.shownByLauncher) Require(!marovex::HasErrors(findings));
    // A key is reported missing exactly when the launcher's lookup misses it
    // (unless the whole file was given up as UTF-16 read as bytes).
    const bool givenUp = std::any_of(findings.begin(), findings.end(), [](const auto& finding) {
      return finding.code.starts_with("utf16-");
    });
    if (!givenUp) {
      for (const marovex::LangKey& key : marovex::kLangKeys) {
        if (key.file != file.name) continue;
        const std::string missing =
            "key '" + std::string(key.key) + "' in [" + std::string(key.section) + "] is missing";
        const bool reported = std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
          return f.code == "missing-key" && f.message.starts_with(missing);
        });
        Require(reported == !marovex::FindProfileValue(bytes, key.section, key.key));
      }
    }
  } else if (choice & 0x80) {
    // The bytes as one picture's file for one scale, beside a good 100 %
    // picture: whatever that file holds, the launcher passes over it silently,
    // so it is never an error, and it is exactly right or reported.
    const marovex::SkinPicture& picture =
        marovex::kSkinPictures[(choice / 2) % marovex::kSkinPictures.size()];
    const int percent =
        marovex::kSkinScalePercents[(choice / 2) % marovex::kSkinScalePercents.size()];
    const std::string scaled = marovex::ScaledPictureFile(picture.file, percent);
    const std::vector<std::uint8_t> base = checktest::Bitmap(3, 2);
    const auto source = [&](std::string_view name) {
      using State = marovex::FileContents::State;
      if (name == picture.file)
        return marovex::FileContents{State::kRead, std::string(base.begin(), base.end()), ""};
      if (name == scaled) return marovex::FileContents{State::kRead, std::string(bytes), ""};
      return marovex::FileContents{State::kMissing, "", ""};
    };
    const auto findings = marovex::CheckSkinFolder("ui/marovex/", source);
    const auto decoded = marovex::DecodeBitmap({data + 1, size - 1});
    const bool exact = decoded && decoded->width == marovex::ScaledPictureSide(3, percent) &&
                       decoded->height == marovex::ScaledPictureSide(2, percent);
    std::size_t aboutScaled = 0;
    for (const marovex::Finding& finding : findings) {
      RequireWellFormed({finding}, finding.path);
      if (finding.path != "ui/marovex/" + scaled) continue;
      Require(finding.severity == marovex::Severity::kWarning);
      ++aboutScaled;
    }
    Require(aboutScaled == (exact ? 0u : 1u));
  } else {
    const marovex::SkinPicture& picture =
        marovex::kSkinPictures[(choice / 2) % marovex::kSkinPictures.size()];
    const std::string path = "ui/marovex/" + std::string(picture.file);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const auto findings = marovex::CheckSkinPicture(path, picture, file);
    RequireWellFormed(findings, path);
    const bool background = picture.file == "MAIN.bmp";
    RequireContrastFindings(findings, background && marovex::DecodeBitmap(file));
    // Few byte strings are bitmaps: the background's contrast is also checked
    // on a picture made from the bytes, of any size up to larger than the window.
    if (background && file.size() >= 2) {
      marovex::DecodedBitmap made;
      made.width = file[0] * 3;
      made.height = file[1] * 3;
      made.pixels.resize(static_cast<std::size_t>(made.width) * made.height);
      // In blocks of 8 x 8 pixels, each of three bytes' colour.
      for (int y = 0; y < made.height; ++y) {
        for (int x = 0; x < made.width; x += 8) {
          const std::size_t block = static_cast<std::size_t>(x / 8 + (y / 8) * 97) * 3;
          std::uint32_t colour = 0;
          for (std::size_t i = 0; i < 3; ++i)
            colour = colour << 8 | file[(block + i) % file.size()];
          const auto row = made.pixels.begin() + static_cast<std::ptrdiff_t>(y) * made.width;
          std::fill(row + x, row + std::min(x + 8, made.width), colour);
        }
      }
      const auto madeFindings = marovex::TextContrastFindings(path, made);
      RequireWellFormed(madeFindings, path);
      RequireContrastFindings(madeFindings, true);
    }
  }
  return 0;
}
