#include "win32/serving_wait.h"

namespace ui {
namespace {

// Windows takes a thread that has not looked at its queue for five seconds for
// one that has stopped responding: it greys its windows and offers to end it.
constexpr DWORD kQueueLookInterval = 1000;

// What wakes the wait: a sent message, or a posted one (which may be a COM call).
constexpr DWORD kWakeFor = QS_SENDMESSAGE | QS_POSTMESSAGE;

// The window through which COM hands this thread's apartment the calls made from
// other apartments and processes, once there is one.
HWND ComCallWindowOfThisThread() {
  const DWORD thread = ::GetCurrentThreadId();
  for (HWND window = nullptr;
       (window = ::FindWindowExW(HWND_MESSAGE, window, L"OleMainThreadWndClass", nullptr));) {
    if (::GetWindowThreadProcessId(window, nullptr) == thread) return window;
  }
  return nullptr;
}

void ServeSentMessages() {
  // The system hands sent messages to their windows inside PeekMessage. Asked
  // for sent messages only, it takes no posted message or input off the queue.
  MSG message{};
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void ServeComCalls() {
  const HWND window = ComCallWindowOfThisThread();
  if (!window) return;
  MSG message{};
  while (::PeekMessageW(&message, window, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

}  // namespace

void WaitServingOthers(HANDLE object, const std::function<void()>& afterServing) {
  for (;;) {
    // Marks what is queued now as seen, so that only what arrives from here on
    // wakes the wait; what is already there is served just below.
    ::GetQueueStatus(kWakeFor);
    ServeSentMessages();
    ServeComCalls();
    if (afterServing) afterServing();
    const DWORD woken = ::MsgWaitForMultipleObjectsEx(1, &object, kQueueLookInterval, kWakeFor, 0);
    if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) return;
  }
}

}  // namespace ui
