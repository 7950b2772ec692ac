/*
 * Keeps one main voice and a list of one-shot voices, each a clip with its own position in
 * nanoseconds. Starting a voice also puts the source on the AudioSystem's list; from then on the
 * system's advance() moves the voices through advanceVoices, unless held, and reads them through
 * collectVoices until none is left. A clip name set before creation is only recorded, and onCreate
 * or a later play() looks it up in the library.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace hd {

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setClip(const AudioClip* clip) {
  stop();
  clip_ = clip;
  clipName_ = clip ? clip->name : std::string();
}

void AudioSource::setClipName(const std::string& name) {
  // Scene loading sets this before the component is in an engine, so it only records the name.
  stop();
  clip_ = nullptr;
  clipName_ = name;
  if (created_) resolveClip();
}

void AudioSource::resolveClip() {
  if (clip_ || clipName_.empty()) return;
  auto* audio = engine().findSystem<AudioSystem>();
  clip_ = audio ? audio->library().find(clipName_) : nullptr;
  if (!clip_ && warnedClipName_ != clipName_) {
    warnedClipName_ = clipName_;
    engine().log().warning("AudioSource on '{}': no audio clip named '{}'", object().path(), clipName_);
  }
}

double AudioSource::time() const { return main_ ? nsToSeconds(main_->positionNs) : 0.0; }

std::vector<AudioSource::OneShot> AudioSource::oneShots() const {
  std::vector<OneShot> out;
  for (const Voice& v : oneShots_) out.push_back({v.clip, v.startFrame});
  return out;
}

AudioSource::Voice AudioSource::startVoice(const AudioClip* clip) {
  return Voice{clip, 0, engine().time().frame, 0};
}

void AudioSource::listWithSystem() {
  // The flag outlives stop() until the system's next advance(), so stopping and playing again
  // within one frame does not list the source twice.
  if (listed_) return;
  if (auto* audio = engine().findSystem<AudioSystem>()) audio->track(*this);
}

void AudioSource::play() {
  if (!object().activeInHierarchy()) {
    engine().log().warning("AudioSource on '{}': cannot play while the object is inactive", object().path());
    return;
  }
  resolveClip();
  if (!clip_) return;
  main_ = startVoice(clip_);
  listWithSystem();
}

void AudioSource::stop() {
  main_.reset();
  oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClip* clip) {
  if (!clip) return;
  if (!object().activeInHierarchy()) {
    engine().log().warning("AudioSource on '{}': cannot play while the object is inactive", object().path());
    return;
  }
  oneShots_.push_back(startVoice(clip));
  listWithSystem();
}

void AudioSource::onCreate() {
  created_ = true;
  resolveClip();
}

void AudioSource::onDeactivate() { stop(); }

void AudioSource::advanceVoices(int64_t frame, int64_t deltaNs) {
  // Returns true when the voice has ended.
  auto advance = [frame, deltaNs](Voice& v, bool loops) {
    // A voice started in frame 10 first moves in frame 11, so step 8 of frame 10 reports it at
    // position 0.
    if (v.startFrame >= frame) return false;
    v.positionNs += deltaNs;
    int64_t length = v.clip->lengthNs;
    if (v.positionNs < length) return false;
    if (!loops) return true;
    // With a length of 1,000 ns, position 950 plus a delta of 100 wraps to 50. A zero length
    // cannot be a divisor, so the position stays 0.
    v.positionNs = length > 0 ? v.positionNs % length : 0;
    return false;
  };
  if (main_ && advance(*main_, loop)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return advance(v, false); });
}

void AudioSource::collectVoices(std::vector<AudioVoice>& out, uint64_t& nextId) {
  auto report = [&](Voice& v, bool loops) {
    // Id 0 marks a voice not yet reported. play() builds a new Voice, so a restarted clip gets a
    // fresh id while a continuing one keeps its own.
    if (v.id == 0) v.id = ++nextId;
    out.push_back({v.id, v.clip, v.positionNs, volume_, mute, loops});
  };
  if (main_) report(*main_, loop);
  for (Voice& v : oneShots_) report(v, false);
}

}  // namespace hd
