#pragma once

// Checks a language folder ("lang/") against what the launcher reads from it:
// the files, sections and keys of lang_keys.h, read by the launcher's own
// profile reader, and, where a text measure is given, whether each text fits the
// box it is drawn into at each display scale of text_fit.h.

#include "core/file_contents.h"
#include "core/finding.h"
#include "core/lang_keys.h"
#include "core/text_measure.h"

#include <string>
#include <string_view>
#include <vector>

namespace marovex {

// `folder` names the folder in findings and ends with a separator; `measure` may
// be null (no fit checks).
std::vector<Finding> CheckLanguageFolder(const std::string& folder, const FileSource& read,
                                         TextMeasure* measure);

// One language file's bytes; `file` is its entry of kLangFiles, `path` how
// findings name it.
std::vector<Finding> CheckLanguageFile(const std::string& path, const LangFile& file,
                                       std::string_view bytes, TextMeasure* measure);

}  // namespace marovex
