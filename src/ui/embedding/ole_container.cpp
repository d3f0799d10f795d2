#include "ui/embedding/ole_container.h"

#include "ui/application.h"
#include "ui/error.h"
#include "ui/picture.h"
#include "win32/system_calls.h"

#include <ocidl.h>

namespace ui {

void ThrowIfFailed(HRESULT result, const wchar_t* failure) {
  if (FAILED(result)) {
    throw Error(std::wstring(failure) + L". " + SystemErrorText(static_cast<DWORD>(result)));
  }
}

void OleContainer::Create(HWND parent, const Bounds& bounds, const CLSID& clsid) {
  CreateControl({.name = L"MarovexOleContainer"}, parent, bounds, WS_CLIPCHILDREN);
  const wchar_t* const failure = L"Cannot create the embedded control";
  App().EnsureOle();  // without it the control cannot be made: reported below
  ComPtr<IOleObject> object;
  ThrowIfFailed(sys::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(object.ReleaseAndGetAddressOf())),
                failure);
  const auto site = ComPtr<IOleClientSite>::Attach(NewOleSite(Handle()));
  if (!site) ThrowIfFailed(E_OUTOFMEMORY, failure);
  object_ = object;  // from here on Close undoes what is done
  ThrowIfFailed(object->SetClientSite(site.Get()), failure);
  ComPtr<IPersistStreamInit> persist;
  if (SUCCEEDED(object->QueryInterface(
          IID_IPersistStreamInit, reinterpret_cast<void**>(persist.ReleaseAndGetAddressOf())))) {
    ThrowIfFailed(persist->InitNew(), failure);
  }
  RECT client{};
  ::GetClientRect(Handle(), &client);
  ThrowIfFailed(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, Handle(), &client),
                failure);
}

void OleContainer::Close() {
  if (!object_) return;
  const ComPtr<IOleObject> object = std::move(object_);
  object->Close(OLECLOSE_NOSAVE);
  object->SetClientSite(nullptr);
}

LRESULT OleContainer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The control goes while its window and ours still exist.
  if (message == WM_DESTROY) Close();
  return Control::HandleMessage(message, wParam, lParam);
}

void OleContainer::Paint(HDC dc, const RECT& client) const {
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

}  // namespace ui
