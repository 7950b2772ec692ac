// The game's sounds, made by code: a few voices (FM bells and plucks, a soft bass, a pad, a chime, a
// click, a shaker) with envelopes that start and end on silence, playing a score (score.h, read from
// content by a ScoreBook). A clip without a score gets a quiet generic tone, so new content is heard
// (and warned about) rather than silent. Pure computation: no SDL, no files.
#pragma once

#include <cstdint>
#include <vector>

#include "render/sound/score.h"

namespace hd {

/// No synthesised sample reaches past this fraction of full scale (-6 dBFS), leaving the mixer room
/// to add voices before it clamps. A score's peak is at most this.
constexpr float kSynthPeak = 0.5f;
/// The generic tone's peak: quiet, so an unknown clip is noticed without being a nuisance.
constexpr float kFallbackPeak = 0.1f;

/// `frames` stereo frames (2 × frames interleaved values, 48 kHz) of `score`; the generic tone when it
/// is null. The same score and length always give the same samples.
std::vector<int16_t> synthesiseClip(const Score* score, int64_t frames);

}  // namespace hd
