// marovex-check on Windows: texts measured with GDI in the launcher's fonts.

#include "check_command.h"
#include "ui/controls/gdi_text_measure.h"
#include "ui/error.h"
#include "ui/picture.h"
#include "win32/handles.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

marovex::FileContents ReadWholeFile(const std::filesystem::path& path) {
  marovex::FileContents contents;
  // As the launcher opens its files: full sharing.
  const ui::OwnedHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const auto fail = [&](DWORD error) {
    contents.state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                         ? marovex::FileContents::State::kMissing
                         : marovex::FileContents::State::kUnreadable;
    contents.reason = ui::Utf8FromWide(ui::SystemErrorText(error));
    contents.bytes.clear();
    return contents;
  };
  if (!file) return fail(::GetLastError());
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
      return fail(::GetLastError());
    if (read == 0) break;
    contents.bytes.append(buffer, read);
  }
  contents.state = marovex::FileContents::State::kRead;
  return contents;
}

// UTF-8 to a console as characters, to a file or pipe as bytes.
void Write(DWORD which, const std::string& text) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    const std::wstring wide = ui::WideFromUtf8(text);
    DWORD written = 0;
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    // Lines end in LF alone, as the build for other systems writes them: the
    // same report byte for byte.
    FILE* stream = which == STD_OUTPUT_HANDLE ? stdout : stderr;
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(ui::Utf8FromWide(argv[i]));
  ui::GdiTextMeasure measure;
  const check::Result result =
      check::RunCheck(args, {.measure = &measure, .readFile = ReadWholeFile});
  Write(STD_OUTPUT_HANDLE, result.out);
  Write(STD_ERROR_HANDLE, result.err);
  return result.exitCode;
}
