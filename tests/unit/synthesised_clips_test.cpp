#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/audio/audio_library.h"
#include "platform/text/log.h"
#include "render/sound/clip_synthesiser.h"
#include "render/sound/synthesised_clips.h"
#include "game_scores.h"

namespace {

struct BankFixture {
  hd::Log log;
  std::shared_ptr<hd::MemoryLogSink> lines = std::make_shared<hd::MemoryLogSink>();
  hd::AudioLibrary library;
  BankFixture() { log.addSink(lines); }
};

// Waits for the worker thread (not for a speed): the music is made in well under the limit.
bool becomesReady(const hd::PcmClip& clip) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!clip.ready.load() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return clip.ready.load();
}

// The threads of this process, as the kernel lists them.
size_t threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Waits for an ended thread to leave the kernel's list (it goes a moment after the join returns).
bool threadCountBecomes(size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (threadCount() != count && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return threadCount() == count;
}

TEST(SynthesisedClips, ShortClipsAreMadeAtOnceAndAnUnknownOneWarnsOnce) {
  BankFixture f;
  hd::SynthesisedClips bank(f.log, audiotest::gameScores());
  const hd::AudioClip* click = f.library.add("button_click", 0.12);
  const hd::AudioClip* odd = f.library.add("door_creak", 0.5);
  const hd::PcmClip* clickSamples = bank.samplesFor(*click);
  ASSERT_TRUE(clickSamples->ready.load());
  EXPECT_EQ(clickSamples->samples, hd::synthesiseClip(audiotest::gameScores().find("button_click"), 5'760));
  EXPECT_TRUE(f.lines->lines().empty());
  const hd::PcmClip* oddSamples = bank.samplesFor(*odd);
  ASSERT_TRUE(oddSamples->ready.load());
  EXPECT_EQ(oddSamples->frames(), 24'000);
  EXPECT_EQ(bank.samplesFor(*odd), oddSamples) << "made once";
  ASSERT_EQ(f.lines->lines().size(), 1u);
  EXPECT_EQ(f.lines->lines()[0].text, "Audio clip 'door_creak' has no sound of its own; it plays a quiet tone");
}

TEST(SynthesisedClips, LongClipsAreMadeOnTheWorkerAndPrepareQueuesTheGamesClips) {
  BankFixture f;
  const hd::AudioClip* fail = f.library.add("level_fail_music", 6.5);
  const hd::AudioClip* pickup = f.library.add("pickup", 0.4);
  const hd::AudioClip* odd = f.library.add("door_creak", 3.0);
  hd::SynthesisedClips bank(f.log, audiotest::gameScores());
  bank.prepare(f.library);
  const hd::PcmClip* failSamples = bank.samplesFor(*fail);
  ASSERT_TRUE(becomesReady(*bank.samplesFor(*pickup))) << "prepare queues the short ones too";
  EXPECT_EQ(bank.samplesFor(*pickup)->samples, hd::synthesiseClip(audiotest::gameScores().find("pickup"), 19'200));
  ASSERT_TRUE(becomesReady(*failSamples));
  EXPECT_EQ(failSamples->frames(), 312'000);
  EXPECT_TRUE(f.lines->lines().empty()) << "prepare makes only the clips with a score";
  ASSERT_TRUE(becomesReady(*bank.samplesFor(*odd)));
  EXPECT_EQ(f.lines->lines().size(), 1u);
}

TEST(SynthesisedClips, DestroyingTheBankWhileTheWorkerIsBusyDropsTheQueue) {
  BankFixture f;
  f.library.add("menu_music", 62.5);
  f.library.add("gameplay_music", 95.0);
  f.library.add("level_complete_music", 8.0);
  const size_t before = threadCount();
  auto bank = std::make_unique<hd::SynthesisedClips>(f.log, audiotest::gameScores());
  bank->prepare(f.library);
  // Counted again once the worker runs: a thread sanitizer starts a thread of its own with the first
  // thread the process makes.
  const size_t during = threadCount();
  EXPECT_GT(during, before) << "prepare starts the worker";
  bank.reset();  // returns once the clip in hand is made; the others are never started
  EXPECT_TRUE(threadCountBecomes(during - 1)) << "the worker ends with the bank: nothing writes into its freed clips";
  EXPECT_TRUE(f.lines->lines().empty());
}

}  // namespace
