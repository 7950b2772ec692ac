// The music and interface sounds: what plays after each call and each frame, the two switches, the
// kept single instance across scene loads, and SoundManager's start-up switch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_holder.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "frontend/sound_manager.h"
#include "frontend/sounds_controller.h"
#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_validator.h"
#include "../game_content_engine.h"
#include "../scene_fixture.h"

namespace {

using game::DataHolder;
using game::SoundsController;

// Checks the sound service by stepping frames of a fixed length and comparing exact voice
// positions. SoundScene builds a small menu scene that holds the service, a gameplay scene without
// it and a library of short clips, so that a clip's end is only a few frames away. Calls on the
// controller choose clips; the next frame starts the music and reads the static switches again,
// which is why most checks count frames. The later tests use the game's own prefab, the content
// validator and the separate SoundManager component.
constexpr double kFrame = 1.0 / 60;  // 16,666,667 ns
constexpr int64_t kFrameNs = 16'666'667;

// The service as a scene places it: a root object with the music and effect sources as children.
constexpr const char* kSoundsObject = R"(
    { "id": "sounds", "name": "Sounds", "components": [
        { "type": "SoundsController", "MusicPlayer": "#music.AudioSource", "ButtonSfxPlayer": "#sfx.AudioSource",
          "MainmenuMusic": "menu", "GamePlayMusic": "play", "LevelCompleteMusic": "won",
          "LevelFailMusic": "lost", "ButtonClickSFX": "click", "SpecialButtonSfx": "special",
          "pickupSfx": "pickup" } ],
      "children": [
        { "id": "music", "name": "Music", "components": [ { "type": "AudioSource", "loop": LOOP } ] },
        { "id": "sfx", "name": "Sfx", "components": [ { "type": "AudioSource" } ] } ] })";

// Fills in the upper-case placeholder of the text above; the lower-case key beside it does not
// match the search. The 4 is the placeholder's length.
std::string soundsObject(bool loop) {
  std::string text = kSoundsObject;
  text.replace(text.find("LOOP"), 4, loop ? "true" : "false");
  return text;
}

/// A menu scene holding the service, a gameplay scene without it, and the audio system with the game's
/// seven clips at short lengths.
struct SoundScene {
  // Declared before the audio reference because members are built in this order, and the reference
  // is initialised from a system added to this engine.
  scenetest::SceneEngine s;
  // Not owned here: the engine holds the system, and the reference stays valid as long as s does.
  hd::AudioSystem& audio;

  // The source does not loop by default, so any repeat of the music comes from the controller.
  // Types are registered and statics reset before a scene is loaded; an Instance left by an
  // earlier test would make the new one count as a copy.
  explicit SoundScene(bool musicLoops = false)
      : audio(static_cast<hd::AudioSystem&>(s.engine.addSystem(std::make_unique<hd::AudioSystem>()))) {
    hd::registerPlatformTypes();
    game::registerGameTypes();
    game::resetGameStatics();
    // The lengths are chosen to end on a whole number of frames. Since a frame is rounded up to
    // 16,666,667 ns, 0.05 s is reached in 3 frames (50,000,001 ns), 0.1 s in 6 and 0.2 s in 12.
    for (auto [name, seconds] : {std::pair{"menu", 0.5}, {"play", 1.0}, {"won", 0.1}, {"lost", 0.2},
                                 {"click", 0.05}, {"special", 0.1}, {"pickup", 0.2}})
      audio.library().add(name, seconds);
    s.content.write("scenes/menu.json",
                    R"({ "scene": "Menu", "objects": [ { "name": "Title" }, )" + soundsObject(musicLoops) + "] }");
    // Has no service of its own, so an instance found after loading it can only be one that was
    // kept.
    s.content.write("scenes/gameplay.json", R"({ "scene": "Gameplay", "objects": [ { "name": "Level" } ] })");
  }
  ~SoundScene() { game::resetGameStatics(); }

