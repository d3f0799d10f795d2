#pragma once

// A media player as the media-player window uses it: a medium by address, play,
// pause, stop, the position and length in seconds, the volume 0..100, and what
// the player reports. Every call that the player refuses throws ui::Error.

#include "ui/control.h"
#include "win32/com.h"

#include <windows.h>

#include <memory>
#include <string>

namespace ui {

class Application;

// What a player reports, as it happens. Player reports arrive from the message
// loop; whatever a handler throws goes to the application's error report.
class MediaEvents {
 public:
  virtual void PositionChange(double oldPosition, double newPosition) = 0;
  virtual void PlayerError() = 0;
  virtual void PlayerWarning() = 0;
  virtual void MediaError() = 0;
  // Another medium, or the current one's details, changed.
  virtual void MediaChange() = 0;

 protected:
  ~MediaEvents() = default;
};

class MediaEngine {
 public:
  virtual ~MediaEngine() = default;

  // Loads the medium at `url` (a file or an address); it plays at once.
  virtual void SetUrl(const std::wstring& url) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual double CurrentPosition() = 0;
  virtual void SetCurrentPosition(double seconds) = 0;
  // The medium's length in seconds; 0 while the player does not know it.
  virtual double Duration() = 0;
  virtual int Volume() = 0;
  virtual void SetVolume(int volume) = 0;

  // Where reports go from now on; nullptr: nowhere.
  virtual void SetEvents(MediaEvents* events) = 0;

  // The player's window in its parent; nullptr when it has none.
  virtual HWND Window() const = 0;
};

// The Windows Media Player control embedded in `parent` at `bounds`, with no
// user interface of its own, playing what it is given at once, volume 50,
// no context menu and no error dialogs of its own. Throws ui::Error when the
// control cannot be created.
std::unique_ptr<MediaEngine> CreateWindowsMediaPlayer(Application& app, HWND parent,
                                                      const Bounds& bounds);

// What receives the Windows Media Player's reports (its _WMPOCXEvents
// dispinterface) and hands PositionChange, Error, Warning, MediaError,
// MediaChange and CurrentItemChange to `events`. Whatever a handler throws goes
// to the application's error report; the player always hears S_OK.
ComPtr<IDispatch> NewMediaPlayerEventSink(Application& app, MediaEvents* events);

}  // namespace ui
