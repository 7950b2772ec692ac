/*
 * Each clip gets one entry on its first request, filled either in place or by a worker thread fed
 * from a locked queue. The pointer is handed out before the samples need exist; the ready flag,
 * stored with release order after they are written, tells another thread when they may be read.
 * The map is used without the lock, so requests must all come from one thread.
 */
#include "render/sound/synthesised_clips.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_library.h"
#include "platform/text/log.h"
#include "render/sound/clip_synthesiser.h"

namespace hd {

SynthesisedClips::SynthesisedClips(Log& log, ScoreBook scores) : log_(log), scores_(std::move(scores)) {}

SynthesisedClips::~SynthesisedClips() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined after the lock is let go: the worker must take it to see stopping_, so joining under it
  // would deadlock.
  if (worker_.joinable()) worker_.join();
}

const PcmClip* SynthesisedClips::samplesFor(const AudioClip& clip, bool onWorker) {
  auto it = clips_.find(&clip);
  if (it != clips_.end()) return it->second.get();
  // Held through a unique_ptr, so the address given to callers and jobs survives a rehash of the
  // map.
  PcmClip* pcm = clips_.emplace(&clip, std::make_unique<PcmClip>()).first->second.get();
  const Score* score = scores_.find(clip.name);
  if (!score) log_.warning("Audio clip '{}' has no sound of its own; it plays a quiet tone", clip.name);
  int64_t frames = clipFrames(clip.lengthNs);
  const int64_t most = static_cast<int64_t>(kMaxSeconds * kAudioSampleRate);
  if (frames > most) {
    log_.warning("Audio clip '{}' is {:.0f} s long; only its first {:.0f} s sound", clip.name, clip.lengthSeconds(), kMaxSeconds);
    frames = most;
  }
  if (!onWorker && clip.lengthSeconds() <= kInlineSeconds) {
    pcm->samples = synthesiseClip(score, frames);
    pcm->ready.store(true, std::memory_order_release);
    return pcm;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({pcm, score, frames});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
  return pcm;
}

void SynthesisedClips::prepare(const AudioLibrary& library) {
  for (bool shortOnes : {true, false})
    for (std::string_view name : scores_.clips())
      if (const AudioClip* clip = library.find(name); clip && (clip->lengthSeconds() <= kInlineSeconds) == shortOnes)
        samplesFor(*clip, true);
}

void SynthesisedClips::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Synthesis runs unlocked, so queueing another clip meanwhile does not wait for it.
    lock.unlock();
    job.clip->samples = synthesiseClip(job.score, job.frames);
    job.clip->ready.store(true, std::memory_order_release);
    lock.lock();
  }
}

}  // namespace hd
