/*
 * A repeating call flips one flag that drives both lights in opposition.
 */
#include "interactions/siren_light.h"

#include "platform/core/scene_object.h"

namespace game {

void Siren_Light::onStart() { repeat([this] { LightOn(); }, 0.0, speed, "LightOn"); }

void Siren_Light::LightOn() {
  // Flipped before use, so the first call lights Light1.
  IsRed = !IsRed;
  Light1->setActive(IsRed);
  Light2->setActive(!IsRed);
}

}  // namespace game
