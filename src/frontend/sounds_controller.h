// The game's one audio service: the background music of every scene and the three interface sounds,
// obeying the music and sound-effect switches in DataHolder. Its first instance is kept across scene
// loads, so the music goes on while scenes change; a copy in a scene loaded again removes its own
// object. Every other behaviour reaches it through SoundsController::Instance.
#pragma once

#include <set>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace hd {
struct AudioClip;
}

namespace game {

class SoundsController : public hd::Component {
 public:
  /// The serving instance: set by the first one created, never cleared (tests absent once destroyed).
  static hd::Ref<SoundsController> Instance;
  /// Puts Instance back to its launch value (none).
  static void resetStatics();

  /// Plays the music. Kept across loads with this object, so it belongs on it or on a child.
  hd::Ref<hd::AudioSource> MusicPlayer;
  /// Plays all three effects as one-shots, which overlap one another.
  hd::Ref<hd::AudioSource> ButtonSfxPlayer;

  // Clips, by their names in the audio library (content/audio/clips.json); empty: no clip.
  std::string MainmenuMusic;
  std::string GamePlayMusic;
  std::string LevelCompleteMusic;
  std::string LevelFailMusic;
  std::string ButtonClickSFX;    // ordinary buttons
  std::string SpecialButtonSfx;  // prominent buttons (play, start, resume, unlock)
  std::string pickupSfx;         // coins, task zones, items picked up or dropped

  /// True while music is off; recomputed from DataHolder::MusicFx every frame.
  bool musicMute = false;
  /// True while effects are off; recomputed from DataHolder::SoundFx every frame.
  bool SoundsMute = false;

  /// Becomes Instance and is kept across loads, or, when a serving instance exists, destroys its own
  /// object at the end of the frame and never serves.
  void onCreate() override;
  /// Restarts the music when it has stopped (so every music clip repeats), then reads the switches.
  void onFrame() override;

  /// Makes `clip` (a library name) the music: the music source stops and starts it from its beginning
  /// in the next frame. Dropped, and not remembered, while music is off.
  void PlayMusic(const std::string& clip);
  /// ButtonClickSFX once, unless effects are off.
  void ButtonSound();
  /// SpecialButtonSfx once, unless effects are off.
  void SpecialButtonSound();
  /// pickupSfx once, unless effects are off.
  void PickupSound();

 private:
  /// Plays the clip named `clip` (from the field `field`) once on ButtonSfxPlayer, unless effects are off.
  void playEffect(const std::string& clip, const char* field);
  /// The library's clip of that name; an unknown name is one warning per name.
  const hd::AudioClip* findClip(const std::string& clip, const char* field);

  std::set<std::string> warnedClips_;
};

}  // namespace game
