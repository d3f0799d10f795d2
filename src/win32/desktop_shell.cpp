#include "win32/desktop_shell.h"

#include "win32/com.h"
#include "win32/handles.h"
#include "win32/system_calls.h"

#include <windows.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace ui {
namespace {

// COM for the calling thread for one scope; a thread that has it already
// (the GUI thread has OLE) keeps it as it is.
class ComScope {
 public:
  ComScope() : result_(sys::CoInitializeEx(COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) sys::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

// A VARIANT cleared at the end of its scope.
class OwnedVariant {
 public:
  OwnedVariant() { sys::VariantInit(&value_); }
  static OwnedVariant Text(const std::wstring& text) {
    OwnedVariant variant;
    variant.value_.vt = VT_BSTR;
    variant.value_.bstrVal = sys::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return variant;
  }
  static OwnedVariant Number(LONG number) {
    OwnedVariant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = number;
    return variant;
  }
  ~OwnedVariant() { sys::VariantClear(&value_); }
  OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) { other.value_.vt = VT_EMPTY; }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  OwnedVariant& operator=(OwnedVariant&&) = delete;

  VARIANT& Get() { return value_; }
  bool Allocated() const { return value_.vt != VT_BSTR || value_.bstrVal != nullptr; }

 private:
  VARIANT value_;
};

template <typename Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID iid) {
  ComPtr<Interface> result;
  if (!object) return result;
  object->QueryInterface(iid, reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
  return result;
}

// The shell's Application object of the desktop's own view.
ComPtr<IShellDispatch2> DesktopApplication() {
  ComPtr<IShellWindows> windows;
  if (FAILED(sys::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows,
                                   reinterpret_cast<void**>(windows.ReleaseAndGetAddressOf())))) {
    return nullptr;
  }
  OwnedVariant desktopFolder = OwnedVariant::Number(CSIDL_DESKTOP);
  OwnedVariant noRoot;
  long window = 0;
  ComPtr<IDispatch> desktop;
  if (windows->FindWindowSW(&desktopFolder.Get(), &noRoot.Get(), SWC_DESKTOP, &window,
                            SWFO_NEEDDISPATCH, desktop.ReleaseAndGetAddressOf()) != S_OK) {
    return nullptr;
  }
  const auto services = Query<IServiceProvider>(desktop.Get(), IID_IServiceProvider);
  ComPtr<IShellBrowser> browser;
  if (!services ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                    reinterpret_cast<void**>(browser.ReleaseAndGetAddressOf())))) {
    return nullptr;
  }
  ComPtr<IShellView> view;
  if (!browser || FAILED(browser->QueryActiveShellView(view.ReleaseAndGetAddressOf())) || !view) {
    return nullptr;
  }
  ComPtr<IDispatch> background;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch,
                                 reinterpret_cast<void**>(background.ReleaseAndGetAddressOf())))) {
    return nullptr;
  }
  const auto folderView = Query<IShellFolderViewDual>(background.Get(), IID_IShellFolderViewDual);
  ComPtr<IDispatch> application;
  if (!folderView || FAILED(folderView->get_Application(application.ReleaseAndGetAddressOf()))) {
    return nullptr;
  }
  return Query<IShellDispatch2>(application.Get(), IID_IShellDispatch2);
}

}  // namespace

bool ProcessIsElevated() {
  HANDLE token = nullptr;
  // When the answer cannot be had, the process is taken to be elevated: that
  // only makes opening addresses more careful.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  const OwnedHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
    return true;
  }
  return elevation.TokenIsElevated != 0;
}

bool OpenWithTheDesktopShell(const std::wstring& address) {
  const ComScope com;
  const ComPtr<IShellDispatch2> shell = DesktopApplication();
  if (!shell) return false;
  OwnedVariant file = OwnedVariant::Text(address);
  OwnedVariant parameters = OwnedVariant::Text(L"");
  OwnedVariant folder = OwnedVariant::Text(L"");
  OwnedVariant operation = OwnedVariant::Text(L"open");
  OwnedVariant show = OwnedVariant::Number(SW_SHOWNORMAL);
  if (!file.Allocated() || !parameters.Allocated() || !folder.Allocated() ||
      !operation.Allocated()) {
    return false;
  }
  return SUCCEEDED(shell->ShellExecute(file.Get().bstrVal, parameters.Get(), folder.Get(),
                                       operation.Get(), show.Get()));
}

}  // namespace ui
