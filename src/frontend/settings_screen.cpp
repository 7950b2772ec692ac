/*
 * Settings pass both ways between the widgets and the installed DesktopSettingsLink. While the
 * screen is visible, each frame first pushes the sliders the player has moved into the link, then
 * refresh pulls texts, slider positions and the notice back out of it. That order matters: pulling
 * first would overwrite a drag before it was read. The row buttons step a value through the link
 * and refresh at once, and with no link installed the rows show "-".
 */
#include "frontend/settings_screen.h"

#include "frontend/desktop_settings_link.h"
#include "frontend/sounds_controller.h"
#include "platform/core/scene_object.h"

namespace game {

DesktopSettingsLink* DesktopSettingsLink::installed = nullptr;

namespace {

constexpr const char* kNoWindow = "These settings are the window's: play in the window to change them.";

void playButtonSound() {
  if (SoundsController::Instance) SoundsController::Instance->ButtonSound();
}

}  // namespace

void SettingsScreen::onStart() { refresh(); }

void SettingsScreen::onFrame() {
  DesktopSettingsLink* link = DesktopSettingsLink::installed;
  if (link && screen && screen->activeInHierarchy()) {
    // The three lists may differ in length, so the shortest one sets the limit. shownSliders_ is
    // empty until the first refresh, which keeps a slider's authored position from being pushed as
    // if it were a drag.
    for (size_t i = 0; i < sliders.size() && i < sliderRows.size() && i < shownSliders_.size(); ++i)
      if (sliders[i] && sliders[i]->value() != shownSliders_[i]) link->setSlider(sliderRows[i], sliders[i]->value());
  }
  refresh();
}

void SettingsScreen::refresh() {
  DesktopSettingsLink* link = DesktopSettingsLink::installed;
  for (size_t i = 0; i < values.size() && i < rows.size(); ++i)
    if (values[i]) values[i]->setText(link ? link->text(rows[i]) : "-");
  shownSliders_.assign(sliders.size(), 0.0f);
  for (size_t i = 0; i < sliders.size() && i < sliderRows.size(); ++i) {
    if (!sliders[i]) continue;
    if (link) sliders[i]->setValue(link->slider(sliderRows[i]));
    // The value is read back from the slider, not taken from the link, so that an adjustment made
    // by the slider itself is not mistaken for a drag in the next frame.
    shownSliders_[i] = sliders[i]->value();
  }
  if (notice) notice->setText(link ? link->notice() : kNoWindow);
}

void SettingsScreen::Open() {
  if (screen) screen->setActive(true);
  playButtonSound();
  refresh();
}

void SettingsScreen::Close() {
  if (DesktopSettingsLink* link = DesktopSettingsLink::installed) link->closed();
  if (screen) screen->setActive(false);
  playButtonSound();
}

void SettingsScreen::Increase(const std::string& row) {
  if (DesktopSettingsLink* link = DesktopSettingsLink::installed) link->step(row, +1);
  playButtonSound();
  refresh();
}

void SettingsScreen::Decrease(const std::string& row) {
  if (DesktopSettingsLink* link = DesktopSettingsLink::installed) link->step(row, -1);
  playButtonSound();
  refresh();
}

}  // namespace game
