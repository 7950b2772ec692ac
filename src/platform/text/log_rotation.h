// A log file kept across sessions: before a session writes PATH, the earlier sessions' logs move one
// number up (PATH to PATH.1, PATH.1 to PATH.2, ...), the oldest beyond the number kept dropped.
#pragma once

#include <filesystem>
#include <string>

namespace hd {

/// Moves PATH to PATH.1, PATH.1 to PATH.2 and so on up to PATH.`keep` (what was there is replaced; `keep` 1 or more), so
/// PATH is free for a new session's log. Numbers that are missing are skipped. False with `error`
/// naming the file when one cannot be moved; those moved so far stay moved.
bool rotateLogFiles(const std::filesystem::path& path, int keep, std::string& error);

}  // namespace hd
