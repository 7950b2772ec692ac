// The application service behaviours use: the game's identifier, opening links on the desktop,
// quitting, the frame-rate cap and the screen sleep time-out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/app_config.h"
#include "platform/services/url_opener.h"

namespace hd {

class Log;

class Application {
 public:
  /// sleepTimeout value: keep the screen awake while the game runs.
  static constexpr int kNeverSleep = -1;
  /// sleepTimeout value: leave it to the desktop's own setting (the default).
  static constexpr int kSystemSleepSetting = -2;
  /// targetFrameRate value: no cap (a window presents with vsync); the default.
  static constexpr int kNoFrameRateCap = -1;

  Application(AppConfig config, std::unique_ptr<UrlOpener> opener, Log& log)
      : config_(std::move(config)), opener_(std::move(opener)), log_(log) {}

  /// The game's reverse-domain identifier from content/config/app.json.
  const std::string& identifier() const { return config_.identifier; }
  const AppConfig& config() const { return config_; }

  /// Checks `url` (see checkUrl) and hands an allowed one to the opener: an info line for an opened
  /// link, a warning line for a refused one or one the opener could not take. True when handed over.
  bool openUrl(std::string_view url);
  UrlOpener& opener() { return *opener_; }

  /// Asks the frame loop to end the run after the current frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Frames per second to cap a window at; 0 or less is no cap. Headless runs ignore it.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  /// Seconds of no input before the screen may sleep, or kNeverSleep / kSystemSleepSetting.
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

 private:
  AppConfig config_;
  std::unique_ptr<UrlOpener> opener_;
  Log& log_;
  bool quitRequested_ = false;
  int targetFrameRate_ = kNoFrameRateCap;
  int sleepTimeout_ = kSystemSleepSetting;
};

}  // namespace hd