  // A failed load prints the logged errors, but it returns from this helper only, not from the
  // test.
  void load(const std::string& scene) { ASSERT_TRUE(s.engine.scenes().loadNow(scene)) << testing::PrintToString(s.errors()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) s.engine.runFrame(kFrame);
  }
  SoundsController& sounds() { return *SoundsController::Instance; }
  hd::AudioSource& music() { return *sounds().MusicPlayer; }
  hd::AudioSource& sfx() { return *sounds().ButtonSfxPlayer; }
  // Whole nanoseconds allow positions to be compared exactly, without a tolerance.
  int64_t musicPositionNs() { return hd::secondsToNs(music().time()); }
  /// The clips the device was told of at the last frame, in its order (music first, then one-shots).
  std::vector<std::string> voices() {
    std::vector<std::string> out;
    for (const hd::AudioVoice& v : static_cast<const hd::SilentAudioDevice&>(audio.device()).voices())
      out.push_back(v.clip->name);
    return out;
  }
  // Filters by level, so tests can count warnings without other lines getting in the way.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (auto& l : s.log->lines())
      if (l.level == hd::LogLevel::Warning) out.push_back(l.text);
    return out;
  }
};

TEST(SoundsController, AMusicClipStartsOverFromItsBeginningWhenItEndsWhateverTheSourcesLoopSetting) {
  {
    SoundScene f(/*musicLoops=*/false);
    f.load("Menu");
    f.sounds().PlayMusic("won");  // 0.1 s: its end is reached in the sixth frame it advances
    EXPECT_EQ(f.music().clipName(), "won");
    EXPECT_FALSE(f.music().isPlaying()) << "the new clip starts at the next every-frame step";
    f.frames(1);
    EXPECT_TRUE(f.music().isPlaying());
    EXPECT_EQ(f.musicPositionNs(), 0) << "a voice started in a frame first advances in the next";
    f.frames(5);
    // Five steps make 83,333,335 ns, still short of the clip's 100,000,000 ns; the next step
    // passes its end.
    EXPECT_EQ(f.musicPositionNs(), 5 * kFrameNs);
    f.frames(1);
    EXPECT_FALSE(f.music().isPlaying()) << "ended at step 8, after the controller's every-frame step";
    f.frames(1);
    EXPECT_TRUE(f.music().isPlaying()) << "started again by the next every-frame step";
    EXPECT_EQ(f.musicPositionNs(), 0);
    // Six of these frames play the clip out once more and the seventh starts it again, so finding
    // it playing here proves a second restart.
    f.frames(7);
    EXPECT_TRUE(f.music().isPlaying()) << "and again, for as long as the screen stays up";
    EXPECT_EQ(f.music().clipName(), "won");
  }
  {
    SoundScene f(/*musicLoops=*/true);
    f.load("Menu");
    f.sounds().PlayMusic("won");
    f.frames(7);
    EXPECT_TRUE(f.music().isPlaying()) << "a looping source wraps and never needs the restart";
    // The first frame starts the clip at 0 and the other six advance it to 100,000,002 ns.
    // Wrapping at 0.1 s leaves 2 ns, whereas a restart would have left 0.
    EXPECT_EQ(f.musicPositionNs(), 6 * kFrameNs - 100'000'000);
  }
}

TEST(SoundsController, PlayMusicReplacesTheClipAndTheNextFrameStartsItFromTheBeginning) {
  SoundScene f;
  f.load("Menu");
  f.sounds().PlayMusic("menu");
  f.frames(10);
  // Makes sure the clip has moved on, so that the positions checked below can only come from a new
  // start.
  ASSERT_GT(f.musicPositionNs(), 0);
  // Asks for play twice in a row on purpose: a request for the clip already held must start it
  // over too.
  for (const char* clip : {"play", "play", "lost", "menu"}) {
    f.sounds().PlayMusic(clip);
    EXPECT_FALSE(f.music().isPlaying()) << clip << ": replacing the clip stops the source, even the same clip";
    // The first frame starts the clip at 0 and the second advances it, which leaves it exactly one
    // frame in.
    f.frames(2);
    EXPECT_EQ(f.music().clipName(), clip);
    EXPECT_EQ(f.musicPositionNs(), kFrameNs) << clip;
  }
  EXPECT_EQ(f.voices(), std::vector<std::string>{"menu"}) << "one music voice at a time";
}

