// The wait that still answers other threads and programs, for real: another
// thread asks things of this one while it waits.

#include "fakes.h"
#include "ui/application.h"
#include "win32/handles.h"
#include "win32/program_windows.h"
#include "win32/serving_wait.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr UINT kAsk = WM_APP + 1;     // sent: answered with 42
constexpr UINT kPosted = WM_APP + 2;  // posted: must stay queued

// What a window of this thread was handed.
struct Seen {
  int asked = 0;
  int posted = 0;
  int paints = 0;
};

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* seen = reinterpret_cast<Seen*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (seen && message == kAsk) return ++seen->asked, 42;
  if (seen && message == kPosted) ++seen->posted;
  if (seen && message == WM_PAINT) ++seen->paints;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateCountingWindow(Seen& seen) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &CountingProcedure;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"MarovexWaitTestWindow";
  ::RegisterClassW(&wc);
  const HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"waiting", WS_POPUP | WS_VISIBLE, 100,
                                        100, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  return window;
}

// An object of this thread's COM apartment that another apartment can call.
class CountingDispatch final : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    ++calls;
    callThread = ::GetCurrentThreadId();
    *count = 7;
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

  int calls = 0;
  DWORD callThread = 0;

 private:
  ULONG references_ = 1;  // lives on the test's stack
};

TEST(WaitServingOthers, AnswersSentMessagesAndComCallsAndLeavesPostedMessagesInputAndPaint) {
  test::RecordingMessageBoxes boxes;
  ui::Application app(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes});
  ASSERT_TRUE(app.EnsureOle());
  Seen seen;
  const HWND window = CreateCountingWindow(seen);
  ::SetForegroundWindow(window);
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  // Input and a repaint waiting before the wait begins.
  test::PressKey('A');
  ASSERT_TRUE(test::WaitUntil([] { return (HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) != 0; }, 5s))
      << "the key never reached this thread";
  ::InvalidateRect(window, nullptr, TRUE);
  seen = {};

  CountingDispatch object;
  IStream* marshalled = nullptr;
  ASSERT_EQ(::CoMarshalInterThreadInterfaceInStream(IID_IDispatch, &object, &marshalled), S_OK);
  const ui::OwnedHandle finished(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const ui::OwnedHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  LRESULT answer = 0;
  UINT count = 0;
  HRESULT called = E_FAIL;
  std::thread other([&] {
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(window, kAsk, 0, 0, SMTO_NORMAL, 20000, &result)) {
      answer = static_cast<LRESULT>(result);
    }
    ::PostMessageW(window, kPosted, 0, 0);
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IDispatch* proxy = nullptr;
    if (SUCCEEDED(::CoGetInterfaceAndReleaseStream(marshalled, IID_IDispatch,
                                                   reinterpret_cast<void**>(&proxy)))) {
      called = proxy->GetTypeInfoCount(&count);
      proxy->Release();
    }
    ::CoUninitialize();
    ::SetEvent(finished.Get());
  });
  // The deadline: a call left unanswered ends the wait all the same.
  std::thread deadline([&] {
    ::WaitForSingleObject(finished.Get(), 30000);
    ::SetEvent(done.Get());
  });
  int rounds = 0;
  ui::WaitServingOthers(done.Get(), [&] { ++rounds; });
  const bool answeredInTime = ::WaitForSingleObject(finished.Get(), 0) == WAIT_OBJECT_0;
  const Seen during = seen;
  const bool postedQueued = ::PeekMessageW(&message, window, kPosted, kPosted, PM_NOREMOVE);
  const bool keyQueued = (HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) != 0;
  RECT update{};
  const bool paintPending = ::GetUpdateRect(window, &update, FALSE) != FALSE;
  // A call left unanswered is answered now, so that the other thread can end.
  const HANDLE otherFinished = finished.Get();
  do {
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  } while (::MsgWaitForMultipleObjectsEx(1, &otherFinished, INFINITE, QS_ALLINPUT,
                                         MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0);
  other.join();
  deadline.join();

  EXPECT_TRUE(answeredInTime);
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(called, S_OK);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(object.calls, 1);
  EXPECT_EQ(object.callThread, ::GetCurrentThreadId());
  EXPECT_GE(rounds, 1);
  EXPECT_EQ(during.asked, 1);
  EXPECT_EQ(during.posted, 0);
  EXPECT_EQ(during.paints, 0);
  EXPECT_TRUE(postedQueued);
  EXPECT_TRUE(keyQueued);
  EXPECT_TRUE(paintPending);
  ::DestroyWindow(window);
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(FrontWindowOfProcess, IsItsVisibleUnownedTopLevelWindowHighestInTheZOrder) {
  auto create = [](HWND owner, DWORD style) {
    return ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | style, 10, 10, 50, 50, owner, nullptr,
                             nullptr, nullptr);
  };
  const HWND lower = create(nullptr, WS_VISIBLE);
  const HWND upper = create(nullptr, WS_VISIBLE);
  const HWND hidden = create(nullptr, 0);
  const HWND owned = create(upper, WS_VISIBLE);
  const DWORD self = ::GetCurrentProcessId();
  auto raise = [](HWND window) {
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  };
  raise(lower);
  raise(upper);
  raise(hidden);
  raise(owned);
  EXPECT_EQ(ui::FrontWindowOfProcess(self), upper) << "owned and hidden windows do not count";
  raise(lower);
  EXPECT_EQ(ui::FrontWindowOfProcess(self), lower);
  ::ShowWindow(lower, SW_MINIMIZE);
  raise(lower);
  EXPECT_EQ(ui::FrontWindowOfProcess(self), lower) << "a minimised window counts";
  ::ShowWindow(lower, SW_HIDE);
  EXPECT_EQ(ui::FrontWindowOfProcess(self), upper);
  EXPECT_EQ(ui::FrontWindowOfProcess(0), nullptr);
  for (HWND window : {owned, hidden, upper, lower}) ::DestroyWindow(window);
  EXPECT_EQ(ui::FrontWindowOfProcess(self), nullptr);
}

}  // namespace
