#include "win32/system_calls.h"

#include "win32/system_library.h"

#include <ole2.h>
#include <shellapi.h>

namespace ui::sys {
namespace {

// Each DLL is loaded once, on the first call into it, and stays loaded for the
// life of the process, as an imported one would; so do the functions found in
// it. Nothing here changes after it is first set.
HMODULE Ole32() {
  static const HMODULE module = LoadSystemLibrary(L"ole32.dll").Release();
  return module;
}
HMODULE OleAut32() {
  static const HMODULE module = LoadSystemLibrary(L"oleaut32.dll").Release();
  return module;
}
HMODULE Shell32() {
  static const HMODULE module = LoadSystemLibrary(L"shell32.dll").Release();
  return module;
}

// The system's own functions, by the types their headers give them.
template <auto SystemFunction>
using TypeOf = decltype(SystemFunction);

}  // namespace

HRESULT OleInitialize() {
  static const auto function = ResolveFunction<TypeOf<&::OleInitialize>>(Ole32(), "OleInitialize");
  return function ? function(nullptr) : CO_E_DLLNOTFOUND;
}

void OleUninitialize() {
  static const auto function =
      ResolveFunction<TypeOf<&::OleUninitialize>>(Ole32(), "OleUninitialize");
  if (function) function();
}

HRESULT CoInitializeEx(DWORD concurrencyModel) {
  static const auto function =
      ResolveFunction<TypeOf<&::CoInitializeEx>>(Ole32(), "CoInitializeEx");
  return function ? function(nullptr, concurrencyModel) : CO_E_DLLNOTFOUND;
}

void CoUninitialize() {
  static const auto function =
      ResolveFunction<TypeOf<&::CoUninitialize>>(Ole32(), "CoUninitialize");
  if (function) function();
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
  static const auto function =
      ResolveFunction<TypeOf<&::CoCreateInstance>>(Ole32(), "CoCreateInstance");
  if (!function) {
    if (object) *object = nullptr;
    return CO_E_DLLNOTFOUND;
  }
  return function(clsid, outer, context, iid, object);
}

HRESULT CoDisconnectObject(IUnknown* object) {
  static const auto function =
      ResolveFunction<TypeOf<&::CoDisconnectObject>>(Ole32(), "CoDisconnectObject");
  return function ? function(object, 0) : CO_E_DLLNOTFOUND;
}

BSTR SysAllocStringLen(const wchar_t* text, UINT length) {
  static const auto function =
      ResolveFunction<TypeOf<&::SysAllocStringLen>>(OleAut32(), "SysAllocStringLen");
  return function ? function(text, length) : nullptr;
}

void SysFreeString(BSTR text) {
  // Only strings made by SysAllocStringLen come here: none without the DLL.
  static const auto function =
      ResolveFunction<TypeOf<&::SysFreeString>>(OleAut32(), "SysFreeString");
  if (function) function(text);
}

HRESULT VariantClear(VARIANT* variant) {
  static const auto function = ResolveFunction<TypeOf<&::VariantClear>>(OleAut32(), "VariantClear");
  return function ? function(variant) : CO_E_DLLNOTFOUND;
}

HRESULT VariantChangeType(VARIANT* destination, VARIANT* source, USHORT flags, VARTYPE type) {
  static const auto function =
      ResolveFunction<TypeOf<&::VariantChangeType>>(OleAut32(), "VariantChangeType");
  return function ? function(destination, source, flags, type) : CO_E_DLLNOTFOUND;
}

HINSTANCE ShellExecuteW(HWND owner, const wchar_t* operation, const wchar_t* file,
                        const wchar_t* parameters, const wchar_t* folder, int show) {
  static const auto function =
      ResolveFunction<TypeOf<&::ShellExecuteW>>(Shell32(), "ShellExecuteW");
  if (!function) return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
  return function(owner, operation, file, parameters, folder, show);
}

}  // namespace ui::sys
