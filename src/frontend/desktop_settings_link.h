// What the settings screen asks of the program it runs in: the player's desktop settings (volumes,
// window, frame pacing, focus pause, keys) as named rows it shows and changes. The game keeps none of
// them; the homeday window installs the link for as long as it runs (src/app), and without one
// (headless runs, scenario scripts) the screen says the settings belong to the window.
#pragma once

#include <string>
#include <string_view>

namespace game {

class DesktopSettingsLink {
 public:
  /// The link of the window that runs now, or null.
  static DesktopSettingsLink* installed;

  virtual ~DesktopSettingsLink() = default;
  /// What the row shows ("70", "On", "W", "Press a key").
  virtual std::string text(std::string_view row) const = 0;
  /// A volume row's value, 0-1.
  virtual float slider(std::string_view row) const = 0;
  /// A volume slider was dragged to `value` (heard at once).
  virtual void setSlider(std::string_view row, float value) = 0;
  /// The row's control was pressed towards `direction` (+1, -1).
  virtual void step(std::string_view row, int direction) = 0;
  /// A line for the player about the last change (a key refused, the key awaited), or empty.
  virtual std::string notice() const = 0;
  /// The screen closed: stop waiting for a key and keep what was set.
  virtual void closed() = 0;
};

}  // namespace game
