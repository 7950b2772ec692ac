/*
 * Helpers between the parsed command line and a running engine: they locate the content folder,
 * read a window size and apply the options to an engine. Each reports failure through its return
 * value, and only the engine set-up also prints a message.
 */
#include "app/command_options.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/text/log.h"
#include "platform/core/standard_systems.h"

namespace hd {

std::filesystem::path findContentDir(const char* argv0) {
  std::error_code ec;
  // The link names the running binary itself, however it was started; argv0, resolved against the
  // current folder, is only the fallback.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  if (ec) return {};
  const std::filesystem::path bin = exe.parent_path();
  for (const std::filesystem::path& candidate :
       {bin / "content", bin.parent_path() / "share" / "homeday", bin.parent_path() / "content"}) {
    // The first candidate holding a config folder wins: for /opt/g/bin/homeday that is
    // /opt/g/bin/content, then /opt/g/share/homeday, then /opt/g/content.
    if (std::filesystem::is_directory(candidate / "config", ec)) return candidate;
  }
  return {};
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
  constexpr int kLargest = 16384;
  auto number = [](std::string_view digits, int& out) {
    const char* end = digits.data() + digits.size();
    auto [at, ec] = std::from_chars(digits.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end check rejects "720p", and
    // "1280x720x2" fails on its second part "720x2".
    return !digits.empty() && ec == std::errc{} && at == end && out >= 1 && out <= kLargest;
  };
  const size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !number(std::string_view(text).substr(0, x), w) ||
      !number(std::string_view(text).substr(x + 1), h))
    return false;
  width = w;
  height = h;
  return true;
}

bool setUpGameEngine(Engine& engine, const CommandOptions& options, const std::filesystem::path& dataDir,
                     bool headless, std::ostream& err) {
  if (!options.logFile.empty()) {
    // A write that fails later is said once on the terminal (the stream outlives every engine the
    // command runs); the game goes on without the file.
    auto file = std::make_shared<FileLogSink>(options.logFile, [&err](const std::string& message) {
      err << "homeday: " << message << "\n" << std::flush;
    });
    if (!file->ok()) {
      err << "homeday: " << file->openError() << "\n";
      return false;
    }
    // Added before setUpEngine so that lines logged during set-up reach the file too.
    engine.log().addSink(file);
  }
  std::string error;
  EngineSetup setup{options.contentDir, dataDir, headless, nullptr};
  setup.steppedLoads = !options.recordPath.empty();
  if (!setUpEngine(engine, std::move(setup), error)) {
    err << "homeday: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace hd
