#pragma once

// Waiting on the GUI thread without leaving other programs waiting for it.

#include <windows.h>

#include <functional>

namespace ui {

// Returns once `object` is signalled (or is no object to wait on). Meanwhile the
// thread still answers what other threads and programs ask of it and wait for:
// messages sent to its windows (a SendMessage to all top-level windows, a restore
// request, a close request) and calls into its COM apartment (a screen reader
// reading a control). Posted messages and input stay queued for the message loop,
// and nothing is repainted. `afterServing` (may be empty) runs after each round
// of answers, outside every message handler.
void WaitServingOthers(HANDLE object, const std::function<void()>& afterServing);

}  // namespace ui
