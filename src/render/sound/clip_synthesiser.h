// The game's sounds, made by code: a few voices (FM bells and plucks, a soft bass, a pad, a chime, a
// click, a shaker) with envelopes that start and end on silence, playing short scores written here. Each
// clip the game knows by name has its own score; any other name gets a quiet generic tone, so new content
// is heard (and warned about) rather than silent. Pure computation: no SDL, no files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace hd {

/// No synthesised sample reaches past this fraction of full scale (-6 dBFS), leaving the mixer room
/// to add voices before it clamps.
constexpr float kSynthPeak = 0.5f;
/// The generic tone's peak: quiet, so an unknown clip is noticed without being a nuisance.
constexpr float kFallbackPeak = 0.1f;

/// True for the names of the game's clips (menu_music, gameplay_music, level_complete_music,
/// level_fail_music, button_click, special_button, pickup).
bool synthesiserKnows(std::string_view name);

/// The names synthesiserKnows: the music, the jingles, then the interface sounds (prepare in
/// synthesised_clips.h makes the short ones first).
std::span<const std::string_view> synthesisedClipNames();

/// True for the clips made to loop: their end joins their start without a step.
bool synthesisedAsLoop(std::string_view name);

/// `frames` stereo frames (2 × frames interleaved values, 48 kHz) of the clip `name`; the generic tone
/// for a name the synthesiser does not know. The same name and length always give the same samples.
std::vector<int16_t> synthesiseClip(std::string_view name, int64_t frames);

}  // namespace hd
