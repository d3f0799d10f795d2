// The installer's wizard as a user sees it, in English and in Chinese: each
// page captured into screenshots/ beside this program (install_tests.sh turns
// them into docs/images/installer-*.png), the suite's pictures on the pages,
// and on the components page no component name cut: each name's text against
// its box in the list, and each description against the description box.

#include "installer_fixture.h"
#include "ui/error.h"
#include "windows_probe.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The Modern UI's control ids on its pages (each page a dialog inside the
// wizard): the welcome/finish picture, the component list, the description
// box, the folder field, the finish page's "run" box, the header's picture
// (on the wizard itself) and the install page's progress bar.
constexpr int kSidePicture = 1200;
constexpr int kComponentList = 1032;
constexpr int kDescriptionBox = 1043;
constexpr int kFolderField = 1019;
constexpr int kRunBox = 1203;
constexpr int kHeaderPicture = 1046;
constexpr int kProgressBar = 1004;

fs::path ScreenshotFolder() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return fs::path(std::wstring(path, length)).parent_path() / L"screenshots";
}

// The installer's wizard window (not a message box): its button 3 is Back.
HWND Wizard(DWORD processId) {
  for (HWND window : TopLevelWindows(processId, L"#32770")) {
    if (::IsWindowVisible(window) && ::GetDlgItem(window, 3)) return window;
  }
  return nullptr;
}

// The control `id` of the page now shown, once it is visible.
HWND PageControl(HWND wizard, int id) {
  for (HWND page = ::FindWindowExW(wizard, nullptr, L"#32770", nullptr); page;
       page = ::FindWindowExW(wizard, page, L"#32770", nullptr)) {
    if (!::IsWindowVisible(page)) continue;
    if (HWND control = ::GetDlgItem(page, id); control && ::IsWindowVisible(control)) {
      return control;
    }
  }
  return nullptr;
}

HWND WaitForPageControl(HWND wizard, int id) {
  HWND control = nullptr;
  WaitUntil([&] { return (control = PageControl(wizard, id)) != nullptr; }, 30s);
  return control;
}

void Press(HWND window, int id) {
  ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

// The wizard as the screen shows it, once it has settled, as a .bmp file.
void Screenshot(HWND wizard, const std::wstring& name) {
  ::SetForegroundWindow(wizard);
  WaitUntil([] { return false; }, 700ms);
  RECT rect{};
  ::GetWindowRect(wizard, &rect);
  const Capture capture = CaptureScreen(rect);
  ASSERT_GT(capture.width, 0);
  // A 24-bit bottom-up .bmp file.
  const int stride = (capture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = capture.width;
  info.biHeight = capture.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(stride * capture.height);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(static_cast<size_t>(stride), '\0');
  for (int y = capture.height - 1; y >= 0; --y) {
    for (int x = 0; x < capture.width; ++x) {
      const COLORREF pixel = capture.At(x, y);
      row[x * 3] = static_cast<char>(GetBValue(pixel));
      row[x * 3 + 1] = static_cast<char>(GetGValue(pixel));
      row[x * 3 + 2] = static_cast<char>(GetRValue(pixel));
    }
    bytes += row;
  }
  WriteBytes(ScreenshotFolder() / (name + L".bmp"), bytes);
}

// Memory in another process, for the list's messages that carry pointers.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, size_t size)
      : process_(process),
        address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~RemoteMemory() {
    if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  void* Address() const { return address_; }
  void Write(const void* data, size_t size, size_t offset = 0) const {
    ::WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
  }
  void Read(void* data, size_t size, size_t offset = 0) const {
    ::ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
  }

 private:
  HANDLE process_;
  void* address_;
};

struct ListItem {
  std::wstring name;
  RECT text{};  // the name's own rectangle in the list: as wide as its text
};

// The component list's items (a tree view in the installer's process).
std::vector<ListItem> ListItems(HWND list, HANDLE process) {
  std::vector<ListItem> items;
  RemoteMemory memory(process, 4096);
  if (!memory.Address()) return items;
  for (auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(list, TVM_GETNEXTITEM, TVGN_ROOT, 0));
       item; item = reinterpret_cast<HTREEITEM>(
                 ::SendMessageW(list, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    ListItem read;
    // The name: TVITEMW at 0, its text after it.
    constexpr size_t kTextAt = 512;
    TVITEMW request{};
    request.mask = TVIF_TEXT | TVIF_HANDLE;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(memory.Address()) + kTextAt);
    request.cchTextMax = 256;
    memory.Write(&request, sizeof request);
    ::SendMessageW(list, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.Address()));
    wchar_t text[256] = L"";
    memory.Read(text, sizeof text - sizeof(wchar_t), kTextAt);
    read.name = text;
    // The text's rectangle: the item's handle in, the rectangle out.
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);
    memory.Write(&rect, sizeof rect);
    ::SendMessageW(list, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.Address()));
    memory.Read(&read.text, sizeof read.text);
    items.push_back(read);
  }
  return items;
}

