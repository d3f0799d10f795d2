#pragma once

// Owned Win32 handles: each type closes its handle exactly once, cannot be copied,
// and can be moved. Borrowed handles stay plain HWND/HDC values.

#include <windows.h>

#include <utility>

namespace ui {

template <typename Handle, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { Close(); }

  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }

  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
  void Reset(Handle handle = Traits::Invalid()) {
    Close();
    handle_ = handle;
  }

 private:
  void Close() {
    if (Traits::IsValid(handle_)) Traits::Close(std::exchange(handle_, Traits::Invalid()));
  }

  Handle handle_ = Traits::Invalid();
};

namespace detail {

struct KernelHandleTraits {
  static HANDLE Invalid() { return nullptr; }
  static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};

template <typename GdiHandle>
struct GdiObjectTraits {
  static GdiHandle Invalid() { return nullptr; }
  static bool IsValid(GdiHandle h) { return h != nullptr; }
  static void Close(GdiHandle h) { ::DeleteObject(h); }
};

struct MemoryDcTraits {
  static HDC Invalid() { return nullptr; }
  static bool IsValid(HDC h) { return h != nullptr; }
  static void Close(HDC h) { ::DeleteDC(h); }
};

struct IconTraits {
  static HICON Invalid() { return nullptr; }
  static bool IsValid(HICON h) { return h != nullptr; }
  static void Close(HICON h) { ::DestroyIcon(h); }
};

struct ModuleTraits {
  static HMODULE Invalid() { return nullptr; }
  static bool IsValid(HMODULE h) { return h != nullptr; }
  static void Close(HMODULE h) { ::FreeLibrary(h); }
};

}  // namespace detail

using OwnedHandle = UniqueHandle<HANDLE, detail::KernelHandleTraits>;
using OwnedBitmap = UniqueHandle<HBITMAP, detail::GdiObjectTraits<HBITMAP>>;
using OwnedFont = UniqueHandle<HFONT, detail::GdiObjectTraits<HFONT>>;
using OwnedBrush = UniqueHandle<HBRUSH, detail::GdiObjectTraits<HBRUSH>>;
using OwnedRegion = UniqueHandle<HRGN, detail::GdiObjectTraits<HRGN>>;
using OwnedMemoryDc = UniqueHandle<HDC, detail::MemoryDcTraits>;
using OwnedIcon = UniqueHandle<HICON, detail::IconTraits>;
using OwnedModule = UniqueHandle<HMODULE, detail::ModuleTraits>;

// A window's DC from GetDC, released to that window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a GDI object into a DC for one scope and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_) ::SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace ui
