// No DLL beside the launcher is loaded into it. The launcher runs with
// administrator rights from wherever it was unpacked; a DLL placed beside it
// under the name of one it loads would run elevated.
//
// A full run first, with Wine's usual loading, tells which DLLs the launcher
// loads (from its process's module list). Each of those that Windows would
// look for beside the exe (not a known DLL, nor a DLL that Wine's builtin
// known DLLs import themselves, which Windows' do not) is then planted beside
// the launcher as a marker DLL, and Wine is told to prefer a DLL of that name
// found on the search path to its own, as Windows does. A second full run
// must load none of them and still work.
//
// Wine takes WINEDLLOVERRIDES only from the Unix environment it was started
// with, not from the environment a Windows program gives the process it
// starts; the same native-first order for one program is set in Wine's
// per-program registry key instead.

#include "launcher_process.h"
#include "pe_imports.h"
#include "tool_standins.h"
#include "ui/error.h"
#include "win32/handles.h"
#include "windows_probe.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path ThisExeFolder() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return fs::path(std::wstring(path, length)).parent_path();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The system's known DLLs, as the exe's import table may name them.
std::set<std::string> KnownDlls() {
  std::ifstream file(ThisExeFolder() / MAROVEX_SOURCE_FROM_TESTS / L"tests" / L"known_dlls.txt");
  std::set<std::string> names;
  for (std::string line; std::getline(file, line);) {
    line.erase(
        std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
        line.end());
    if (!line.empty() && line[0] != '#') names.insert(Lower(line));
  }
  return names;
}

fs::path SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length);
}

// The known DLLs and every DLL they import, and those import, and so on, as
// the DLLs in the system folder (here Wine's builtin ones) name them.
std::set<std::string> KnownDllsAndTheirImports() {
  std::set<std::string> found = KnownDlls();
  std::vector<std::string> toRead(found.begin(), found.end());
  while (!toRead.empty()) {
    const std::string name = toRead.back();
    toRead.pop_back();
    const auto imports = test::ImportedDllNames(SystemFolder() / name);
    if (!imports) continue;
    for (const std::string& imported : *imports) {
      if (found.insert(imported).second) toRead.push_back(imported);
    }
  }
  return found;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// The child window of `className` whose text is `text`.
HWND ChildWithText(HWND window, const wchar_t* className, const std::wstring& text) {
  std::vector<HWND> children;
  ::EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (test::ClassName(child) == className && test::WindowText(child) == text) return child;
  }
  return nullptr;
}

POINT CentreOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The launcher's client-area places of the four tool buttons.
constexpr POINT kToolCentres[] = {{169, 230}, {333, 230}, {506, 230}, {167, 372}};
constexpr POINT kKinvar = kToolCentres[2];
constexpr POINT kHalvor = kToolCentres[3];

POINT OnScreen(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  return client;
}

// Wine's load order for the DLLs of `names`, in the program `exe` only, is
// native first (a DLL of that name on the search path, then Wine's own), as
// long as this object lives.
class NativeFirst {
 public:
  NativeFirst(const std::wstring& exe, const std::vector<std::string>& names)
      : key_(L"Software\\Wine\\AppDefaults\\" + exe) {
    HKEY overrides = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0,
                          KEY_SET_VALUE, nullptr, &overrides, nullptr) != ERROR_SUCCESS) {
      return;
    }
    const std::wstring order = L"native,builtin";
    set_ = true;
    for (const std::string& name : names) {
      const std::wstring value = ui::WideFromUtf8(name.substr(0, name.size() - 4));  // no ".dll"
      set_ = set_ && ::RegSetValueExW(overrides, value.c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(order.c_str()),
                                      static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t))) ==
                         ERROR_SUCCESS;
    }
    ::RegCloseKey(overrides);
  }
  ~NativeFirst() { ::RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
  NativeFirst(const NativeFirst&) = delete;
  NativeFirst& operator=(const NativeFirst&) = delete;

  bool Set() const { return set_; }

 private:
  std::wstring key_;
  bool set_ = false;
};

class DllPlanting : public testing::Test {
 protected:
  void SetUp() override {
    test::MoveMouse({1, 1});
    test::PlaceRecorder(install.Path(), L"kinvar");
    fs::remove(install.Path() / L"halvor.exe");
    test::PlaceRecorder(install.Path(), L"errorpage", "exit 0");
    test::PlaceRecorder(install.Path(), L"webpage", "exit 0");
    std::ofstream(install.Path() / L"lang" / L"MAIN-marovex.txt", std::ios::binary)
        << "\xEF\xBB\xBF[main]\r\nlb_www=" << ui::Utf8FromWide(WebPage().wstring())
        << "\r\n[other]\r\nstrStartError=No tool.\r\nerror_www="
        << ui::Utf8FromWide(ErrorPage().wstring()) << "\r\nstrerror=Start failed\r\n";
  }

