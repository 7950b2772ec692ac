// The player's three volume sliders and how they scale what the game plays. The game decides what
// sounds (its music and effects switches mute or skip voices); the sliders only scale what it lets
// through: heard = the voice's own volume × master × (music or effects), each slider 0-100. A muted
// voice stays silent whatever the sliders say. Music is told from effects by the clip's name: the
// content names every music clip "..._music".
#pragma once

#include <string_view>

namespace hd {

struct VolumeLevels {
  int master = 100;
  int music = 100;
  int effects = 100;
  bool operator==(const VolumeLevels&) const = default;
};

/// Whether the clip called `clipName` is music (its name ends in "_music").
bool isMusicClip(std::string_view clipName);

/// The volume a voice is heard at, 0-1: 0 when `muted`, else `voiceVolume` scaled by the sliders
/// (each clamped to 0-100).
float heardVolume(float voiceVolume, bool muted, bool music, const VolumeLevels& levels);

}  // namespace hd
