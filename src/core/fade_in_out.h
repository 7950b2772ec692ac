// Tints a full-screen UI image from the colour it shows to one of two authored colours over a short
// time of game time, through the engine's colour cross-fade. The gameplay scene fades to `FadeOut`
// when it starts and on every task change, so `FadeOut` is the colour the scene is seen through.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_image.h"

namespace game {

class FadeInOut : public hd::Component {
 public:
  /// The full-screen image that is tinted.
  hd::Ref<hd::Image> graphic;
  /// Target colour of a fade in.
  hd::Color FadeIn{0.0f, 0.0f, 0.0f, 0.0f};
  /// Target colour of a fade out (typically fully transparent).
  hd::Color FadeOut{0.0f, 0.0f, 0.0f, 0.0f};
  /// Duration of every fade, seconds of game time.
  float time = 0.25f;

  /// Fades to `FadeIn` when `fade` is true, to `FadeOut` when it is false.
  virtual void Fade_In_Out(bool fade);
  /// Fades to `FadeIn`.
  virtual void Fade_In();
  /// Fades to `FadeOut`.
  virtual void Fade_Out();

  /// Calls Fade_In(); what other behaviours and scene controls call.
  void DoFadeIn();
  /// Calls Fade_Out(); what other behaviours and scene controls call.
  void DoFadeOut();

  void onStart() override;
};

}  // namespace game
