/*
 * Drives an audio system through whole engine frames and checks what its sources and its device
 * report afterwards. Each source test builds its own fixture, which has already run frame 1, then
 * sets a clip, starts it and steps frames. Source calls such as play, stop and setClip show at
 * once in isPlaying and time, while the device's voice list changes at step 8 of a frame, so a
 * frame has to run before that list is read. Positions are compared as whole nanoseconds to keep
 * the sums exact. The library tests need no engine and read clip lists straight into a library and
 * a log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/core/state_dump.h"

namespace {

constexpr double kFrame = 1.0 / 60;  // 16,666,667 ns
// One frame rounded up to a whole nanosecond. The rounding adds up: three frames make 50,000,001
// ns, just past the 50,000,000 ns beep, which is why many tests below count in threes.
constexpr int64_t kFrameNs = 16'666'667;

// Members are initialised in declaration order, and each one from audio to source uses something
// declared above it, so reordering them would break construction.
struct AudioFixture {
  hd::Engine engine;
  // The engine owns the system; this reference stays good as long as the fixture's engine does.
  hd::AudioSystem& audio;
  const hd::AudioClip* beep;   // 0.05 s: reached after 3 frames (50,000,001 ns)
  const hd::AudioClip* music;  // 10 s
  hd::ObjectRef speaker;
  hd::Ref<hd::AudioSource> source;
  std::shared_ptr<hd::MemoryLogSink> lines = std::make_shared<hd::MemoryLogSink>();

  AudioFixture()
      : audio(static_cast<hd::AudioSystem&>(engine.addSystem(std::make_unique<hd::AudioSystem>()))),
        beep(audio.library().add("beep", 0.05)),
        music(audio.library().add("music", 10.0)),
        speaker(engine.createObject("Speaker")),
        source(speaker->addComponent<hd::AudioSource>()) {
    engine.log().addSink(lines);
    // Uses up frame 1, so the first frame a test runs is frame 2. Tests that compare the frame
    // number depend on this.
    engine.runFrame(kFrame);
  }
  // The cast holds only while the silent device is installed. A test that sets another device must
  // put the silent one back before calling this.
  const hd::SilentAudioDevice& device() { return static_cast<const hd::SilentAudioDevice&>(audio.device()); }
  /// The clip's position, back in nanoseconds (exact at these magnitudes).
  int64_t positionNs() { return hd::secondsToNs(source->time()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
};

TEST(AudioSource, PlayingEndsAtStep8OfTheFrameTheLengthIsReachedInUnscaledTime) {
  // A scale of 0 stops game time altogether, yet the clip must still end after three frames. The
  // fixture is rebuilt for each scale so that no position carries over.
  for (double scale : {1.0, 0.5, 0.0}) {
    AudioFixture f;
    f.engine.setTimeScale(scale);
    f.source->setClip(f.beep);
    f.source->play();
    f.frames(1);
    EXPECT_EQ(f.positionNs(), kFrameNs) << "scale " << scale;
    f.frames(1);
    EXPECT_TRUE(f.source->isPlaying()) << "scale " << scale << ": 33,333,334 ns of 50,000,000";
    f.frames(1);
    EXPECT_FALSE(f.source->isPlaying()) << "scale " << scale;
    EXPECT_EQ(f.source->time(), 0.0);
    EXPECT_TRUE(f.device().voices().empty());
  }
}

TEST(AudioSource, ReachingTheLengthExactlyEndsIt) {
  AudioFixture f;
  f.source->setClip(f.beep);
  f.source->play();
  // Two steps of 25,000,000 ns land on the length with no overshoot, so this tells "reached" from
  // "passed", which frames of 1/60 s cannot do.
  f.engine.runFrame(0.025);
  EXPECT_TRUE(f.source->isPlaying());
  f.engine.runFrame(0.025);  // 50,000,000 ns: the clip's length to the nanosecond
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, AVoiceStartsAdvancingInTheFrameAfterPlay) {
  // Calls play from inside a frame, unlike the other tests, which call it between frames and so
  // see a full frame of progress after the next one.
  struct Starter : hd::Component {
    hd::AudioSource* source = nullptr;
    void onFrame() override {
      // Limits the call to one frame, leaving frame 3 to show plain progress from zero.
      if (engine().time().frame == 2) source->play();
    }
  };
  AudioFixture f;
  f.source->setClip(f.music);
  f.speaker->addComponent<Starter>()->source = f.source.get();
  f.frames(1);  // frame 2: play at step 6
  EXPECT_EQ(f.positionNs(), 0);
  ASSERT_EQ(f.device().voices().size(), 1u);
  EXPECT_EQ(f.device().voices()[0].positionNs, 0);
  f.frames(1);
  EXPECT_EQ(f.positionNs(), kFrameNs);
}

TEST(AudioSource, LoopingWrapsAtTheClipEnd) {
  AudioFixture f;
  f.source->setClip(f.beep);
  f.source->loop = true;
  f.source->play();
  f.frames(3);
  EXPECT_TRUE(f.source->isPlaying());
  // The overshoot is carried into the next round instead of being dropped: 50,000,001 - 50,000,000
  // leaves 1 ns here, and six frames leave 2 ns below.
  EXPECT_EQ(f.device().voices()[0].positionNs, 3 * kFrameNs - 50'000'000);
  f.frames(3);
  EXPECT_EQ(f.device().voices()[0].positionNs, 6 * kFrameNs - 100'000'000);
  EXPECT_TRUE(f.device().voices()[0].loop);
}

TEST(AudioSource, AssigningAClipStopsAndRewindsEvenWhenItIsTheSameClip) {
  AudioFixture f;
  f.source->setClip(f.music);
  f.source->play();
  f.frames(10);
  ASSERT_EQ(f.positionNs(), 10 * kFrameNs);
  // Copied out now, because the device's list is different by the time the ids are compared.
  uint64_t firstVoice = f.device().voices()[0].id;

  f.source->setClip(f.music);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0);
  // The source has already stopped, but the device learns of it in this frame.
  f.frames(1);
  EXPECT_TRUE(f.device().voices().empty());

  f.source->setClipName("beep");
  EXPECT_EQ(f.source->clip(), f.beep);
  f.source->play();
  f.frames(1);
  EXPECT_EQ(f.positionNs(), kFrameNs);
  EXPECT_NE(f.device().voices()[0].id, firstVoice) << "a new start is a new voice for the mixer";
}

TEST(AudioSource, StopRewindsAndEndsOneShotsToo) {
  AudioFixture f;
  f.source->setClip(f.music);
  f.source->play();
  f.source->playOneShot(f.beep);
  f.frames(2);
  f.source->stop();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0);
  f.source->play();
  EXPECT_EQ(f.source->time(), 0.0);
  f.frames(1);
  EXPECT_EQ(f.device().voices().size(), 1u);
}

// The source's own clip is voice 0 and the one-shots follow in the order they were started. The
// first beep starts one frame ahead of the second, so it also ends one frame ahead, after frames
// three and four of the test.
TEST(AudioSource, OneShotsOverlapAndEndOnTheirOwn) {
  AudioFixture f;
  f.source->setClip(f.music);
  f.source->loop = true;
  f.source->play();
  f.source->playOneShot(f.beep);
  f.frames(1);
  f.source->playOneShot(f.beep);
  f.frames(1);
  ASSERT_EQ(f.device().voices().size(), 3u);
  EXPECT_EQ(f.device().voices()[1].positionNs, 2 * kFrameNs);
  EXPECT_EQ(f.device().voices()[2].positionNs, kFrameNs);
  EXPECT_FALSE(f.device().voices()[1].loop) << "one-shots never loop";
  f.frames(1);
  EXPECT_EQ(f.device().voices().size(), 2u) << "the first beep has ended";
  f.frames(1);
  EXPECT_EQ(f.device().voices().size(), 1u);

  // A one-shot alone keeps the source playing until it ends.
  f.source->stop();
  f.source->playOneShot(f.beep);
  EXPECT_TRUE(f.source->isPlaying());
  f.frames(3);
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, TheStateDumpShowsWhatPlaysWhereWhetherHeldAndTheOneShotsOfTheFrameLastRun) {
  struct Beeper : hd::Component {
    hd::AudioSource* source = nullptr;
    const hd::AudioClip* clip = nullptr;
    void onFrame() override {
      if (engine().time().frame == 5) source->playOneShot(clip);
    }
  };
  hd::registerPlatformTypes();
  AudioFixture f;
  // Dumps afresh on each call. Index 0 is the audio source because it was added to the speaker
  // first; the Beeper added later comes after it.
  auto live = [&] { return hd::dumpObject(*f.speaker)["components"][0]["live"].dump(); };
  EXPECT_EQ(live(), R"({"clip":null,"oneShotsThisFrame":[],"paused":false,"playing":false,"time":0.0})");
  auto beeper = f.speaker->addComponent<Beeper>();
  beeper->source = f.source.get();
  beeper->clip = f.beep;
  f.source->setClip(f.music);
  f.source->play();
  f.frames(3);  // frames 2 to 4
  EXPECT_EQ(live(), R"({"clip":"music","oneShotsThisFrame":[],"paused":false,"playing":true,"time":0.050000001})");
  // This is frame 5, in which the Beeper fires, so the beep is listed for this one dump. The music
  // stands at 4 x 16,666,667 = 66,666,668 ns.
  f.frames(1);
  EXPECT_EQ(live(), R"({"clip":"music","oneShotsThisFrame":["beep"],"paused":false,"playing":true,"time":0.066666668})");
  f.frames(1);
  EXPECT_EQ(live(), R"({"clip":"music","oneShotsThisFrame":[],"paused":false,"playing":true,"time":0.083333335})")
      << "the beep still sounds, but was started in an earlier frame";
  // The time stays at 5 x 16,666,667 = 83,333,335 ns through both held frames.
  f.audio.setPaused(true);
  f.frames(2);
  EXPECT_EQ(live(), R"({"clip":"music","oneShotsThisFrame":[],"paused":true,"playing":true,"time":0.083333335})");
  f.source->stop();
  EXPECT_EQ(live(), R"({"clip":null,"oneShotsThisFrame":[],"paused":false,"playing":false,"time":0.0})")
      << "a stopped source is not held by the pause: nothing of it plays";
}

TEST(AudioPause, FreezesEverySourceWhereItIsAndKeepsItPlaying) {
  AudioFixture f;
  f.source->setClip(f.beep);
  f.source->play();
  f.frames(2);
  f.audio.setPaused(true);
  // Far more frames than the beep has left: it is held at 33,333,334 ns, and the first frame after
  // the pause takes it past 50,000,000.
  f.frames(20);
  EXPECT_TRUE(f.source->isPlaying()) << "the end of the clip is not reached while paused";
  EXPECT_EQ(f.positionNs(), 2 * kFrameNs);
  EXPECT_TRUE(f.device().paused());
  EXPECT_EQ(f.device().voices().size(), 1u) << "held voices are still reported";
  f.audio.setPaused(false);
  f.frames(1);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_FALSE(f.device().paused());
}

TEST(AudioPause, PlayDuringThePauseReadsPlayingHoldsAtZeroAndSoundsAfter) {
  AudioFixture f;
  f.audio.setPaused(true);
  f.source->setClip(f.music);
  f.source->play();
  f.source->playOneShot(f.beep);
  EXPECT_TRUE(f.source->isPlaying());
  f.frames(5);
  ASSERT_EQ(f.device().voices().size(), 2u);
  EXPECT_EQ(f.device().voices()[0].positionNs, 0);
  EXPECT_EQ(f.device().voices()[1].positionNs, 0);
  f.audio.setPaused(false);
  f.frames(1);
  EXPECT_EQ(f.positionNs(), kFrameNs);
  EXPECT_EQ(f.device().voices()[1].positionNs, kFrameNs);
}

TEST(AudioSource, StopsWhenItsObjectBecomesInactive) {
  AudioFixture f;
  hd::ObjectRef room = f.engine.createObject("Room");
  // The source's own object is never switched off here; it becomes inactive through its parent.
  f.speaker->setParent(room.get());
  f.source->setClip(f.music);
  f.source->play();
  f.frames(3);
  f.audio.setPaused(true);  // deactivation stops even held sources
  room->setActive(false);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0);
  f.frames(1);
  EXPECT_TRUE(f.device().voices().empty());

  room->setActive(true);
  f.frames(1);
  EXPECT_FALSE(f.source->isPlaying()) << "reactivation does not resume";
}

TEST(AudioSource, PlayOnAnInactiveObjectWarnsAndPlaysNothing) {
  AudioFixture f;
  f.source->setClip(f.music);
  f.speaker->setActive(false);
  f.source->play();
  f.source->playOneShot(f.beep);
  EXPECT_FALSE(f.source->isPlaying());
  auto lines = f.lines->lines();
  // One line from play and one from playOneShot.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "AudioSource on 'Speaker': cannot play while the object is inactive");
}

TEST(AudioSource, AnUnknownClipNameWarnsOnceAndPlaysNothing) {
  AudioFixture f;
  f.source->setClipName("missing_music");
  // Played twice on purpose: setting the name and both plays together may log a single line.
  f.source->play();
  f.source->play();
  EXPECT_FALSE(f.source->isPlaying());
  auto lines = f.lines->lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, hd::LogLevel::Warning);
  EXPECT_EQ(lines[0].text, "AudioSource on 'Speaker': no audio clip named 'missing_music'");
}

TEST(AudioSource, ADestroyedSourceLeavesTheDevice) {
  AudioFixture f;
  f.source->setClip(f.music);
  f.source->play();
  f.frames(1);
  // The source goes with its object, so from here on the test asks only the device.
  f.engine.destroyImmediate(f.speaker);
  f.frames(1);
  EXPECT_TRUE(f.device().voices().empty());
}

// --- Clip library ----------------------------------------------------------------------------------

TEST(AudioSystem, ADeviceSetLaterHearsTheVoicesFromTheNextStep8AndNullMeansSilent) {
  // The counts live in the test because the system takes ownership of the device, and they can
  // still be read once it has been replaced.
  struct Counting : hd::AudioDevice {
    int* updates;
    size_t* voices;
    void update(const std::vector<hd::AudioVoice>& v, bool) override {
      ++*updates;
      *voices = v.size();
    }
  };
  AudioFixture f;
  f.source->setClip(f.music);
  f.source->play();
  f.frames(1);
  int updates = 0;
  size_t voices = 0;
  auto device = std::make_unique<Counting>();
  device->updates = &updates;
  device->voices = &voices;
  f.audio.setDevice(std::move(device));
  EXPECT_EQ(updates, 0);
  f.frames(2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(voices, 1u) << "a voice that began before the device came is told to it";
  // Also makes the fixture's device() cast valid again for the check below.
  f.audio.setDevice(nullptr);
  f.frames(1);
  EXPECT_EQ(f.device().voices().size(), 1u);
  EXPECT_EQ(updates, 2);
}

TEST(AudioLibrary, LoadsTheGamesClipList) {
  hd::Log log;
  auto lines = std::make_shared<hd::MemoryLogSink>();
  log.addSink(lines);
  hd::AudioLibrary library;
  EXPECT_TRUE(library.loadFile(HOMEDAY_SOURCE_DIR "/content/audio/clips.json", log));
  EXPECT_TRUE(lines->lines().empty());
  const hd::AudioClip* menu = library.find("menu_music");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->lengthNs, 62'500'000'000);
  EXPECT_NE(library.find("button_click"), nullptr);
}

TEST(AudioLibrary, ReportsEachBadEntryByFileAndIndexAndLoadsTheRest) {
  struct Case {
    const char* text;
    std::vector<std::string> errors;
    // Entries kept despite the errors. In the last case these are "a" at index 0 and "e" at index
    // 7, whose length of 0 is allowed.
    size_t loaded;
  };
  // Deep enough to overflow the stack when copied as nlohmann::json, had it been parsed.
  const std::string deep = "{\"clips\":\n" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  const Case cases[] = {
      {"{\"clips\": [",
       {"clips.json: not valid JSON: parse error at line 1, column 12: syntax error while parsing value - "
        "unexpected end of input; expected '[', '{', or a literal"},
       0},
      {deep.c_str(), {"clips.json: nesting deeper than 32 levels at line 2, column 32"}, 0},
      {"{\"sounds\": []}", {"clips.json: expected an object with a \"clips\" list"}, 0},
      {R"({"clips": [{"name": "a", "length": 1}, 5, {"name": "", "length": 1}, {"name": "b", "length": -1},
                     {"name": "c", "length": "long"}, {"name": "a", "length": 2}, {"name": "d", "lenght": 1},
                     {"name": "e", "length": 0}]})",
       {"clips.json: clips[1]: expected an object with \"name\" and \"length\"",
        "clips.json: clips[2].name: expected a non-empty string",
        "clips.json: clips[3].length: expected a number of seconds from 0 to 100000000",
        "clips.json: clips[4].length: expected a number of seconds from 0 to 100000000",
        "clips.json: clips[5].name: a clip named 'a' is already loaded",
        "clips.json: clips[6]: unknown field 'lenght'",
        "clips.json: clips[6].length: expected a number of seconds from 0 to 100000000"},
       2},
  };
  for (const Case& c : cases) {
    hd::Log log;
    auto lines = std::make_shared<hd::MemoryLogSink>();
    log.addSink(lines);
    // A new library for each case, since names already loaded would be reported as duplicates.
    hd::AudioLibrary library;
    // One bad entry is enough for false, even when others were loaded.
    EXPECT_FALSE(library.loadText(c.text, "clips.json", log));
    std::vector<std::string> got;
    for (auto& l : lines->lines()) got.push_back(l.text);
    EXPECT_EQ(got, c.errors) << c.text;
    EXPECT_EQ(library.size(), c.loaded) << c.text;
  }
}

}  // namespace
