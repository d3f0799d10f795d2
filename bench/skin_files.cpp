#include "skin_files.h"

#include "core/display_scale.h"

#include <cstdint>
#include <cstring>

namespace skin_files {

namespace {

std::int32_t ReadInt32(const std::vector<char>& bytes, size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint16_t ReadUint16(const std::vector<char>& bytes, size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace

bool ReadWhole(const std::wstring& path, std::vector<char>& buffer) {
  buffer.clear();
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  DWORD read = 0;
  bool ok = false;
  if (::GetFileSizeEx(file, &size) && size.QuadPart < (1 << 26)) {
    buffer.resize(static_cast<size_t>(size.QuadPart));
    ok = buffer.empty() ||
         ::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr);
    buffer.resize(ok ? read : 0);
  }
  ::CloseHandle(file);
  return ok;
}

std::optional<Size> BitmapSize(const std::vector<char>& bytes) {
  constexpr size_t kFileHeader = 14;
  if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::int32_t infoSize = ReadInt32(bytes, kFileHeader);
  if (infoSize == 12) {  // BITMAPCOREHEADER: 16-bit sides
    return Size{ReadUint16(bytes, kFileHeader + 4), ReadUint16(bytes, kFileHeader + 6)};
  }
  if (infoSize < 40) return std::nullopt;
  const std::int32_t height = ReadInt32(bytes, kFileHeader + 8);  // negative: top-down
  return Size{ReadInt32(bytes, kFileHeader + 4), height < 0 ? -height : height};
}

std::wstring ScaledName(std::string_view file, int percent) {
  const std::string name = marovex::ScaledPictureFile(file, percent);
  return std::wstring(name.begin(), name.end());
}

std::wstring ReadScaledFile(const std::wstring& folder, std::string_view file, Size size, int dpi,
                            std::vector<char>& buffer) {
  for (const int percent : marovex::SkinScalesToTry(dpi)) {
    const std::wstring path = folder + ScaledName(file, percent);
    if (!ReadWhole(path, buffer)) continue;  // missing or unreadable: the next choice
    const std::optional<Size> scaled = BitmapSize(buffer);
    if (scaled && scaled->width == marovex::ScaledPictureSide(size.width, percent) &&
        scaled->height == marovex::ScaledPictureSide(size.height, percent)) {
      return path;
    }
  }
  buffer.clear();
  return {};
}

}  // namespace skin_files
