// The settings screen, reached from the main menu and from a level's pause screen: rows of the
// player's desktop settings, each with a value text and buttons to change it (and a slider for the
// volumes), read from and written to the installed DesktopSettingsLink. It keeps the texts and
// sliders in step with the link every frame, whatever the time scale, so a dragged volume is heard at
// once and a key pressed for a remap shows at once. The screen is its own object, shown by Open and
// hidden by Close; the buttons call Increase or Decrease with their row's name.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace game {

class SettingsScreen : public hd::Component {
 public:
  /// The rows shown, by name (desktop_settings_link.h), and the text showing each row's value (same
  /// order; a null text shows nothing).
  std::vector<std::string> rows;
  std::vector<hd::Ref<hd::Text>> values;
  /// The volume rows' sliders and their rows.
  std::vector<std::string> sliderRows;
  std::vector<hd::Ref<hd::Slider>> sliders;
  /// The line under the rows: a remap's prompt or refusal, or that the settings need the window.
  hd::Ref<hd::Text> notice;
  /// The screen's object (shown by Open, hidden by Close).
  hd::ObjectRef screen;

  void onStart() override;
  void onFrame() override;

  void Open();
  void Close();
  void Increase(const std::string& row);
  void Decrease(const std::string& row);

 private:
  void refresh();

  std::vector<float> shownSliders_;  // what the sliders were last set to, to tell a drag
};

}  // namespace game
