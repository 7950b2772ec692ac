// The desktop settings reader on any file: it never crashes; a file it refuses is moved aside with one
// message and the defaults are used; settings it reads save and read back unchanged.
#include <filesystem>
#include <string>

#include "fuzz_target.h"
#include "render/settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path file = fuzz::scratch() / "settings.json";
  fs::path aside = file;
  aside += ".damaged";
  std::error_code ec;
  fs::remove(aside, ec);
  fuzz::writeFile(file, fuzz::text(data, size));

  const hd::SettingsRead read = hd::readSettingsFile(file);
  if (!read.movedTo.empty()) {
    fuzz::check(read.movedTo == aside, "a refused file is moved to settings.json.damaged");
    fuzz::check(!fs::exists(file) && fs::exists(aside), "a refused file is moved, not copied or lost");
    fuzz::check(!read.message.empty(), "a refused file is one message");
    fuzz::check(read.settings == hd::DesktopSettings{}, "a refused file gives the defaults");
    return 0;
  }
  fuzz::check(read.message.empty() || read.message.find("settings.json") != std::string::npos,
              "a message names the file");
  std::string error;
  if (!hd::writeSettingsFile(file, read.settings, error)) fuzz::fail("settings that were read cannot be saved");
  const hd::SettingsRead again = hd::readSettingsFile(file);
  fuzz::check(again.message.empty() && again.movedTo.empty(), "saved settings read back without a message");
  fuzz::check(again.settings == read.settings, "saved settings read back unchanged");
  return 0;
}
