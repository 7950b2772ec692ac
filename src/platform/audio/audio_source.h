// An audio source: a clip it plays (once or looping) and one-shot clips that overlap it. Positions
// advance by unscaled time at step 8 (AudioSystem); the global audio pause holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace hd {

struct AudioClip;
struct AudioVoice;
class AudioSystem;

class AudioSource : public Component {
 public:
  /// The clip starts over at its end instead of stopping. One-shots never loop.
  bool loop = false;
  /// Muted voices play on (and advance) unheard.
  bool mute = false;

  /// 0-1.
  float volume() const { return volume_; }
  /// Clamped to 0-1.
  void setVolume(float volume);

  /// The clip, or null (none set, or a name that is not in the audio library).
  const AudioClip* clip() const { return clip_; }
  /// The name of the clip as set, resolved against the AudioSystem's library on creation and on play.
  const std::string& clipName() const { return clipName_; }
  /// Stops the source and rewinds it, even when `clip` is the clip it already holds.
  void setClip(const AudioClip* clip);
  /// The same by library name.
  void setClipName(const std::string& name);

  /// Plays the clip from its start (a playing one starts over). Without a clip, or while the object
  /// is inactive, nothing plays. During the global pause the source reads playing but holds at 0.
  void play();
  /// Stops the clip and every one-shot, and rewinds.
  void stop();
  /// Plays `clip` once from its start, over whatever the source already plays.
  void playOneShot(const AudioClip* clip);
  /// True while the clip or any one-shot plays (including held by the global pause).
  bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
  /// Playback position of the clip, in seconds (0 when it is not playing).
  double time() const;
  /// True while the clip itself (not only a one-shot) plays.
  bool clipPlaying() const { return main_.has_value(); }

  /// A one-shot that sounds now: its clip and the frame it was started in.
  struct OneShot {
    const AudioClip* clip = nullptr;
    int64_t startFrame = 0;
  };
  /// The one-shots sounding now, oldest first.
  std::vector<OneShot> oneShots() const;

  void onCreate() override;
  void onDeactivate() override;

 private:
  friend class AudioSystem;
  struct Voice {
    const AudioClip* clip = nullptr;
    int64_t positionNs = 0;
    int64_t startFrame = 0;  // a voice starts advancing in the frame after it began
    uint64_t id = 0;         // given by the audio system when it first reports the voice
  };

  void resolveClip();
  Voice startVoice(const AudioClip* clip);
  void listWithSystem();
  /// Step 8: moves every voice on by `deltaNs` and ends those that reached their end.
  void advanceVoices(int64_t frame, int64_t deltaNs);
  void collectVoices(std::vector<AudioVoice>& out, uint64_t& nextId);

  const AudioClip* clip_ = nullptr;
  std::string clipName_;
  std::string warnedClipName_;  // warn once per missing name, not on every play
  float volume_ = 1.0f;
  bool created_ = false;
  bool listed_ = false;  // on the audio system's list of sources with voices
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace hd
