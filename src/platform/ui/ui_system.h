// The UI's part of step 8: colour cross-fades of images advance on game time. Only running fades are
// visited; a fade ends when it reaches its target or its image is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace hd {

class Image;

class UiSystem : public EngineSystem {
 public:
  /// Starts the cross-fade of `image` from its colour now to `target` over `durationSeconds` of game
  /// time, replacing one already running on it; <= 0 sets the target at once. See Image::crossFadeColor.
  void crossFade(Image& image, const Color& target, float durationSeconds);
  /// Fades still running.
  size_t runningFades() const { return fades_.size(); }

  void advance() override;
  void componentDestroyed(Component& component) override;

 private:
  struct Fade {
    Ref<Image> image;
    Color start;
    Color target;
    double durationSeconds = 0.0;
    int64_t startFrame = 0;
    int64_t elapsedNs = 0;  // game time over the step-8 passes that found the image active
  };
  std::vector<Fade> fades_;
};

/// Registers the UI component types (Rect, Text, Image, Button, Slider, CanvasGroup, WorldSprite) and
/// their scene fields with the type registry (registerPlatformTypes calls it).
void registerUiTypes();

}  // namespace hd
