/*
 * Copies the voices, so they stay readable after the call.
 */
#include "platform/audio/audio_silent_device.h"

namespace hd {

void SilentAudioDevice::update(const std::vector<AudioVoice>& voices, bool paused) {
  voices_ = voices;
  paused_ = paused;
}

}  // namespace hd
