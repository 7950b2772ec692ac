// How far a swinging part of a prop (a car's door) stands open over the seconds of its motion: it
// swings open quickly, slowing as it reaches the end, stays open a moment (someone gets in or out) and
// swings shut again, easing in and out.
#pragma once

namespace hd {

/// The share of its full swing a part stands open `elapsed` seconds into a motion of `seconds`: 0 at
/// the start, 1 from kSwingOpenShare to kSwingHoldShare of the way, 0 again at the end and outside it
/// (before it, after it, or not a number).
float swingShare(float elapsed, float seconds);

/// Where in the motion (shares of its seconds) the part is fully open, and where it starts to shut.
inline constexpr float kSwingOpenShare = 0.25f;
inline constexpr float kSwingHoldShare = 0.55f;

}  // namespace hd
