/*
 * Each edit takes the same path: copy the settings, let the rows change them in place, then pass
 * the copy to apply, which compares old with new to find what must be acted on.
 */
#include "app/window_settings_link.h"

#include "render/input/keyboard_device.h"
#include "render/sound/sdl_audio_device.h"
#include "render/window.h"

namespace hd {

WindowSettingsLink::WindowSettingsLink(DesktopSettings& settings, Window& window, SdlAudioDevice* sound,
                                       KeyboardDevice* keyboard, std::function<void()> save)
    : settings_(settings), rows_(settings), window_(window), sound_(sound), keyboard_(keyboard), save_(std::move(save)) {
  installed = this;
}

WindowSettingsLink::~WindowSettingsLink() {
  // A link constructed later has replaced the pointer, and must stay installed when this one goes.
  if (installed == this) installed = nullptr;
}

void WindowSettingsLink::closed() {
  // Ends a pending remap first, so a key pressed after closing is not caught as a binding.
  rows_.stopWaiting();
  if (save_) save_();
}

void WindowSettingsLink::setSlider(std::string_view row, float value) {
  const DesktopSettings before = settings_;
  rows_.setSlider(row, value);
  apply(before);
}

void WindowSettingsLink::step(std::string_view row, int direction) {
  const DesktopSettings before = settings_;
  rows_.step(row, direction);
  apply(before);
}

void WindowSettingsLink::offerKey(int scancode) {
  const DesktopSettings before = settings_;
  rows_.offerKey(static_cast<SDL_Scancode>(scancode));
  apply(before);
}

void WindowSettingsLink::apply(const DesktopSettings& before) {
  const DesktopSettings& now = settings_;
  // Volumes are sent on every change, whichever row moved; the calls below need a difference, so
  // dragging a volume never resizes the window.
  if (sound_) sound_->setVolumes({now.masterVolume, now.musicVolume, now.effectsVolume});
  if (now.fullscreen != before.fullscreen) window_.setFullscreen(now.fullscreen);
  if (now.windowWidth != before.windowWidth || now.windowHeight != before.windowHeight)
    window_.setWindowedSize(now.windowWidth, now.windowHeight);
  if (now.vsync != before.vsync) window_.setVsync(now.vsync);
  if (keyboard_ && !(now.keys == before.keys)) keyboard_->setBindings(now.keys);
}

}  // namespace hd