TEST(SoundsController, EachInterfaceSoundPlaysItsClipOnceOverWhateverTheEffectSourcePlays) {
  struct Case {
    // A pointer to the method lets one loop cover all three sounds.
    void (SoundsController::*call)();
    const char* clip;
    int frames;  // frames its voice advances in until it reaches its length
  };
  const Case cases[] = {{&SoundsController::ButtonSound, "click", 3},
                        {&SoundsController::SpecialButtonSound, "special", 6},
                        {&SoundsController::PickupSound, "pickup", 12}};
  for (const Case& c : cases) {
    SoundScene f;
    f.load("Menu");
    // The music runs alongside, to show that an effect neither replaces nor stops it.
    f.sounds().PlayMusic("menu");
    f.frames(1);
    (f.sounds().*c.call)();
    f.frames(1);
    EXPECT_EQ(f.voices(), (std::vector<std::string>{"menu", c.clip})) << c.clip;
    // A sound asked for between frames advances in the very next one, so the voice has now
    // advanced one time fewer than it needs. For click that is two frames, 33 ms of its 50 ms; the
    // frame after this ends it.
    f.frames(c.frames - 2);
    EXPECT_TRUE(f.sfx().isPlaying()) << c.clip;
    f.frames(1);
    EXPECT_FALSE(f.sfx().isPlaying()) << c.clip << ": a one-shot ends on its own";
    EXPECT_TRUE(f.music().isPlaying()) << c.clip;
  }

  SoundScene f;
  f.load("Menu");
  f.sounds().ButtonSound();
  f.frames(1);
  // The first click has advanced by one frame of its three, so it is still sounding when the other
  // three sounds are added. No music was asked for, so the list holds effects alone.
  f.sounds().ButtonSound();
  f.sounds().SpecialButtonSound();
  f.sounds().PickupSound();
  f.frames(1);
  EXPECT_EQ(f.voices(), (std::vector<std::string>{"click", "click", "special", "pickup"}))
      << "effects overlap; none cuts another off";
}

TEST(SoundsController, TheSwitchesAreReadEveryFrameSoASwitchTakesEffectAtTheNextFrame) {
  SoundScene f;
  f.load("Menu");
  f.sounds().PlayMusic("menu");
  f.frames(3);
  ASSERT_TRUE(f.music().isPlaying());

  // Effects off: a sound asked for before the next frame still plays (the menu's switch button).
  DataHolder::SoundFx = 1;
  // SoundFx already says off, but the controller goes by its SoundsMute flag, which is refreshed
  // by the next frame.
  f.sounds().SpecialButtonSound();
  EXPECT_TRUE(f.sfx().isPlaying());
  f.frames(1);
  EXPECT_TRUE(f.sounds().SoundsMute);
  // Ends the sound that was let through, so that the check below sees only whether the three new
  // requests were dropped.
  f.sfx().stop();
  f.sounds().ButtonSound();
  f.sounds().SpecialButtonSound();
  f.sounds().PickupSound();
  EXPECT_FALSE(f.sfx().isPlaying()) << "every effect is dropped while effects are off";
  EXPECT_TRUE(f.music().isPlaying()) << "the music is unaffected";

  // Effects on again: silent until the next frame reads the switch.
  DataHolder::SoundFx = 0;
  f.sounds().SpecialButtonSound();
  EXPECT_FALSE(f.sfx().isPlaying());
  // This frame copies the switch into SoundsMute; the request made before it is not played late.
  f.frames(1);
  EXPECT_FALSE(f.sounds().SoundsMute);
  f.sounds().SpecialButtonSound();
  EXPECT_TRUE(f.sfx().isPlaying());

  // Music off: stopped at the next frame; on again: started one frame after the switch is read.
  DataHolder::MusicFx = 1;
  f.frames(1);
  EXPECT_TRUE(f.sounds().musicMute);
  EXPECT_FALSE(f.music().isPlaying());
  // The controller starts a music source that is not playing, so several frames are needed to show
  // that it holds back while music is off.
  f.frames(5);
  EXPECT_FALSE(f.music().isPlaying()) << "nothing restarts it while music is off";
  DataHolder::MusicFx = 0;
  // Coming back takes two frames: this one clears the flag, and the one after it starts the
  // source.
  f.frames(1);
  EXPECT_FALSE(f.sounds().musicMute);
  EXPECT_FALSE(f.music().isPlaying());
  f.frames(1);
  EXPECT_TRUE(f.music().isPlaying());
  EXPECT_EQ(f.musicPositionNs(), 0) << "the held clip plays from its start";
}

