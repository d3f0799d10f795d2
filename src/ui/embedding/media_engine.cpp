#include "ui/embedding/media_engine.h"

#include "ui/application.h"
#include "ui/embedding/ole_container.h"
#include "ui/error.h"
#include "ui/picture.h"
#include "win32/system_calls.h"

#include <wmp.h>
#include <wmpids.h>

namespace ui {

namespace {

// Throws the error of a call the player refused: "The media player cannot <action>. <why>".
void Check(HRESULT result, const wchar_t* action) {
  if (FAILED(result))
    ThrowIfFailed(result, (std::wstring(L"The media player cannot ") + action).c_str());
}

class Bstr {
 public:
  explicit Bstr(const std::wstring& text)
      : text_(sys::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!text_) throw Error(L"Out of memory");
  }
  ~Bstr() { sys::SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

double Number(VARIANTARG& value) {
  VARIANT number;
  sys::VariantInit(&number);
  return SUCCEEDED(sys::VariantChangeType(&number, &value, 0, VT_R8)) ? number.dblVal : 0;
}

// Receives the player's reports (the _WMPOCXEvents dispinterface) and hands the
// ones the window knows to its MediaEvents. The boundary for their handlers:
// nothing they throw leaves Invoke.
class EventSink final : public IDispatch {
 public:
  explicit EventSink(Application& app) : app_(app) {}

  void SetTarget(MediaEvents* events) { events_ = events; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(_WMPOCXEvents)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (!events_) return S_OK;
    try {
      switch (id) {
        case DISPID_WMPCOREEVENT_POSITIONCHANGE:
          // Arguments come last first: (oldPosition, newPosition).
          if (parameters && parameters->cArgs >= 2) {
            events_->PositionChange(Number(parameters->rgvarg[1]), Number(parameters->rgvarg[0]));
          }
          break;
        case DISPID_WMPCOREEVENT_ERROR:
          events_->PlayerError();
          break;
        case DISPID_WMPCOREEVENT_WARNING:
          events_->PlayerWarning();
          break;
        case DISPID_WMPCOREEVENT_MEDIAERROR:
          events_->MediaError();
          break;
        case DISPID_WMPCOREEVENT_MEDIACHANGE:
        case DISPID_WMPCOREEVENT_CURRENTITEMCHANGE:
          events_->MediaChange();
          break;
        default:
          break;
      }
    } catch (...) {
      app_.HandleException();
    }
    return S_OK;
  }

 private:
  ~EventSink() = default;

  Application& app_;
  MediaEvents* events_ = nullptr;
  ULONG references_ = 1;
};

class WmpEngine final : public MediaEngine {
 public:
  WmpEngine(Application& app, HWND parent, const Bounds& bounds)
      : container_(app), sink_(ComPtr<EventSink>::Attach(new EventSink(app))) {
    container_.Create(parent, bounds, __uuidof(WindowsMediaPlayer));
    const auto& object = container_.Object();
    Check(object->QueryInterface(__uuidof(IWMPPlayer4),
                                 reinterpret_cast<void**>(player_.ReleaseAndGetAddressOf())),
          L"start");
    Check(player_->get_controls(controls_.ReleaseAndGetAddressOf()), L"start");
    Check(player_->get_settings(settings_.ReleaseAndGetAddressOf()), L"start");

    // No user interface of its own: the window around it has the buttons. A
    // setting the player does not have (Wine's has few) keeps its default.
    for (const HRESULT result : {
             player_->put_uiMode(Bstr(L"none").Get()),
             settings_->put_autoStart(VARIANT_TRUE),
             settings_->put_volume(50),
             settings_->put_mute(VARIANT_FALSE),
             settings_->put_rate(1),
             settings_->put_balance(0),
             settings_->put_playCount(1),
             player_->put_enableContextMenu(VARIANT_FALSE),
             settings_->put_enableErrorDialogs(VARIANT_FALSE),
             player_->put_stretchToFit(VARIANT_FALSE),
             player_->put_fullScreen(VARIANT_FALSE),
             player_->put_windowlessVideo(VARIANT_FALSE),
             player_->put_enabled(VARIANT_TRUE),
             settings_->put_invokeURLs(VARIANT_TRUE),
         }) {
      if (result != E_NOTIMPL) Check(result, L"take its settings");
    }

    ComPtr<IConnectionPointContainer> points;
    Check(player_->QueryInterface(__uuidof(IConnectionPointContainer),
                                  reinterpret_cast<void**>(points.ReleaseAndGetAddressOf())),
          L"start");
    Check(points->FindConnectionPoint(__uuidof(_WMPOCXEvents), events_.ReleaseAndGetAddressOf()),
          L"start");
    Check(events_->Advise(sink_.Get(), &cookie_), L"start");
  }

  ~WmpEngine() override {
    sink_->SetTarget(nullptr);
    if (cookie_) events_->Unadvise(cookie_);
  }

  void SetUrl(const std::wstring& url) override {
    Check(player_->put_URL(Bstr(url).Get()), L"open the medium");
  }
  void Play() override { Check(controls_->play(), L"play"); }
  void Pause() override { Check(controls_->pause(), L"pause"); }
  void Stop() override { Check(controls_->stop(), L"stop"); }
  double CurrentPosition() override {
    double seconds = 0;
    Check(controls_->get_currentPosition(&seconds), L"tell the position");
    return seconds;
  }
  void SetCurrentPosition(double seconds) override {
    Check(controls_->put_currentPosition(seconds), L"seek");
  }
  double Duration() override {
    ComPtr<IWMPMedia> media;
    Check(player_->get_currentMedia(media.ReleaseAndGetAddressOf()), L"tell the length");
    double seconds = 0;
    if (media) Check(media->get_duration(&seconds), L"tell the length");
    return seconds;
  }
  int Volume() override {
    long volume = 0;
    Check(settings_->get_volume(&volume), L"tell the volume");
    return static_cast<int>(volume);
  }
  void SetVolume(int volume) override { Check(settings_->put_volume(volume), L"set the volume"); }
  void SetEvents(MediaEvents* events) override { sink_->SetTarget(events); }
  HWND Window() const override { return container_.Handle(); }

 private:
  OleContainer container_;
  ComPtr<EventSink> sink_;
  ComPtr<IWMPPlayer4> player_;
  ComPtr<IWMPControls> controls_;
  ComPtr<IWMPSettings> settings_;
  ComPtr<IConnectionPoint> events_;
  DWORD cookie_ = 0;
};

}  // namespace

std::unique_ptr<MediaEngine> CreateWindowsMediaPlayer(Application& app, HWND parent,
                                                      const Bounds& bounds) {
  return std::make_unique<WmpEngine>(app, parent, bounds);
}

ComPtr<IDispatch> NewMediaPlayerEventSink(Application& app, MediaEvents* events) {
  auto* sink = new EventSink(app);
  sink->SetTarget(events);
  return ComPtr<IDispatch>::Attach(sink);
}

}  // namespace ui
