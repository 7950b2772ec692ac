/*
 * Makes a uniquely named directory with mkdtemp and deletes its whole tree on destruction; an
 * empty path_ marks failure, and then nothing is removed.
 */
#include "platform/services/temp_folder.h"

#include <cstdlib>

namespace hd {

TempFolder::TempFolder(std::string_view prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the X characters inside pattern itself, so path_ is copied only after it
  // succeeds.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace hd
