#include "app/command_options.h"

#include <system_error>

namespace hd {

std::filesystem::path findContentDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  if (ec) return {};
  for (const std::filesystem::path& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
    std::filesystem::path candidate = dir / "content";
    if (std::filesystem::is_directory(candidate / "config", ec)) return candidate;
  }
  return {};
}

}  // namespace hd
