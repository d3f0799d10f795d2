// Feeds arbitrary files and names to FindProfileValue and checks what must hold
// for every result. Input layout: one byte giving the section name's length, one
// giving the key's, the two names, then the file's bytes.

#include "core/profile_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace std::literals;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string WithAsciiCaseSwapped(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// Accepts only well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b < 0x80) {
      length = 1, c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, c = b & 0x07;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (length == 4 && (c < 0x10000 || c > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const std::size_t sectionLength = static_cast<unsigned char>(input[0]) % 16;
  const std::size_t keyLength = static_cast<unsigned char>(input[1]) % 16;
  input.remove_prefix(2);
  if (input.size() < sectionLength + keyLength) return 0;
  const std::string_view section = input.substr(0, sectionLength);
  const std::string_view key = input.substr(sectionLength, keyLength);
  const std::string_view file = input.substr(sectionLength + keyLength);

  const auto found = marovex::FindProfileValue(file, section, key);
  if (!found) return 0;

  const std::string& text = found->text;
  Require(text.find_first_of("\0\r\n"sv) == std::string::npos);
  if (file.starts_with("\xFF\xFE")) {
    Require(found->encoding == marovex::TextEncoding::kUtf8);
    Require(text.size() <= 3 * marovex::kMaxProfileValueLength);
    Require(IsValidUtf8(text));
  } else {
    Require(found->encoding == (file.starts_with("\xEF\xBB\xBF") ? marovex::TextEncoding::kUtf8
                                                                 : marovex::TextEncoding::kAnsi));
    Require(text.size() <= marovex::kMaxProfileValueLength);
  }

  // Names match without regard to ASCII letter case, so swapping it finds the same value.
  Require(marovex::FindProfileValue(file, WithAsciiCaseSwapped(section),
                                    WithAsciiCaseSwapped(key)) == found);
  return 0;
}
