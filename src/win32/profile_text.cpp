#include "win32/profile_text.h"

#include <windows.h>

namespace ui {

std::optional<std::wstring> WindowTextOf(const marovex::ProfileText& value) {
  if (value.text.empty()) return std::wstring();
  const UINT codePage = value.encoding == marovex::TextEncoding::kUtf8 ? CP_UTF8 : CP_ACP;
  // A value is at most a few thousand bytes long.
  const int size = static_cast<int>(value.text.size());
  const int length = ::MultiByteToWideChar(codePage, 0, value.text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(codePage, 0, value.text.data(), size, text.data(), length) != length)
    return std::nullopt;
  return text;
}

}  // namespace ui
