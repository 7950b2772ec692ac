// The settings screen's link to the window (game::DesktopSettingsLink): the rows over the player's
// desktop settings (settings_rows.h), and each change applied where it acts: the sound device's
// volumes, full screen, the window's size, vsync, the key bindings; the frame cap and the focus pause
// are read by the loop from the settings themselves. A remap waits for the next key the window sees.
// Closing the screen saves the settings. Installed for as long as it lives.
#pragma once

#include <functional>

#include "frontend/desktop_settings_link.h"
#include "render/settings/settings_rows.h"

namespace hd {

class KeyboardDevice;
class SdlAudioDevice;
class Window;

class WindowSettingsLink final : public game::DesktopSettingsLink {
 public:
  /// `sound` and `keyboard` may be null (no sound card, a run without input); `save` writes the
  /// settings (called when the screen closes).
  WindowSettingsLink(DesktopSettings& settings, Window& window, SdlAudioDevice* sound, KeyboardDevice* keyboard,
                     std::function<void()> save);
  ~WindowSettingsLink() override;
  WindowSettingsLink(const WindowSettingsLink&) = delete;
  WindowSettingsLink& operator=(const WindowSettingsLink&) = delete;

  std::string text(std::string_view row) const override { return rows_.text(row); }
  float slider(std::string_view row) const override { return rows_.slider(row); }
  void setSlider(std::string_view row, float value) override;
  void step(std::string_view row, int direction) override;
  std::string notice() const override { return rows_.notice(); }
  void closed() override;

  /// True while a remap waits for its key: the window hands the next key down to offerKey instead.
  bool waitingForKey() const { return rows_.waitingForKey().has_value(); }
  void offerKey(int scancode);

 private:
  void apply(const DesktopSettings& before);

  DesktopSettings& settings_;
  SettingsRows rows_;
  Window& window_;
  SdlAudioDevice* sound_;
  KeyboardDevice* keyboard_;
  std::function<void()> save_;
};

}  // namespace hd
