#pragma once

// COM lifetime helpers: a smart pointer for interfaces and the OLE session of
// the GUI thread.

#include "win32/system_calls.h"

#include <windows.h>
#include <ole2.h>

#include <utility>

namespace ui {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes over a reference the caller already owns.
  static ComPtr Attach(Interface* pointer) {
    ComPtr result;
    result.pointer_ = pointer;
    return result;
  }
  ~ComPtr() { Reset(); }

  ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  ComPtr& operator=(const ComPtr& other) {
    ComPtr copy(other);
    std::swap(pointer_, copy.pointer_);
    return *this;
  }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // For out-parameters: releases what is held first, so nothing leaks.
  Interface** ReleaseAndGetAddressOf() {
    Reset();
    return &pointer_;
  }
  void Reset() {
    if (pointer_) std::exchange(pointer_, nullptr)->Release();
  }

 private:
  Interface* pointer_ = nullptr;
};

// OLE for the calling thread, for as long as the object lives. Embedded
// ActiveX controls need it (not plain COM) for in-place activation.
class OleSession {
 public:
  OleSession() : initialised_(SUCCEEDED(sys::OleInitialize())) {}
  ~OleSession() {
    if (initialised_) sys::OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;
  bool Initialised() const { return initialised_; }

 private:
  bool initialised_;
};

}  // namespace ui