TEST(SoundsController, TheMuteFlagsWrittenFromOutsideLastAtMostOneFrame) {
  SoundScene f;
  f.load("Menu");
  f.sounds().PlayMusic("menu");
  f.frames(1);
  // The flags are copies of the DataHolder switches, which are both 0 here. Written directly, they
  // block requests at once, but the next frame overwrites them from the switches.
  f.sounds().SoundsMute = true;
  f.sounds().musicMute = true;
  f.sounds().ButtonSound();
  // PlayMusic checks the flag at the moment of the call, so the clip is not even replaced.
  f.sounds().PlayMusic("play");
  EXPECT_FALSE(f.sfx().isPlaying());
  EXPECT_EQ(f.music().clipName(), "menu") << "the request made while the flag read true is lost";
  f.frames(1);
  EXPECT_FALSE(f.sounds().SoundsMute);
  EXPECT_FALSE(f.sounds().musicMute);
}

TEST(SoundsController, AMusicRequestWhileMusicIsOffIsLostAndTheHeldClipPlaysWhenMusicComesBack) {
  SoundScene f;
  f.load("Menu");
  f.sounds().PlayMusic("menu");
  f.frames(2);
  DataHolder::MusicFx = 1;  // switched off in the menu
  // Lets the controller read the switch before the scene changes; until then a request would still
  // be accepted.
  f.frames(1);
  f.load("Gameplay");
  f.sounds().PlayMusic("play");  // the gameplay manager's request
  f.frames(30);
  EXPECT_FALSE(f.music().isPlaying()) << "the level is silent";
  EXPECT_EQ(f.music().clipName(), "menu") << "the request was not remembered";
  // Refused as well, so after two refused requests the held clip is still the one from before the
  // switch.
  f.sounds().PlayMusic("won");
  f.load("Menu");
  f.sounds().PlayMusic("menu");
  f.frames(3);
  EXPECT_FALSE(f.music().isPlaying());
  DataHolder::MusicFx = 0;  // switched on again in the menu
  // One frame to read the switch and one to start the held clip, hence the position of 0 below.
  f.frames(2);
  EXPECT_TRUE(f.music().isPlaying());
  EXPECT_EQ(f.music().clipName(), "menu");
  EXPECT_EQ(f.musicPositionNs(), 0);
}

