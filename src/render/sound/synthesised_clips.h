// The samples of the clips a window plays, made by the clip synthesiser from the content's scores and
// kept for the bank's life. prepare queues every clip with a score on the bank's worker thread at
// start-up, the interface sounds first (about 1 ms each), then the music and jingles (55-113 ms of work
// each), so the game thread never waits for them and the mixer plays them silent (in step) until they
// are ready. A clip first asked for later is made at once on the asking thread when at most
// kInlineSeconds long, on the worker otherwise.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "render/sound/pcm_clip.h"
#include "render/sound/score_book.h"

namespace hd {

struct AudioClip;
class AudioLibrary;
class Log;

class SynthesisedClips {
 public:
  /// Clips at most this long are made on the asking thread (the interface sounds: about 1 ms each).
  static constexpr double kInlineSeconds = 1.0;
  /// Clips longer than this are made only this long (five minutes, 58 MB); the rest plays silent.
  static constexpr double kMaxSeconds = 300.0;

  /// Plays the clips `scores` has scores for; the others get the generic tone. Warnings (a clip without
  /// a score, an over-long clip) go to `log`.
  explicit SynthesisedClips(Log& log, ScoreBook scores = {});
  /// Waits for the clip being made, if any; the rest of the queue is dropped.
  ~SynthesisedClips();

  /// The samples of `clip`, made or queued on the first call. A clip without a score gets the generic
  /// tone and one warning line.
  const PcmClip* samplesFor(const AudioClip& clip) { return samplesFor(clip, false); }
  /// Queues every clip of `library` with a score on the worker, the short ones first, in the score
  /// file's order (ready within about 3 ms), then the music and jingles, so start-up costs the game thread almost nothing.
  void prepare(const AudioLibrary& library);

 private:
  struct Job {
    PcmClip* clip;
    const Score* score;  // null: the generic tone
    int64_t frames;
  };
  const PcmClip* samplesFor(const AudioClip& clip, bool onWorker);
  void work();

  Log& log_;
  const ScoreBook scores_;  // read by the worker too: never changed
  std::unordered_map<const AudioClip*, std::unique_ptr<PcmClip>> clips_;  // game thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;  // started with the first long clip
};

}  // namespace hd
