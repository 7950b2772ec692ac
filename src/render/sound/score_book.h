// The game's tunes by clip name, read from a content folder's audio/scores.json, so music changes
// without a rebuild. A score is written in beats at a tempo, with reusable parts (a band over a chord
// progression, a melody) placed phrase by phrase, and is expanded here into the notes the synthesiser
// plays (score.h), in the order written. The format: docs/render.md ("Sound", "Scores").
//   {"scores": [{"clip": "pickup", "peak": 0.35, "voice": "Chime",
//                "notes": [{"beats": 0.06, "pitch": 83, "gain": 0.7}, {"beat": 0.06, "beats": 0.28, "pitch": 88}]}]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/sound/score.h"

namespace hd {

/// One problem in a score file: the place ("scores[2].parts.tune.melody[3]", or "" for the whole
/// file) and what is wrong there.
struct ScoreFileProblem {
  std::string field;
  std::string message;

  /// "WHERE: PLACE: message", or "WHERE: message" for the whole file.
  std::string text(std::string_view where) const;
};

class ScoreBook {
 public:
  /// The file's place under a content folder.
  static constexpr const char* kContentPath = "audio/scores.json";
  /// A score expands to at most this many notes, repeats and parts.
  static constexpr size_t kMaxItems = 200'000;

  /// The score of the clip `clip`, or null.
  const Score* find(std::string_view clip) const;
  /// The clips with a score, in the file's order.
  std::vector<std::string_view> clips() const;

  /// Reads a score file; a file that is not there is no problem (a content folder without music). A
  /// score with a problem is left out (its first problem reported) and the others load; a file that
  /// can't be read or parsed is one problem and loads nothing.
  std::vector<ScoreFileProblem> loadFile(const std::string& path);
  /// The same for file contents already read; `where` names them in problems about the whole file.
  std::vector<ScoreFileProblem> loadText(std::string_view text, std::string_view where);

 private:
  struct Entry {
    std::string clip;
    Score score;
  };
  std::vector<Entry> scores_;
};

}  // namespace hd