TEST(SoundsController, TheGlobalPauseHoldsTheMusicWithoutARestart) {
  SoundScene f;
  f.load("Menu");
  f.sounds().PlayMusic("won");
  f.frames(3);
  // The first frame starts the clip and two more advance it, so it stands at 33,333,334 ns, well
  // inside its 0.1 s.
  const int64_t held = f.musicPositionNs();
  f.audio.setPaused(true);
  // About a third of a second, more than three times the clip's length, so a pause that let it run
  // on would show.
  f.frames(20);
  // A paused source still counts as playing. That keeps the controller from taking it for an ended
  // clip and starting it over.
  EXPECT_TRUE(f.music().isPlaying());
  EXPECT_EQ(f.musicPositionNs(), held) << "held where it was, far past the clip's length in frames";
  f.sounds().ButtonSound();
  EXPECT_TRUE(f.sfx().isPlaying()) << "an effect during the pause is taken and held at its start";
  f.audio.setPaused(false);
  f.frames(1);
  EXPECT_EQ(f.musicPositionNs(), held + kFrameNs);
}

TEST(SoundsController, TheFirstInstanceIsKeptAcrossLoadsAndACopyRemovesItsOwnObjectAtTheEndOfTheFrame) {
  SoundScene f;
  f.load("Menu");
  // The reference tests false once its object is gone, so it doubles as a check that the first
  // service survives.
  const hd::Ref<SoundsController> first = SoundsController::Instance;
  ASSERT_TRUE(first);
  f.sounds().PlayMusic("menu");
  f.frames(5);
  // Copied by value, since the device's list changes with later frames.
  const hd::AudioVoice before = static_cast<const hd::SilentAudioDevice&>(f.audio.device()).voices().at(0);

  f.load("Gameplay");
  EXPECT_TRUE(first) << "kept across the load";
  EXPECT_TRUE(f.s.engine.find("Sounds/Music")) << "with its sources";
  f.load("Menu");  // holds a copy
  const hd::ObjectRef copy = f.s.engine.find("Sounds");  // the loaded scene's objects come first
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, first->objectRef());
  // The copy has marked its own object, but the object stays until the end of the frame, so for
  // now two exist under one name.
  EXPECT_TRUE(copy->beingDestroyed());
  f.frames(1);
  EXPECT_FALSE(copy) << "gone at the end of the frame";
  EXPECT_EQ(SoundsController::Instance, first);
  EXPECT_EQ(f.s.engine.findComponents<SoundsController>().size(), 1u);
  const hd::AudioVoice after = static_cast<const hd::SilentAudioDevice&>(f.audio.device()).voices().at(0);
  EXPECT_EQ(after.id, before.id) << "the same voice played on through both loads";
  // loadNow runs no frames, so exactly one frame lies between the two readings, however many
  // scenes were loaded.
  EXPECT_EQ(after.positionNs, before.positionNs + kFrameNs);
  // The clip is the one already playing; asking for it again still starts it over, as a return to
  // the menu should.
  f.sounds().PlayMusic(f.sounds().MainmenuMusic);  // the menu's own request, before its first frame
  f.frames(1);
  EXPECT_EQ(f.musicPositionNs(), 0) << "until the menu's request starts the clip over";

}

TEST(SoundsController, OneOfTwoInstancesInAFirstSceneServesAndAnInstanceAfterTheServingOneIsGoneTakesOver) {
  SoundScene f;
  std::string second = soundsObject(false);
  // Gives the second service its own ids, references and name. Each replacement changes the first
  // match only, and the quotes, the hash and the dot keep an id, a reference to it and the
  // object's name apart.
  for (auto [from, to] : {std::pair{"\"sounds\"", "\"sounds2\""}, {"\"Sounds\"", "\"Sounds2\""},
                          {"#music.", "#music2."}, {"\"music\"", "\"music2\""}, {"#sfx.", "#sfx2."},
                          {"\"sfx\"", "\"sfx2\""}})
    second.replace(second.find(from), std::string(from).size(), to);
  f.s.content.write("scenes/twice.json",
                    R"({ "scene": "Twice", "objects": [ )" + soundsObject(false) + ", " + second + "] }");
  f.load("Twice");
  // The one listed first in the scene serves, and the other removes itself by the end of the
  // frame.
  EXPECT_EQ(SoundsController::Instance->object().name(), "Sounds");
  f.frames(1);
  EXPECT_FALSE(f.s.engine.find("Sounds2"));

  // Removes the object at once, without waiting for the end of a frame, so Instance can be checked
  // on the next line.
  f.s.engine.destroyImmediate(SoundsController::Instance->objectRef());
  EXPECT_FALSE(SoundsController::Instance) << "tests absent once its object is gone";
  f.load("Menu");
  ASSERT_TRUE(SoundsController::Instance) << "a later instance serves when the first is gone";
  f.frames(1);
  EXPECT_TRUE(f.s.engine.find("Sounds"));

  // The serving object is still alive here, so an empty Instance can only come from the reset.
  game::resetGameStatics();
  EXPECT_FALSE(SoundsController::Instance);
}

