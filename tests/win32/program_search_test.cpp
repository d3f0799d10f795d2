// The system's side of finding a tool: the launcher's folder, the system
// folders and the PATH as this process sees them, never the current folder.

#include "win32/program_search.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path ThisExeFolder() {
  std::wstring path(32768, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return fs::path(path).parent_path();
}

std::optional<std::wstring> Variable(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// This process's PATH and current folder for one scope; both as before after it.
class SearchScene {
 public:
  SearchScene(const std::wstring& path, const fs::path& current)
      : previousPath_(Variable(L"PATH")), previousFolder_(fs::current_path()) {
    ::SetEnvironmentVariableW(L"PATH", path.c_str());
    fs::current_path(current);
  }
  ~SearchScene() {
    ::SetEnvironmentVariableW(L"PATH", previousPath_ ? previousPath_->c_str() : nullptr);
    std::error_code ignored;
    fs::current_path(previousFolder_, ignored);
  }
  SearchScene(const SearchScene&) = delete;
  SearchScene& operator=(const SearchScene&) = delete;

 private:
  std::optional<std::wstring> previousPath_;
  fs::path previousFolder_;
};

// Files and folders of one test, removed again at its end.
class Scratch {
 public:
  Scratch()
      : root_(fs::temp_directory_path() /
              (L"marovex-search-" + std::to_wstring(::GetCurrentProcessId()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~Scratch() {
    std::error_code ignored;
    for (const fs::path& file : placed_) fs::remove(file, ignored);
    fs::remove_all(root_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  fs::path Folder(const wchar_t* name) {
    fs::create_directories(root_ / name);
    return root_ / name;
  }
  // A file of that name, also outside the scratch folder (then removed at the end).
  fs::path File(const fs::path& folder, const std::wstring& name) {
    std::ofstream(folder / name) << "MZ";
    placed_.push_back(folder / name);
    return folder / name;
  }

 private:
  fs::path root_;
  std::vector<fs::path> placed_;
};

std::wstring UniqueName() {
  return L"marovex-probe-" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
}

bool SameFile(const std::wstring& found, const fs::path& expected) {
  std::error_code error;
  return !found.empty() && fs::equivalent(found, expected, error);
}

TEST(FindProgram, NeverTakesAProgramFromTheCurrentFolderNorThroughARelativePathEntry) {
  Scratch scratch;
  const fs::path current = scratch.Folder(L"downloads");
  scratch.File(current, UniqueName());
  scratch.File(scratch.Folder(L"downloads\\bin"), UniqueName());
  for (const wchar_t* path : {L"", L".", L";.;", L"bin", L".\\bin", L"\\", L"..\\downloads"}) {
    const SearchScene scene(path, current);
    EXPECT_EQ(ui::FindProgram(UniqueName()), L"") << testing::PrintToString(path);
  }
}

TEST(FindProgram, TakesTheFirstFileInTheLauncherFolderTheSystemFoldersThenThePath) {
  Scratch scratch;
  const fs::path current = scratch.Folder(L"downloads");
  const fs::path first = scratch.Folder(L"first");
  const fs::path second = scratch.Folder(L"second");
  const std::wstring path = L".;" + first.wstring() + L";" + second.wstring();
  const std::wstring name = UniqueName();
  scratch.File(current, name);
  const fs::path onThePath = scratch.File(second, name);
  fs::create_directory(first / name);  // a folder of that name is not a program
  {
    const SearchScene scene(path, current);
    EXPECT_TRUE(SameFile(ui::FindProgram(name), onThePath)) << ui::FindProgram(name);
    // Without an extension, as Windows does, ".exe" is looked for.
    EXPECT_TRUE(SameFile(ui::FindProgram(fs::path(name).stem().wstring()), onThePath));
  }
  {
    // A program of the system comes before one of the same name on the PATH.
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    const fs::path systemProgram = fs::path(system) / L"notepad.exe";
    ASSERT_TRUE(fs::exists(systemProgram));
    scratch.File(second, L"notepad.exe");
    const SearchScene scene(path, current);
    EXPECT_TRUE(SameFile(ui::FindProgram(L"notepad.exe"), systemProgram))
        << ui::FindProgram(L"notepad.exe");
  }
  {
    // The launcher's own folder comes first of all.
    const fs::path beside = scratch.File(ThisExeFolder(), name);
    const SearchScene scene(path, current);
    EXPECT_TRUE(SameFile(ui::FindProgram(name), beside)) << ui::FindProgram(name);
  }
}

}  // namespace
