/*
 * Multiplies a voice's clamped volume by two slider fractions: a music voice at 0.5 with master 80
 * and music 50 is heard at 0.2.
 */
#include "render/sound/volume_levels.h"

#include <algorithm>

namespace hd {

bool isMusicClip(std::string_view clipName) { return clipName.ends_with("_music"); }

float heardVolume(float voiceVolume, bool muted, bool music, const VolumeLevels& levels) {
  if (muted) return 0.0f;
  auto fraction = [](int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; };
  return std::clamp(voiceVolume, 0.0f, 1.0f) * fraction(levels.master) * fraction(music ? levels.music : levels.effects);
}

}  // namespace hd
