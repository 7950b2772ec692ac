// An audio clip asset: a name and a length. The samples themselves are the audio device's business.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/frame_time.h"

namespace hd {

struct AudioClip {
  /// Unique within its library; what scene files and content name the clip by.
  std::string name;
  /// Length in nanoseconds, round(seconds × 1e9): the unit playback positions advance in.
  int64_t lengthNs = 0;

  double lengthSeconds() const { return nsToSeconds(lengthNs); }
};

}  // namespace hd
