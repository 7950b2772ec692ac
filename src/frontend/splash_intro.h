// The splash screen's animation: the logo pops up, the title fades in after it, and a bar fills over
// the time the splash is shown.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace game {

class SplashIntro : public hd::Component {
 public:
  /// Grows from nothing to its authored size in `popSeconds`, overshooting a little.
  hd::Ref<hd::Rect> logo;
  /// Fades in from transparent over `fadeSeconds`, starting `fadeDelay` after the scene starts.
  hd::Ref<hd::Text> title;
  /// Fills from its minimum to its maximum over `fillSeconds`.
  hd::Ref<hd::Slider> bar;
  float popSeconds = 0.8f;
  float fadeDelay = 0.5f;
  float fadeSeconds = 0.8f;
  float fillSeconds = 5.0f;

  void onStart() override;
  void onFrame() override;

 private:
  void show();

  glm::vec2 logoSize_{0.0f};
  float titleAlpha_ = 1.0f;
  float elapsed_ = 0.0f;  // seconds of game time since the first frame
};

}  // namespace game
