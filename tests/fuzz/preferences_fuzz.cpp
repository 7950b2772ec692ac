// The preference store opened on any file: it never crashes; it opens as a store (or moves the file
// aside with one message and starts empty), and an opened store reads, writes and reads back.
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz_target.h"
#include "platform/services/preferences.h"
#include "platform/text/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = fuzz::scratch() / "prefs";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  if (ec) fuzz::fail("cannot make the store's folder");
  const fs::path file = folder / hd::Preferences::kFileName;
  fuzz::writeFile(file, fuzz::text(data, size));

  hd::Log log;
  auto lines = std::make_shared<hd::MemoryLogSink>();
  log.addSink(lines);
  {
    hd::Preferences prefs = hd::Preferences::open(file, log);
    fuzz::check(prefs.durable(), "a file in a writable folder is used, as it is or replaced");
    for (const hd::PreferenceEntry& e : prefs.entries()) {
      if (e.integer) prefs.getInt(e.key, 0);
      if (e.text) prefs.getString(e.key, "");
      fuzz::check(prefs.hasKey(e.key), "every listed key is there");
      (void)hd::formatPreferenceEntry(e);
    }
    fuzz::check(prefs.setInt("Coins", 503), "an opened store takes a write");
    fuzz::check(prefs.setString("Name", "Mia"), "an opened store takes a text");
    fuzz::check(prefs.getInt("Coins", 0) == 503, "a write reads back");
  }
  hd::Preferences reopened = hd::Preferences::open(file, log);
  fuzz::check(reopened.durable(), "the store opens again");
  fuzz::check(reopened.getInt("Coins", 0) == 503 && reopened.getString("Name", "") == "Mia",
              "writes survive closing the store");
  return 0;
}
