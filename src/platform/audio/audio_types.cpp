/*
 * Describes AudioSource to the type registry: the properties and fields that can be read and set
 * by name, and the operations that can be called by name.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerAudioTypes() {
  // Clip and volume go through their setters, so writing a clip name also stops the source and a
  // volume of 1.5 is stored as 1.
  TypeRegistry::instance()
      .add<AudioSource>("AudioSource")
      .property<std::string>("clip", [](const AudioSource& s) { return s.clipName(); },
                             [](AudioSource& s, const std::string& v) { s.setClipName(v); })
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                       [](AudioSource& s, const float& v) { s.setVolume(v); })
      .operation("Play", &AudioSource::play)
      .operation("Stop", &AudioSource::stop);
}

}  // namespace hd
