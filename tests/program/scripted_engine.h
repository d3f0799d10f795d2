#pragma once

// A media player whose answers a test scripts: it records what it is asked to
// do, answers queries from its fields, fails the calls a test names, and sends
// reports the way the real player does (whatever a handler throws goes to the
// application's error report).

#include "ui/application.h"
#include "ui/embedding/media_engine.h"
#include "ui/error.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace test {

class ScriptedEngine final : public ui::MediaEngine {
 public:
  explicit ScriptedEngine(ui::Application& app) : app_(app) {}

  // What it answers.
  int volume = 50;
  double position = 0;
  double duration = 0;
  // The calls that fail, by the names the log uses: "url", "play", "pause",
  // "stop", "seek", "volume" (setting it), and the queries "position?",
  // "duration?", "volume?".
  std::set<std::string> failing;
  // What it was asked to do, in order: "url <address>", "play", "pause",
  // "stop", "seek <seconds>", "volume <0..100>". Queries are not logged.
  std::vector<std::string> log;

  ui::MediaEvents* Events() const { return events_; }

  // A report from the player, as the real one gives it.
  void Report(const std::function<void(ui::MediaEvents&)>& report) {
    if (!events_) return;
    try {
      report(*events_);
    } catch (...) {
      app_.HandleException();
    }
  }

  void SetUrl(const std::wstring& url) override {
    Command("url", "url " + std::string(url.begin(), url.end()));
  }
  void Play() override { Command("play", "play"); }
  void Pause() override { Command("pause", "pause"); }
  void Stop() override { Command("stop", "stop"); }
  double CurrentPosition() override {
    Query("position?");
    return position;
  }
  void SetCurrentPosition(double seconds) override {
    Command("seek", "seek " + Number(seconds));
    position = seconds;
  }
  double Duration() override {
    Query("duration?");
    return duration;
  }
  int Volume() override {
    Query("volume?");
    return volume;
  }
  void SetVolume(int value) override {
    Command("volume", "volume " + std::to_string(value));
    volume = value;
  }
  void SetEvents(ui::MediaEvents* events) override { events_ = events; }
  HWND Window() const override { return nullptr; }

 private:
  static std::string Number(double value) {
    return value == std::floor(value) ? std::to_string(static_cast<long long>(value))
                                      : std::to_string(value);
  }
  void Query(const std::string& name) const {
    if (failing.count(name)) throw ui::Error(L"The media player cannot answer. Not implemented");
  }
  void Command(const std::string& name, std::string entry) {
    if (failing.count(name)) {
      throw ui::Error(L"The media player cannot " + std::wstring(name.begin(), name.end()) +
                      L". Not implemented");
    }
    log.push_back(std::move(entry));
  }

  ui::Application& app_;
  ui::MediaEvents* events_ = nullptr;
};

}  // namespace test
