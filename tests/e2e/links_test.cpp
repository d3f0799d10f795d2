// Web pages open with the user's rights, not the launcher's administrator
// rights: every link and the error page hand their address to the desktop's
// shell, which starts the browser itself. Under Wine every process counts as
// elevated, so the launcher always takes that way here.
//
// The "browser" is the recording stand-in, registered for https addresses: it
// records the exact address it was given and which process started it.

#include "launcher_process.h"
#include "tool_standins.h"
#include "ui/error.h"
#include "win32/handles.h"
#include "windows_probe.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The exe file name of a running process; empty when there is none.
std::wstring ProcessName(DWORD processId) {
  const ui::OwnedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == processId) return entry.szExeFile;
  }
  return {};
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// The link label showing `caption`.
HWND LinkWithCaption(HWND window, const std::wstring& caption) {
  std::vector<HWND> children;
  ::EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (test::ClassName(child) == L"MarovexLinkLabel" && test::WindowText(child) == caption) {
      return child;
    }
  }
  return nullptr;
}

POINT CentreOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name) {
  wchar_t text[1024] = {};
  DWORD size = sizeof text - sizeof(wchar_t);
  DWORD type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  return std::wstring(text);
}

bool WriteText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// `program` opens https addresses while the object lives; then the system's
// browser again. (Wine reads the handler from the machine's classes only.) The
// system's command is kept beside ours until it is back, so that a run ended
// half-way does not lose it.
class HttpsHandler {
 public:
  explicit HttpsHandler(const fs::path& program) {
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\https\\shell\\open\\command", 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    const auto saved = ReadText(key_, kSaved);
    const auto system = saved ? saved : ReadText(key_, nullptr);
    if (!system || (!saved && !WriteText(key_, kSaved, *system))) return;
    set_ = WriteText(key_, nullptr, L"\"" + program.wstring() + L"\" \"%1\"");
  }
  ~HttpsHandler() {
    if (!key_) return;
    if (const auto system = ReadText(key_, kSaved)) {
      if (WriteText(key_, nullptr, *system)) ::RegDeleteValueW(key_, kSaved);
    }
    ::RegCloseKey(key_);
  }
  HttpsHandler(const HttpsHandler&) = delete;
  HttpsHandler& operator=(const HttpsHandler&) = delete;

  bool Set() const { return set_; }

 private:
  static constexpr const wchar_t* kSaved = L"MarovexTestSystemCommand";
  HKEY key_ = nullptr;
  bool set_ = false;
};

class WebPages : public testing::Test {
 protected:
  void SetUp() override {
    test::MoveMouse({1, 1});
    test::PlaceRecorder(install.Path(), L"browser", "exit 0");
    fs::remove(install.Path() / L"halvor.exe");
  }

  fs::path Browser() const { return install.Path() / L"browser.exe"; }

  // Waits for the browser to be started and checks how: with exactly
  // `address`, by the desktop's shell.
  void ExpectOpenedThroughTheDesktop(const std::wstring& address) {
    const auto record = test::WaitForToolRecord(install.Path(), L"browser", 15s);
    ASSERT_TRUE(record.has_value()) << "nothing was opened";
    EXPECT_EQ(record->commandLine, L"\"" + Browser().wstring() + L"\" \"" + address + L"\"");
    EXPECT_NE(record->parentProcessId, launcher->Id()) << "the launcher opened it itself";
    EXPECT_EQ(ProcessName(record->parentProcessId), L"explorer.exe");
    fs::remove(test::RecordPath(install.Path(), L"browser"));
  }

  test::InstallFolder install;
  std::optional<test::LauncherProcess> launcher;
};

TEST_F(WebPages, EveryLinkAndTheErrorPageOpenTheirExactAddressThroughTheDesktopsShell) {
  const HttpsHandler handler(Browser());
  ASSERT_TRUE(handler.Set());
  const struct {
    const char* caption;
    const char* address;
  } links[] = {
      {"Online help", "https://www.example.com/marovex/help?topic=start&lang=en#top"},
      {"Check for updates", "https://www.example.com/marovex/update?v=3.5%20beta"},
      {"About", "https://www.example.com/marovex/about"},
  };
  const std::string site = "https://www.example.com/";
  const std::string errorPage = "https://www.example.com/marovex/start-error?tool=halvor&x=%d";
  std::ofstream(install.Path() / L"lang" / L"MAIN-marovex.txt", std::ios::binary)
      << "[main]\r\nlb_Help=" << links[0].caption << "\r\nlb_Help_www=" << links[0].address
      << "\r\nlb_checknew=" << links[1].caption << "\r\nlb_checknew_www=" << links[1].address
      << "\r\nlb_about=" << links[2].caption << "\r\nlb_about_www=" << links[2].address
      << "\r\nlb_www=" << site << "\r\n[other]\r\nstrStartError=No tool.\r\nerror_www=" << errorPage
      << "\r\nstrerror=Start failed\r\n";

  launcher.emplace(install.Exe());
  const HWND window = launcher->WaitForVisibleMainWindow();
  ASSERT_NE(window, nullptr);
  ::WaitForInputIdle(launcher->Handle(), 5000);

  for (const auto& link : links) {
    SCOPED_TRACE(link.caption);
    const HWND label = LinkWithCaption(window, ui::WideFromUtf8(link.caption));
    ASSERT_NE(label, nullptr);
    test::ClickAt(CentreOf(label));
    ExpectOpenedThroughTheDesktop(ui::WideFromUtf8(link.address));
  }
  {
    SCOPED_TRACE("the web-site link");
    const HWND label = LinkWithCaption(window, ui::WideFromUtf8(site));
    ASSERT_NE(label, nullptr);
    test::ClickAt(CentreOf(label));
    ExpectOpenedThroughTheDesktop(ui::WideFromUtf8(site));
  }
  {
    SCOPED_TRACE("the error page");
    POINT halvor{90 + 155 / 2, 303 + 138 / 2};
    ::ClientToScreen(window, &halvor);
    test::ClickAt(halvor);
    const auto box = test::WaitForMessageBox(launcher->Id());
    ASSERT_TRUE(box.has_value()) << "no error box";
    test::PressOk(box->handle);
    ExpectOpenedThroughTheDesktop(ui::WideFromUtf8(errorPage));
  }
}

}  // namespace