TEST(SoundsController, AClipNameNotInTheLibraryIsOneWarningNamingTheObjectAndField) {
  SoundScene f;
  f.load("Menu");
  f.sounds().ButtonClickSFX = "clack";
  f.sounds().ButtonSound();
  // Asking twice shows that the warning is given once and not at every press.
  f.sounds().ButtonSound();
  EXPECT_FALSE(f.sfx().isPlaying());
  EXPECT_EQ(f.warnings(), std::vector<std::string>{"SoundsController on 'Sounds': ButtonClickSFX: no audio clip named 'clack'"});
  // An empty name means that no sound is wanted, unlike an unknown one, so the warning count stays
  // at 1.
  f.sounds().pickupSfx = "";
  f.sounds().PickupSound();
  EXPECT_FALSE(f.sfx().isPlaying()) << "an empty clip plays nothing, silently";
  EXPECT_EQ(f.warnings().size(), 1u);
}

TEST(SoundsController, TheGamesPrefabNamesClipsOfTheGamesLibraryAndKeepsItsSourcesWithIt) {
  // The variable shares its name with the namespace. The qualified names in this test still work,
  // because a name before `::` is looked up among namespaces and types, not variables.
  gametest::GameContentEngine game;
  ASSERT_TRUE(game.setUp()) << game.error;
  hd::Engine& engine = game.engine;
  const auto& log = game.log;
  // The prefab is placed directly, without loading a scene, so the log holds only what the service
  // itself causes.
  ASSERT_TRUE(game.scenes->instantiatePrefab(engine, "prefabs/sounds_controller.json"));
  ASSERT_TRUE(SoundsController::Instance);
  SoundsController& sounds = *SoundsController::Instance;
  const hd::AudioLibrary& library = engine.findSystem<hd::AudioSystem>()->library();
  // Covers every clip field of the service, so a clip renamed in the library but not in the prefab
  // is caught here.
  for (const std::string* clip : {&sounds.MainmenuMusic, &sounds.GamePlayMusic, &sounds.LevelCompleteMusic,
                                  &sounds.LevelFailMusic, &sounds.ButtonClickSFX, &sounds.SpecialButtonSfx,
                                  &sounds.pickupSfx})
    EXPECT_TRUE(library.find(*clip)) << *clip << " is not in content/audio/clips.json";
  EXPECT_EQ(sounds.object().parent(), nullptr) << "only root objects are kept across loads";
  // Only root objects are kept across loads, and children go with their root. A source placed
  // elsewhere would vanish with its scene and leave the service without it.
  EXPECT_EQ(sounds.MusicPlayer->object().parent(), &sounds.object()) << "kept with the service";
  EXPECT_EQ(sounds.ButtonSfxPlayer->object().parent(), &sounds.object());

  sounds.PlayMusic(sounds.MainmenuMusic);
  sounds.PickupSound();
  engine.runFrame(kFrame);
  EXPECT_TRUE(sounds.MusicPlayer->isPlaying());
  EXPECT_TRUE(sounds.ButtonSfxPlayer->isPlaying());
  // The failure message is built only when the check fails, that is, when there is a first line to
  // show.
  EXPECT_TRUE(log->lines().empty()) << hd::formatLogLine(log->lines().front());
  // Done while the engine is still alive, so that no reference to this service reaches the next
  // test.
  game::resetGameStatics();
}

