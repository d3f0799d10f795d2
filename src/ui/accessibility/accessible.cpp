#include "ui/accessibility/accessible.h"

#include "ui/accessibility/accessibility_library.h"
#include "win32/system_calls.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

RECT ScreenClientRect(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

long WindowStates(HWND window) {
  long state = 0;
  if (!::IsWindowVisible(window)) state |= STATE_SYSTEM_INVISIBLE;
  if (!::IsWindowEnabled(window)) state |= STATE_SYSTEM_UNAVAILABLE;
  if (::GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) state |= STATE_SYSTEM_FOCUSABLE;
  if (::GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
  return state;
}

void NotifyAccessibleEvent(DWORD event, HWND window, LONG part) {
  ::NotifyWinEvent(event, window, OBJID_CLIENT, part);
}

namespace {

// One child of an object: a part its window draws (numbered from 1) or a child
// window of ours that describes itself.
struct Child {
  long part = 0;
  AccessibleWindow* window = nullptr;
};

BSTR TextOrNull(const std::wstring& text) {
  return text.empty() ? nullptr
                      : sys::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// No exception leaves a COM method: a failure becomes its result.
template <typename Body>
HRESULT Guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return E_OUTOFMEMORY;  // strings and lists are all that can throw here
  }
}

class AccessibleObject final : public IAccessible {
 public:
  AccessibleObject(AccessibleWindow& window, AccessibilityLibrary& library)
      : window_(&window), library_(&library) {}

  void Disconnect() {
    window_ = nullptr;
    library_ = nullptr;
    sys::CoDisconnectObject(this);
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: screen readers call the methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!window_) return CO_E_OBJNOTCONNECTED;
    const HWND handle = window_->WindowHandle();
    AccessibleWindow* const parentWindow = window_->WindowOfOurs(::GetParent(handle));
    if (IAccessible* object = parentWindow ? parentWindow->AccessibleObject() : nullptr) {
      *parent = object;
      return S_OK;
    }
    // A top-level window (or one on a window not of ours): the system's object
    // for the window's frame is the parent, as for any client area.
    ComPtr<IAccessible> frame = library_->StandardObject(handle, OBJID_WINDOW);
    if (!frame) return S_FALSE;
    *parent = frame.Get();
    frame->AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&] {
      *count = static_cast<long>(Children().size());
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&]() -> HRESULT {
      if (id.vt != VT_I4) return E_INVALIDARG;
      if (id.lVal == CHILDID_SELF) {
        AddRef();
        *child = this;
        return S_OK;
      }
      const std::vector<Child> children = Children();
      if (id.lVal < 1 || id.lVal > static_cast<long>(children.size())) return E_INVALIDARG;
      const Child& found = children[static_cast<size_t>(id.lVal - 1)];
      if (!found.window) return S_FALSE;  // a part: no object of its own
      *child = found.window->AccessibleObject();
      return *child ? S_OK : S_FALSE;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return Text(id, name, [](const AccessibleElement& element) { return element.name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    return Text(
        id, value, [](const AccessibleElement& element) { return element.value; },
        DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
    return Text(id, description,
                [](const AccessibleElement& element) { return element.description; });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
    return Text(
        id, action, [](const AccessibleElement& element) { return element.defaultAction; },
        DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
    return Text(id, help, [](const AccessibleElement&) { return std::wstring(); });
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* shortcut) override {
    return Text(id, shortcut, [](const AccessibleElement&) { return std::wstring(); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    return Number(id, role, [](const AccessibleElement& element) { return element.role; });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    return Number(id, state, [](const AccessibleElement& element) { return element.state; });
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    sys::VariantInit(focus);
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&]() -> HRESULT {
      const HWND focused = ::GetFocus();
      if (!focused) return S_FALSE;
      if (focused == window_->WindowHandle()) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
      }
      for (const Child& child : Children()) {
        if (child.window && (child.window->WindowHandle() == focused ||
                             ::IsChild(child.window->WindowHandle(), focused))) {
          focus->vt = VT_DISPATCH;
          focus->pdispVal = child.window->AccessibleObject();
          return S_OK;
        }
      }
      return S_FALSE;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    sys::VariantInit(selection);
    return window_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }

  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override {
    if (!window_) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4 || id.lVal != CHILDID_SELF || flags != SELFLAG_TAKEFOCUS) {
      return DISP_E_MEMBERNOTFOUND;
    }
    const HWND handle = window_->WindowHandle();
    if (!(WindowStates(handle) & STATE_SYSTEM_FOCUSABLE)) return DISP_E_MEMBERNOTFOUND;
    ::SetFocus(handle);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT id) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    return Guarded([&]() -> HRESULT {
      std::optional<AccessibleElement> element;
      if (const HRESULT found = Find(id, element); found != S_OK) return found;
      const RECT& rect = element->screen;
      *left = rect.left;
      *top = rect.top;
      *width = rect.right - rect.left;
      *height = rect.bottom - rect.top;
      return S_OK;
    });
  }

  // First and last child, and the next and previous sibling in the order of
  // the children.
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    sys::VariantInit(end);
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&]() -> HRESULT {
      if (start.vt != VT_I4) return E_INVALIDARG;
      const bool self = start.lVal == CHILDID_SELF;
      switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD: {
          if (!self) return E_INVALIDARG;
          const std::vector<Child> children = Children();
          if (children.empty()) return S_FALSE;
          const bool first = direction == NAVDIR_FIRSTCHILD;
          const long id = first ? 1 : static_cast<long>(children.size());
          return Give(children[static_cast<size_t>(id - 1)], id, *end);
        }
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS: {
          const long step = direction == NAVDIR_NEXT ? 1 : -1;
          if (!self) {
            const std::vector<Child> children = Children();
            const long id = start.lVal + step;
            if (start.lVal < 1 || start.lVal > static_cast<long>(children.size())) {
              return E_INVALIDARG;
            }
            if (id < 1 || id > static_cast<long>(children.size())) return S_FALSE;
            return Give(children[static_cast<size_t>(id - 1)], id, *end);
          }
          // This window among its parent's children.
          AccessibleWindow* const parent =
              window_->WindowOfOurs(::GetParent(window_->WindowHandle()));
          IAccessible* const parentObject = parent ? parent->AccessibleObject() : nullptr;
          if (!parentObject) return S_FALSE;
          const ComPtr<IAccessible> held = ComPtr<IAccessible>::Attach(parentObject);
          const std::vector<Child> siblings = ChildrenOf(*parent);
          for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].window != window_) continue;
            const long id = static_cast<long>(i) + 1 + step;
            if (id < 1 || id > static_cast<long>(siblings.size())) return S_FALSE;
            const Child& sibling = siblings[static_cast<size_t>(id - 1)];
            if (!sibling.window) return S_FALSE;  // a part of the parent: no object of its own
            return Give(sibling, id, *end);
          }
          return S_FALSE;
        }
        default:
          return DISP_E_MEMBERNOTFOUND;
      }
    });
  }

  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    sys::VariantInit(hit);
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&]() -> HRESULT {
      const POINT point{x, y};
      const RECT own = window_->Accessible()->Describe().screen;
      if (!::PtInRect(&own, point)) return S_FALSE;
      // Child windows lie above the parts their parent draws.
      POINT client = point;
      ::ScreenToClient(window_->WindowHandle(), &client);
      const HWND under =
          ::ChildWindowFromPointEx(window_->WindowHandle(), client, CWP_SKIPINVISIBLE);
      const std::vector<Child> children = Children();
      for (const Child& child : children) {
        if (child.window && child.window->WindowHandle() == under) {
          hit->vt = VT_DISPATCH;
          hit->pdispVal = child.window->AccessibleObject();
          return S_OK;
        }
      }
      const std::vector<AccessibleElement> parts = window_->Accessible()->Parts();
      for (size_t i = 0; i < parts.size(); ++i) {
        if (::PtInRect(&parts[i].screen, point) && !(parts[i].state & STATE_SYSTEM_INVISIBLE)) {
          hit->vt = VT_I4;
          hit->lVal = static_cast<long>(i + 1);
          return S_OK;
        }
      }
      hit->vt = VT_I4;
      hit->lVal = CHILDID_SELF;
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return Guarded([&]() -> HRESULT {
      AccessibleWindow* target = nullptr;
      if (const HRESULT found = TargetWindow(id, target); found != S_OK) return found;
      return target->Accessible()->StartDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
  }

  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleObject() = default;

  std::vector<Child> Children() const { return ChildrenOf(*window_); }

  // A child as a navigation result: its object, or its number when it has none.
  static HRESULT Give(const Child& child, long id, VARIANT& result) {
    if (child.window) {
      result.vt = VT_DISPATCH;
      result.pdispVal = child.window->AccessibleObject();
      return result.pdispVal ? S_OK : S_FALSE;
    }
    result.vt = VT_I4;
    result.lVal = id;
    return S_OK;
  }

  // The parts first, then the child windows of ours that describe themselves,
  // in reading order (top to bottom, then left to right).
  static std::vector<Child> ChildrenOf(AccessibleWindow& window) {
    AccessibleSource* source = window.Accessible();
    std::vector<Child> children;
    const auto parts = static_cast<long>(source->Parts().size());
    for (long part = 1; part <= parts; ++part) children.push_back({part, nullptr});
    std::vector<std::pair<RECT, AccessibleWindow*>> windows;
    for (HWND child = ::GetWindow(window.WindowHandle(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      AccessibleWindow* const ours = window.WindowOfOurs(child);
      if (!ours || !ours->Accessible()) continue;
      RECT rect{};
      ::GetWindowRect(child, &rect);
      windows.emplace_back(rect, ours);
    }
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
      return a.first.top != b.first.top ? a.first.top < b.first.top : a.first.left < b.first.left;
    });
    for (const auto& [rect, ours] : windows) children.push_back({0, ours});
    return children;
  }

  // The element `id` names: the window itself, one of its parts, or a child window.
  HRESULT Find(VARIANT id, std::optional<AccessibleElement>& element) const {
    if (!window_) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4) return E_INVALIDARG;
    AccessibleSource* source = window_->Accessible();
    if (id.lVal == CHILDID_SELF) {
      element = source->Describe();
      return S_OK;
    }
    const std::vector<Child> children = Children();
    if (id.lVal < 1 || id.lVal > static_cast<long>(children.size())) return E_INVALIDARG;
    const Child& child = children[static_cast<size_t>(id.lVal - 1)];
    element = child.window ? child.window->Accessible()->Describe()
                           : source->Parts()[static_cast<size_t>(child.part - 1)];
    return S_OK;
  }

  // The window whose action `id` names: this one or a child window; parts have none.
  HRESULT TargetWindow(VARIANT id, AccessibleWindow*& target) const {
    if (id.vt != VT_I4) return E_INVALIDARG;
    if (id.lVal == CHILDID_SELF) {
      target = window_;
      return S_OK;
    }
    const std::vector<Child> children = Children();
    if (id.lVal < 1 || id.lVal > static_cast<long>(children.size())) return E_INVALIDARG;
    target = children[static_cast<size_t>(id.lVal - 1)].window;
    return target ? S_OK : DISP_E_MEMBERNOTFOUND;
  }

  template <typename Field>
  HRESULT Text(VARIANT id, BSTR* text, Field field, HRESULT none = S_FALSE) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    return Guarded([&]() -> HRESULT {
      std::optional<AccessibleElement> element;
      if (const HRESULT found = Find(id, element); found != S_OK) return found;
      const std::wstring value = field(*element);
      if (value.empty()) return none;
      *text = TextOrNull(value);
      return *text ? S_OK : E_OUTOFMEMORY;
    });
  }

  template <typename Field>
  HRESULT Number(VARIANT id, VARIANT* number, Field field) const {
    if (!number) return E_POINTER;
    sys::VariantInit(number);
    return Guarded([&]() -> HRESULT {
      std::optional<AccessibleElement> element;
      if (const HRESULT found = Find(id, element); found != S_OK) return found;
      number->vt = VT_I4;
      number->lVal = field(*element);
      return S_OK;
    });
  }

  long references_ = 1;  // only the GUI thread calls in (an apartment-threaded object)
  AccessibleWindow* window_;
  AccessibilityLibrary* library_;
};

}  // namespace

IAccessible* NewAccessibleObject(AccessibleWindow& window, AccessibilityLibrary& library) {
  return new AccessibleObject(window, library);
}

void DisconnectAccessibleObject(IAccessible* object) {
  static_cast<AccessibleObject*>(object)->Disconnect();
}

}  // namespace ui