  fs::path ErrorPage() const { return install.Path() / L"errorpage.exe"; }
  fs::path WebPage() const { return install.Path() / L"webpage.exe"; }

  // Start, pointing at each tool, a tool run, a missing tool with its box and
  // page, a link click, the close button. Returns what went wrong (empty: the
  // launcher worked); `loaded` gathers the DLLs seen loaded along the way.
  std::string FullRun(std::set<std::string>& loaded) {
    for (const wchar_t* record : {L"kinvar", L"errorpage", L"webpage"}) {
      fs::remove(test::RecordPath(install.Path(), record));
    }
    test::LauncherProcess launcher(install.Exe());
    test::ToolProcesses tools;
    auto look = [&] { loaded.merge(test::LoadedDlls(launcher.Id())); };
    const HWND window = launcher.WaitForVisibleMainWindow();
    if (!window) return "the launcher did not show its window";
    ::WaitForInputIdle(launcher.Handle(), 5000);
    look();

    for (POINT tool : kToolCentres) test::MoveMouse(OnScreen(window, tool));
    look();

    RECT placed{};
    ::GetWindowRect(window, &placed);
    test::ClickAt(OnScreen(window, kKinvar));
    const auto tool = test::WaitForToolRecord(install.Path(), L"kinvar", 10s);
    if (!tool) return "the tool did not start";
    if (tool->commandLine != L"kinvar.exe Tavelo 0") return "the tool's command line is wrong";
    look();
    const HWND toolWindow = test::WaitForProcessWindow(tool->processId, 10s);
    const HANDLE toolProcess = tools.Open(*tool);
    if (!toolWindow || !toolProcess) return "the tool has no window";
    ::PostMessageW(toolWindow, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(toolProcess, 10000) != WAIT_OBJECT_0) return "the tool did not end";
    // Back means all of it: in its place again (it waited minimised, off the
    // screen), in front, and a control focused; a click before that can miss it.
    auto back = [&] {
      RECT now{};
      GUITHREADINFO thread{};
      thread.cbSize = sizeof thread;
      return ::IsWindowVisible(window) && !::IsIconic(window) && ::GetWindowRect(window, &now) &&
             ::EqualRect(&now, &placed) && ::GetForegroundWindow() == window &&
             ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread) &&
             thread.hwndFocus != nullptr;
    };
    if (!test::WaitUntil(back, 10s)) return "the launcher did not come back after the tool";

    test::ClickAt(OnScreen(window, kHalvor));
    const auto box = test::WaitForMessageBox(launcher.Id());
    if (!box || box->text != L"No tool.") return "no error box for the missing tool";
    look();
    test::PressOk(box->handle);
    if (!test::WaitForToolRecord(install.Path(), L"errorpage", 15s)) {
      return "the error page was not opened";
    }
    look();

    const HWND link = ChildWithText(window, L"MarovexLinkLabel", WebPage().wstring());
    if (!link) return "no web-site link";
    test::ClickAt(CentreOf(link));
    if (!test::WaitForToolRecord(install.Path(), L"webpage", 15s)) return "the link opened nothing";
    look();

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (!launcher.WaitForExit(10s)) return "the launcher did not end when closed";
    return {};
  }

  // The launcher processes' lines of the planted markers' record.
  std::vector<std::string> MarkersLoadedByTheLauncher() const {
    std::ifstream file(install.Path() / L"planted-dll-loads.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string exe = Lower(line.substr(0, line.find('|')));
      if (exe.ends_with("\\marovex.exe")) lines.push_back(line);
    }
    return lines;
  }

  test::InstallFolder install;
};

TEST_F(DllPlanting, NoDllPlacedBesideTheLauncherIsLoadedIntoItAndTheLauncherStillWorks) {
  std::set<std::string> loaded;
  ASSERT_EQ(FullRun(loaded), "");
  ASSERT_TRUE(loaded.contains("kernel32.dll")) << "no module list read";

  const std::set<std::string> neverBeside = KnownDllsAndTheirImports();
  ASSERT_TRUE(neverBeside.contains("user32.dll"));
  std::vector<std::string> planted;
  for (const std::string& name : loaded) {
    if (!neverBeside.contains(name)) planted.push_back(name);
  }
  for (const std::string& name : planted) {
    fs::copy_file(ThisExeFolder() / L"planted_marker.dll", install.Path() / name,
                  fs::copy_options::overwrite_existing);
  }
  SCOPED_TRACE("planted: " + testing::PrintToString(planted));
  const NativeFirst nativeFirst(L"Marovex.exe", planted);
  ASSERT_TRUE(nativeFirst.Set());

  std::set<std::string> loadedWithPlants;
  EXPECT_EQ(FullRun(loadedWithPlants), "");
  const std::vector<std::string> markers = MarkersLoadedByTheLauncher();
  EXPECT_TRUE(markers.empty()) << testing::PrintToString(markers);
}

}  // namespace
