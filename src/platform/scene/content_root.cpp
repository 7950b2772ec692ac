/*
 * Fixes the content folder as an absolute path once, then checks each scene path twice: first its
 * text, then the place it leads to after links are resolved. Reading is a separate step that takes
 * a full path, so resolve must come first for paths from scene files.
 */
#include "platform/scene/content_root.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace hd {

namespace fs = std::filesystem;

ContentRoot::ContentRoot(const fs::path& root) {
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  root_ = fs::weakly_canonical(ec ? root : absolute, ec);
  if (ec) root_ = absolute.lexically_normal();
}

std::optional<fs::path> ContentRoot::resolve(std::string_view relative, std::string& error) const {
  fs::path rel{std::string(relative)};
  if (relative.empty()) {
    error = "an empty path";
    return std::nullopt;
  }
  // Joining a rooted path with `/` would replace root_ or part of it. On Windows "C:x" has a root
  // name without being absolute, hence three tests.
  if (rel.is_absolute() || rel.has_root_directory() || rel.has_root_name()) {
    error = fmt::format("'{}' is an absolute path; paths in scene files are relative to the content folder", relative);
    return std::nullopt;
  }
  // Refuses even "a/../b", which would stay inside.
  for (const fs::path& part : rel)
    if (part == "..") {
      error = fmt::format("'{}' contains \"..\"; paths in scene files stay inside the content folder", relative);
      return std::nullopt;
    }
  std::error_code ec;
  // The weak form accepts a path whose end does not exist, so a missing file is reported by
  // readTextFile.
  fs::path resolved = fs::weakly_canonical(root_ / rel, ec);
  if (ec) {
    error = fmt::format("'{}' can't be resolved: {}", relative, ec.message());
    return std::nullopt;
  }
  // Compares whole path parts: for the root /game/content, a link to /game/content2 gives
  // "../content2" and is refused, though the texts begin alike.
  fs::path inside = resolved.lexically_relative(root_);
  if (inside.empty() || *inside.begin() == "..") {
    error = fmt::format("'{}' leads outside the content folder (through a symbolic link)", relative);
    return std::nullopt;
  }
  return resolved;
}

std::string ContentRoot::relativeName(const fs::path& file) const {
  return file.lexically_relative(root_).generic_string();
}

bool readTextFile(const fs::path& file, uintmax_t maxBytes, std::string& text, std::string& error) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "no such file in the content folder";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    error = fmt::format("can't read its size: {}", ec.message());
    return false;
  }
  if (size > maxBytes) {
    error = fmt::format("the file is {} bytes, over the limit of {} bytes", size, maxBytes);
    return false;
  }
  // Binary mode keeps line endings untranslated, so the bytes read match the size measured.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "can't be opened";
    return false;
  }
  // Only the bytes measured are read: a file growing meanwhile can't push the read past the cap.
  text.assign(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<size_t>(in.gcount()));
  return true;
}

}  // namespace hd