TEST(SoundsController, TheValidatorWantsTheServiceOnARootObjectWithBothSourcesSet) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  // Breaks both rules at once: the service sits under Canvas, and ButtonSfxPlayer is missing.
  content.write("scenes/menu.json", R"({ "scene": "Menu", "objects": [
      { "name": "Canvas", "children": [ { "name": "Sounds", "components": [
          { "type": "SoundsController", "MusicPlayer": "#music.AudioSource" } ] } ] },
      { "id": "music", "name": "Music", "components": [ { "type": "AudioSource" } ] } ] })");
  // Must not be reported: the service is the prefab's root and both fields are set, even though
  // they name the same source.
  content.write("prefabs/sounds.json", R"({ "name": "Sounds", "components": [
      { "type": "SoundsController", "MusicPlayer": "#m.AudioSource", "ButtonSfxPlayer": "#m.AudioSource" } ],
      "children": [ { "id": "m", "name": "Music", "components": [ { "type": "AudioSource" } ] } ] })");
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root()).problems) problems.push_back(p.text());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/menu.json: Canvas/Sounds: SoundsController: the audio service must be on a root "
                          "object: only roots are kept across scene loads",
                          "scenes/menu.json: Canvas/Sounds: SoundsController.ButtonSfxPlayer: not set: the audio "
                          "service plays through it"}));
}

TEST(SoundManager, SoundValueOneSwitchesTheMusicObjectOffAndAnythingElseSwitchesItOnAndStartsIt) {
  struct Case {
    const char* label;
    // An empty value leaves the key out of the store, which must act like any number other than 1.
    std::optional<int> soundValue;
    bool startsActive;
    bool wantActive;
  };
  const Case cases[] = {{"absent, object on", std::nullopt, true, true},
                        {"absent, object off", std::nullopt, false, true},
                        {"0", 0, true, true},
                        {"2", 2, false, true},
                        {"1, object on", 1, true, false},
                        {"1, object off", 1, false, false}};
  for (const Case& c : cases) {
    SoundScene f;
    // The object is written on or off to suit the row, so each setting is tried both on an object
    // that must change state and on one that already has the wanted state.
    f.s.content.write("scenes/street.json", std::string(R"({ "scene": "Street", "objects": [
        { "name": "Manager", "components": [ { "type": "SoundManager", "GPMusic": "#gp" } ] },
        { "id": "gp", "name": "GPMusic", "active": )") + (c.startsActive ? "true" : "false") + R"(,
          "components": [ { "type": "AudioSource", "clip": "play" } ] } ] })");
    // Stored before the scene loads, because SoundManager reads it as it starts.
    if (c.soundValue) f.s.engine.prefs().setInt("SoundValue", *c.soundValue);
    f.load("Street");
    hd::SceneObject& gp = *f.s.engine.find("GPMusic");
    // Where the object starts on, its source is already running when SoundManager acts. Position 0
    // afterwards therefore means that the clip was started over or stopped, not merely left
    // playing.
    if (c.startsActive) gp.getComponent<hd::AudioSource>()->play();
    f.frames(1);
    EXPECT_EQ(gp.activeSelf(), c.wantActive) << c.label;
    // A source on an object that was switched off no longer counts as playing, so a single
    // expected value serves both checks.
    EXPECT_EQ(gp.getComponent<hd::AudioSource>()->isPlaying(), c.wantActive) << c.label;
    EXPECT_EQ(hd::secondsToNs(gp.getComponent<hd::AudioSource>()->time()), 0) << c.label << ": started at its beginning";
    EXPECT_TRUE(f.warnings().empty()) << c.label << ": " << testing::PrintToString(f.warnings());
  }
}

}  // namespace