// The height the description box's text needs, wrapped to the box's width, in
// the box's font (the wizard's dialog font: its face and height are read from
// the box and the font made again here).
int WrappedTextHeight(HWND box, const std::wstring& text, const LOGFONTW& font) {
  RECT client{};
  ::GetClientRect(box, &client);
  const HDC dc = ::GetDC(box);
  const HFONT made = ::CreateFontIndirectW(&font);
  const HGDIOBJ old = ::SelectObject(dc, made);
  RECT needed{0, 0, client.right, 0};
  ::DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::DeleteObject(made);
  ::ReleaseDC(box, dc);
  return needed.bottom;
}

// The language page shown before the wizard when no /LANG= is given.
HWND LanguagePage(DWORD processId) {
  for (HWND window : TopLevelWindows(processId, L"#32770")) {
    if (::IsWindowVisible(window) && ::FindWindowExW(window, nullptr, L"ComboBox", nullptr) &&
        !::GetDlgItem(window, 3)) {
      return window;
    }
  }
  return nullptr;
}

struct Language {
  const char* name;
  std::wstring languageSwitch;  // empty: chosen on the language page
  std::wstring tag;          // in the screenshots' names
  std::wstring dialogFace;   // the wizard's font (the Modern UI's language file)
  int dialogPoints;
};

const Language kLanguages[] = {
    // Run by hand on an English system: the language page, English preset.
    {"English", L"", L"en", L"MS Shell Dlg", 8},
    // NSIS's Chinese pages ask for SimSun, 9 points.
    {"Chinese", L"/LANG=zh-CN", L"zh-CN", L"\u5b8b\u4f53", 9},
};

class InstallerWizard : public InstallerTest {
 protected:
  static void SetUpTestSuite() {
    InstallerTest::SetUpTestSuite();
    // As on a Chinese Windows, where SimSun is installed: Wine has no SimSun,
    // so its name stands for the CJK font the launcher's tests link too
    // (without it the Chinese pages show boxes).
    const wchar_t* substitutes = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
    const std::wstring cjk = L"WenQuanYi Micro Hei";
    for (const wchar_t* face : {L"\u5b8b\u4f53", L"SimSun"}) {
      ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, substitutes, face, REG_SZ, cjk.c_str(),
                        static_cast<DWORD>((cjk.size() + 1) * sizeof(wchar_t)));
    }
  }
};

