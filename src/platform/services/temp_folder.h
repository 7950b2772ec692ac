// A fresh folder under the system's temporary directory, removed with everything in it when the object
// goes: a scenario run's data folder, and the files of tests and benchmarks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

class TempFolder {
 public:
  /// Makes "<temp>/<prefix>-XXXXXX"; `ok()` is false when that failed.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace hd
