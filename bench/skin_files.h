#pragma once

// The skin files a window at a DPI reads, chosen as the launcher chooses them:
// for each picture its 100 % file and, where the skin has one of the right
// size, the file of the first scale in marovex::SkinScalesToTry. Shared by the
// floor (which reads them and nothing more) and the benchmark (which reads the
// launcher's painted look and its memory budget from them).

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skin_files {

struct Size {
  int width = 0;
  int height = 0;
};

// Opens, reads whole and closes, as the launcher's picture loads do; false
// (and `buffer` empty) when the file cannot be read.
bool ReadWhole(const std::wstring& path, std::vector<char>& buffer);

// The width and height a .bmp file's header gives, without decoding it.
std::optional<Size> BitmapSize(const std::vector<char>& bytes);

// `file` ("MAIN.bmp") at `percent` ("MAIN.scale-200.bmp").
std::wstring ScaledName(std::string_view file, int percent);

// The scaled file of `file` (in `folder`, which ends in a separator) that a
// window at `dpi` shows it from, given its 100 % size; read into `buffer`.
// Empty when the skin has none for that DPI (or at 96): the 100 % picture is
// then scaled.
std::wstring ReadScaledFile(const std::wstring& folder, std::string_view file, Size size, int dpi,
                            std::vector<char>& buffer);

}  // namespace skin_files
