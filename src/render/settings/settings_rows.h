// The settings screen's rows over a DesktopSettings: what each row shows, how a press changes it, the
// volume sliders' values, and remapping a key (a press waits for the next key, which is granted or
// refused with the reason). Rows are named: "masterVolume", "musicVolume", "effectsVolume",
// "fullscreen", "windowSize", "vsync", "frameCap", "renderScale", "pauseOnFocusLoss", and "key.ACTION" for each key
// action ("key.moveUp", ...). Free of SDL's video and of the game: the window applies what changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/settings/desktop_settings.h"

namespace hd {

/// The window sizes the screen offers, in window units, smallest first.
inline constexpr std::array<std::array<int, 2>, 5> kWindowSizes = {
    {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

class SettingsRows {
 public:
  explicit SettingsRows(DesktopSettings& settings) : settings_(settings) {}

  /// What the row shows now: "70", "On", "1280 × 720", "60 fps", "W"; "Press a key" on the key row
  /// waiting for one; empty for a row name that is none of these.
  std::string text(std::string_view row) const;
  /// A volume row's value as a slider's, 0-1 (0 for other rows).
  float slider(std::string_view row) const;
  /// A volume slider was moved to `value` (0-1): the volume is its nearest whole percent.
  void setSlider(std::string_view row, float value);
  /// The row's control was pressed towards `direction` (+1 or -1): a volume moves by 10, a switch
  /// turns over, a choice goes to the next or previous one (round), a key row waits for a key (or
  /// stops waiting when it already does). Any press ends another row's wait.
  void step(std::string_view row, int direction);

  /// The key action waiting for its key, if any.
  std::optional<KeyAction> waitingForKey() const { return waiting_; }
  /// The next key pressed while one waits: it is given to the action unless refused. Ends the wait.
  void offerKey(SDL_Scancode key);
  /// Stops waiting for a key (the screen closed).
  void stopWaiting() { waiting_.reset(); }

  /// A line about the last key press: what the waiting row wants, a refusal, or empty.
  const std::string& notice() const { return notice_; }

 private:
  int* volume(std::string_view row) const;

  DesktopSettings& settings_;
  std::optional<KeyAction> waiting_;
  std::string notice_;
};

}  // namespace hd
