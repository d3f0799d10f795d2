#include "Global.h"

#include "core/profile_reader.h"
#include "win32/handles.h"
#include "win32/module_path.h"
#include "win32/profile_text.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The running exe's folder with its last separator; nothing when it cannot be
// known (the current folder is never a stand-in for it).
std::optional<std::wstring> ExeFolder() {
  std::wstring folder = ui::ExeFolder();
  if (folder.empty()) return std::nullopt;
  return folder;
}

// A language file is a few KB: one read takes in all of such a file.
constexpr std::size_t kFirstRead = 64 * 1024;

// The whole file, or nothing when it cannot be read in full. Three system calls
// for a file of up to kFirstRead bytes: open, read, close; every lookup reads
// the file anew.
std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  // Full sharing: a file that an editor holds open is still read.
  const ui::OwnedHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;

  // Read until a read leaves part of the buffer unfilled (the end of the file),
  // taking a larger buffer each time one is filled.
  std::string bytes(kFirstRead, '\0');
  std::size_t done = 0;
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read,
                    nullptr))
      return std::nullopt;
    done += read;
    if (done > kMaxLangFileSize) return std::nullopt;
    if (done < bytes.size()) break;
    bytes.resize(std::min(bytes.size() * 2, kMaxLangFileSize + 1));
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::wstring> FindLangText(std::wstring_view relativeFileName,
                                         std::string_view section, std::string_view key) {
  // The name goes to Windows as a C string: a NUL would name another file.
  if (relativeFileName.find(L'\0') != std::wstring_view::npos) return std::nullopt;
  const std::optional<std::wstring> folder = ExeFolder();
  if (!folder) return std::nullopt;
  const std::optional<std::string> bytes = ReadWholeFile(*folder + std::wstring(relativeFileName));
  if (!bytes) return std::nullopt;
  const std::optional<marovex::ProfileText> value = marovex::FindProfileValue(*bytes, section, key);
  if (!value) return std::nullopt;
  return ui::WindowTextOf(*value);
}

}  // namespace

std::wstring ReadLangText(std::wstring_view relativeFileName, std::string_view section,
                          std::string_view key) noexcept {
  try {
    if (std::optional<std::wstring> text = FindLangText(relativeFileName, section, key))
      return std::move(*text);
  } catch (...) {
    // Only a lack of memory gets here. The default text is short enough to fit
    // inside the string object of common standard libraries: it needs no memory.
  }
  return std::wstring(kDefaultLangText);
}
