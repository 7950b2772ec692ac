// The audio clips a game knows, by name, filled from content/audio/clips.json:
//   {"clips": [{"name": "menu_music", "length": 62.5}, ...]}   (length in seconds)
// Clips keep their address for the library's life, so sources may hold pointers to them.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio_clip.h"

namespace hd {

class Log;

class AudioLibrary {
 public:
  /// The longest clip a library takes, in seconds (about three years; keeps nanoseconds in range).
  static constexpr double kMaxLengthSeconds = 1e8;

  /// Adds a clip of `lengthSeconds`; null when the name is empty or taken or the length is not a
  /// number from 0 to kMaxLengthSeconds.
  const AudioClip* add(std::string name, double lengthSeconds);
  /// The clip named `name`, or null.
  const AudioClip* find(std::string_view name) const;
  size_t size() const { return clips_.size(); }

  /// Reads a clip list file. Every problem is an error line naming the file and the entry; bad
  /// entries are skipped and the rest load. True when there was no problem.
  bool loadFile(const std::string& path, Log& log);
  /// The same for file contents already read; `where` names them in messages.
  bool loadText(std::string_view text, std::string_view where, Log& log);

 private:
  std::deque<AudioClip> clips_;  // a deque: adding never moves the clips sources point to
  std::unordered_map<std::string_view, const AudioClip*> byName_;
};

}  // namespace hd
