// The game's content folder: turns the content-relative paths written in scene files into files that
// are guaranteed to lie inside it, and reads them with a size cap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

class ContentRoot {
 public:
  explicit ContentRoot(const std::filesystem::path& root);

  /// The folder, absolute and with symbolic links resolved.
  const std::filesystem::path& path() const { return root_; }
  /// The file a "/"-separated path relative to the folder names. Nullopt, with `error` set, when the
  /// path is empty or absolute, contains "..", or leads outside the folder (through a symbolic link).
  std::optional<std::filesystem::path> resolve(std::string_view relative, std::string& error) const;
  /// `file` relative to the folder, "/"-separated.
  std::string relativeName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
};

/// Reads a whole file of at most `maxBytes`; the size is checked before reading. False with `error`
/// set ("no such file", "the file is N bytes, over the limit of M") otherwise.
bool readTextFile(const std::filesystem::path& file, uintmax_t maxBytes, std::string& text, std::string& error);

}  // namespace hd
