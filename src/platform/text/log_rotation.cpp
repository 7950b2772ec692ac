#include "platform/text/log_rotation.h"

#include <fmt/format.h>
#include <system_error>

namespace hd {
namespace {

std::filesystem::path numbered(const std::filesystem::path& path, int n) {
  return n == 0 ? path : std::filesystem::path(path.string() + "." + std::to_string(n));
}

}  // namespace

bool rotateLogFiles(const std::filesystem::path& path, int keep, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The oldest first, so each rename lands on a free name (rename replaces a file already there).
  for (int n = keep - 1; n >= 0; --n) {
    const fs::path from = numbered(path, n);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, numbered(path, n + 1), ec);
    if (ec) {
      error = fmt::format("{}: cannot move it to {}: {}", from.string(), numbered(path, n + 1).string(), ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace hd
