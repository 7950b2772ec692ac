#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/audio_library.h"
#include "platform/text/log.h"
#include "render/sound/sdl_audio_device.h"
#include "game_scores.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriverOverride {
 public:
  explicit AudioDriverOverride(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverOverride() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

// SDL's "dummy" driver needs no sound card: it pulls blocks from the callback at the device's rate and
// throws them away, which is enough to see the device open, pull from the mixer and close.
TEST(SdlAudioDevice, OpensOnTheDummyDriverAndPullsFromTheMixer) {
  AudioDriverOverride driver("dummy");
  hd::Log log;
  auto lines = std::make_shared<hd::MemoryLogSink>();
  log.addSink(lines);
  hd::AudioLibrary library;
  const hd::AudioClip* click = library.add("button_click", 0.12);
  const hd::AudioClip* odd = library.add("door_creak", 0.2);
  std::string error;
  std::unique_ptr<hd::SdlAudioDevice> device = hd::SdlAudioDevice::open(log, error, audiotest::gameScores());
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->driver(), "dummy");
  device->update({{1, click, 0, 1.0f, false, false}, {2, odd, 0, 1.0f, false, false}}, false);
  device->update({{1, click, 16'666'667, 1.0f, false, false}, {2, odd, 16'666'667, 1.0f, false, false}}, false);
  // Waits for SDL's thread, not for a speed: a block of 10.7 ms is due long before this gives up.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->framesMixed() < 2 * hd::SdlAudioDevice::kBlockFrames && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(device->framesMixed(), 2 * hd::SdlAudioDevice::kBlockFrames);
  ASSERT_EQ(lines->lines().size(), 1u) << "one warning for the clip without a sound, however often it plays";
  EXPECT_EQ(lines->lines()[0].level, hd::LogLevel::Warning);
  EXPECT_NE(lines->lines()[0].text.find("'door_creak'"), std::string::npos) << lines->lines()[0].text;
  device.reset();  // closes while the callback may be running: must not crash or hang
}

TEST(SdlAudioDevice, ADriverThatCannotOpenIsAnErrorNotACrash) {
  AudioDriverOverride driver("no_such_driver");
  hd::Log log;
  std::string error;
  EXPECT_FALSE(hd::SdlAudioDevice::open(log, error));
  EXPECT_NE(error.find("audio"), std::string::npos) << error;
}

}  // namespace
