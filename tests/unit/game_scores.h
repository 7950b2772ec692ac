// The game's tunes as a window plays them: content/audio/scores.json read once for the test run
// (clip_synthesiser_test checks that it reads without problems).
#pragma once

#include "render/sound/score_book.h"

namespace audiotest {

inline const hd::ScoreBook& gameScores() {
  static const hd::ScoreBook book = [] {
    hd::ScoreBook b;
    b.loadFile(HOMEDAY_SOURCE_DIR "/content/audio/scores.json");
    return b;
  }();
  return book;
}

}  // namespace audiotest
