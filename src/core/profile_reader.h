#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marovex {

// The encoding of the bytes in a ProfileText. The Win32 side converts kAnsi text
// with the system's ANSI code page and kUtf8 text as UTF-8.
enum class TextEncoding { kAnsi, kUtf8 };

struct ProfileText {
  TextEncoding encoding;
  std::string text;

  bool operator==(const ProfileText&) const = default;
};

// Windows hands GetPrivateProfileStringA callers at most this many characters
// (a 2048-character buffer less its terminating NUL), so language files are cut
// to the same length here.
inline constexpr std::size_t kMaxProfileValueLength = 2047;

// Looks up `key` in `section` of a private-profile (INI) file, reading it the way
// GetPrivateProfileStringA does, so a language file shows the same text under
// Marovex as under any other Windows program. `fileBytes` is the whole file as
// read from disk. Returns std::nullopt when the section or key is missing (the
// caller then shows its default); a key with an empty value is found and yields
// empty text.
//
// The file's encoding follows its byte-order mark: none means ANSI bytes, which
// are returned unchanged; EF BB BF means UTF-8; FF FE means UTF-16LE, whose value
// is returned converted to UTF-8. `section` and `key` are compared without regard
// to ASCII letter case, byte for byte against ANSI and UTF-8 files and as UTF-8
// against UTF-16 files; like C strings, they end at a NUL.
std::optional<ProfileText> FindProfileValue(std::string_view fileBytes, std::string_view section,
                                            std::string_view key);

}  // namespace marovex
