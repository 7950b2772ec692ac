// A tune as the clip synthesiser plays it: notes of a few voices, in seconds from the clip's start, and
// how the whole is finished (looped, its peak, an echo). Scores are content: a ScoreBook reads them from
// content/audio/scores.json (score_book.h).
#pragma once

#include <vector>

namespace hd {

/// The synthesiser's instruments: FM bell and pluck, a bass of three harmonics, a detuned pad, an
/// inharmonic FM chime, a click and a shaker of differenced noise.
enum class Voice { Bell, Pluck, Bass, Pad, Chime, Click, Shaker };

/// One note of a score.
struct Note {
  double start = 0;   // seconds from the clip's start
  double length = 0;  // seconds it is held; its release follows
  int pitch = 60;     // MIDI note number (60 = middle C)
  Voice voice = Voice::Bell;
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left, 0 centre, 1 right
};

struct Score {
  /// In the order they are mixed: the same notes in the same order always give the same samples.
  std::vector<Note> notes;
  /// Made to loop: the end joins the start without a step.
  bool loop = false;
  /// The clip is scaled so its loudest sample is this fraction of full scale.
  float peak = 0.3f;
  /// A soft ping-pong echo this far behind, in seconds (0: none).
  double echoSeconds = 0;
};

}  // namespace hd
