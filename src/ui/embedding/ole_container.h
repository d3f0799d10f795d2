#pragma once

// A window that embeds one ActiveX control (an OLE object) in its client area,
// activated in place, without ATL: the site and the in-place frame the control
// talks to are ours and small (ole_site.cpp). The control draws itself in a
// window of its own, a child of this one; until it is there the container is
// painted black.

#include "ui/control.h"
#include "win32/com.h"

namespace ui {

class OleContainer final : public Control {
 public:
  explicit OleContainer(Application& app) : Control(app) {}
  ~OleContainer() override { Close(); }

  // Creates the window and the control of `clsid` in it, active in place.
  // Throws ui::Error when either cannot be made.
  void Create(HWND parent, const Bounds& bounds, const CLSID& clsid);

  // The embedded control; empty before Create and after Close.
  const ComPtr<IOleObject>& Object() const { return object_; }

  // Deactivates the control and lets it go; the window stays.
  void Close();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;

 private:
  ComPtr<IOleObject> object_;
};

// Throws ui::Error("<failure>. <the system's text for result>") when `result`
// is a failure code; success codes (S_FALSE too) pass.
void ThrowIfFailed(HRESULT result, const wchar_t* failure);

// A new site for a control in `window`, holding one reference; nullptr when
// memory runs out (ole_site.cpp).
IOleClientSite* NewOleSite(HWND window) noexcept;

}  // namespace ui
