// The ALSA library prints its own errors on stderr (a machine with no sound card gets a dozen lines of
// "cannot find card" while SDL probes it). The game says once itself that it has no sound, so those
// lines are silenced: ALSA's error handler, set through the library SDL loads, drops them.
#pragma once

namespace hd {

/// Drops ALSA's own error lines for the rest of the process. Does nothing where the library is not
/// installed (SDL then cannot use it either).
void silenceAlsaErrors();

}  // namespace hd