TEST_F(InstallerWizard, EveryPageInBothLanguagesWithTheSuitesPicturesAndUncutComponentNames) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    ProgramRun installer(L"\"" + Installer().wstring() + L"\" " + language.languageSwitch);
    const ui::OwnedHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                          PROCESS_QUERY_INFORMATION,
                      FALSE, installer.Id()));
    ASSERT_TRUE(process);
    const std::wstring prefix = L"installer-" + language.tag + L"-";
    if (language.languageSwitch.empty()) {
      HWND page = nullptr;
      ASSERT_TRUE(WaitUntil([&] { return (page = LanguagePage(installer.Id())) != nullptr; }, 30s));
      Screenshot(page, prefix + L"0-language");
      Press(page, IDOK);
    }
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = Wizard(installer.Id())) != nullptr; }, 30s));

    // Welcome: the suite's picture down the side.
    ASSERT_TRUE(WaitForPageControl(wizard, kSidePicture));
    Screenshot(wizard, prefix + L"1-welcome");
    Press(wizard, 1);

    // Components: every name whole in the list, every description in its box.
    const HWND list = WaitForPageControl(wizard, kComponentList);
    ASSERT_TRUE(list);
    ASSERT_TRUE(::GetDlgItem(wizard, kHeaderPicture)) << "no header picture";
    RECT listClient{};
    ::GetClientRect(list, &listClient);
    const std::vector<ListItem> items = ListItems(list, process.Get());
    ASSERT_EQ(items.size(), 2u);
    for (const ListItem& item : items) {
      SCOPED_TRACE(ui::Utf8FromWide(item.name));
      EXPECT_FALSE(item.name.empty());
      EXPECT_GT(item.text.right - item.text.left, 0);
      EXPECT_LE(item.text.right, listClient.right) << "the name is cut by the list's edge";
    }
    EXPECT_FALSE(::GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "the list scrolls sideways";
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE;
    if (::GetScrollInfo(list, SB_HORZ, &scroll)) {
      EXPECT_LE(scroll.nMax - scroll.nMin + 1, static_cast<int>(scroll.nPage) + 1)
          << "the list scrolls sideways";
    }
    // The pointer on each name shows its description.
    const HWND description = PageControl(wizard, kDescriptionBox);
    ASSERT_TRUE(description);
    RECT box{};
    ::GetClientRect(description, &box);
    LOGFONTW font{};
    const HDC screen = ::GetDC(nullptr);
    font.lfHeight = -::MulDiv(language.dialogPoints, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy_s(font.lfFaceName, language.dialogFace.c_str(), _TRUNCATE);
    std::vector<std::wstring> descriptions;
    for (const ListItem& item : items) {
      POINT middle{(item.text.left + item.text.right) / 2, (item.text.top + item.text.bottom) / 2};
      ::ClientToScreen(list, &middle);
      MoveMouse({middle.x - 1, middle.y});
      MoveMouse(middle);
      std::wstring shown;
      WaitUntil([&] {
        shown = WindowText(description);
        return !shown.empty() && (descriptions.empty() || shown != descriptions.back());
      }, 5s);
      SCOPED_TRACE(ui::Utf8FromWide(item.name));
      EXPECT_FALSE(shown.empty()) << "no description";
      EXPECT_LE(WrappedTextHeight(description, shown, font), box.bottom)
          << "the description does not fit its box: " << ui::Utf8FromWide(shown);
      descriptions.push_back(shown);
    }
    // Pictured with the pointer on the first name, showing its description.
    POINT first{(items[0].text.left + items[0].text.right) / 2,
                (items[0].text.top + items[0].text.bottom) / 2};
    ::ClientToScreen(list, &first);
    MoveMouse(first);
    WaitUntil([&] { return WindowText(description) == descriptions.front(); }, 5s);
    Screenshot(wizard, prefix + L"2-components");
    MoveMouse({0, 0});
    Press(wizard, 1);

    // The install folder.
    ASSERT_TRUE(WaitForPageControl(wizard, kFolderField));
    Screenshot(wizard, prefix + L"3-folder");
    Press(wizard, 1);

    // Installing, until it is complete and Next can be pressed.
    ASSERT_TRUE(WaitForPageControl(wizard, kProgressBar));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(wizard, 1)) != FALSE; }, 60s));
    Screenshot(wizard, prefix + L"4-installed");
    Press(wizard, 1);

    // The finish page offers to start the launcher (not taken here).
    const HWND run = WaitForPageControl(wizard, kRunBox);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForPageControl(wizard, kSidePicture));
    Screenshot(wizard, prefix + L"5-finish");
    EXPECT_EQ(::SendMessageW(run, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessageW(run, BM_SETCHECK, BST_UNCHECKED, 0);
    Press(wizard, 1);
    EXPECT_EQ(installer.WaitForEnd(60s), 0u);
    ExpectInstalled(DefaultFolder(), language.tag == L"zh-CN");
    ASSERT_EQ(UninstallInPlace(DefaultFolder()), 0u);
  }
}

}  // namespace
}  // namespace test
