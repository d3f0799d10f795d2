#pragma once

// The calls into the system's COM, OLE automation and shell DLLs, each DLL
// loaded from the system folder on its first call rather than at start: the
// launcher's start needs none of them (the shell opens links and the error
// page, COM serves the media player, the desktop shell and screen readers).
// Each behaves as the system function of the same name; when its DLL cannot be
// loaded it fails as that function fails.

#include <windows.h>
#include <oaidl.h>

namespace ui::sys {

HRESULT OleInitialize();
void OleUninitialize();
HRESULT CoInitializeEx(DWORD concurrencyModel);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
HRESULT CoDisconnectObject(IUnknown* object);

BSTR SysAllocStringLen(const wchar_t* text, UINT length);
void SysFreeString(BSTR text);
// Needs no DLL: an empty VARIANT, as the system's VariantInit makes it.
inline void VariantInit(VARIANT* variant) {
  variant->vt = VT_EMPTY;
}
HRESULT VariantClear(VARIANT* variant);
HRESULT VariantChangeType(VARIANT* destination, VARIANT* source, USHORT flags, VARTYPE type);

// Its result as the system's: at most 32 is a failure.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t* operation, const wchar_t* file,
                        const wchar_t* parameters, const wchar_t* folder, int show);

}  // namespace ui::sys
