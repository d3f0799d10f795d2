#include "ui/accessibility/accessibility_library.h"

#include "win32/system_library.h"

namespace ui {

bool AccessibilityLibrary::Load() {
  if (tried_) return Loaded();
  tried_ = true;
  OwnedModule module = LoadSystemLibrary(L"oleacc.dll");
  if (!module) return false;
  lresultFromObject_ =
      ResolveFunction<LresultFromObjectFunction>(module.Get(), "LresultFromObject");
  createStdAccessibleObject_ =
      ResolveFunction<CreateStdAccessibleObjectFunction>(module.Get(), "CreateStdAccessibleObject");
  if (!lresultFromObject_ || !createStdAccessibleObject_) return false;
  module_ = std::move(module);
  return true;
}

LRESULT AccessibilityLibrary::ResultFromObject(WPARAM wParam, IAccessible* object) {
  if (!object || !Load()) return 0;
  const LRESULT result = lresultFromObject_(__uuidof(IAccessible), wParam, object);
  return result < 0 ? 0 : result;  // a failure code: let the system answer
}

ComPtr<IAccessible> AccessibilityLibrary::StandardObject(HWND window, LONG objectId) {
  ComPtr<IAccessible> object;
  if (!Load()) return object;
  void* raw = nullptr;
  if (SUCCEEDED(createStdAccessibleObject_(window, objectId, __uuidof(IAccessible), &raw))) {
    object = ComPtr<IAccessible>::Attach(static_cast<IAccessible*>(raw));
  }
  return object;
}

}  // namespace ui
