// The homeday command: parses the command line and starts the game. The window and the scenes are not
// built yet, so for now it only answers --help and --version and says what is missing.
#include <CLI/CLI.hpp>
#include <cstdio>

namespace {
// Exit status for a command line that cannot be parsed, as most Unix tools use.
constexpr int kUsageError = 2;
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Homeday: a family's everyday chores as short levels, against the clock.", "homeday"};
  app.set_version_flag("--version", "homeday " HOMEDAY_VERSION, "Print the version and exit");
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window, at a fixed frame time");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version: printed, status 0
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "homeday: %s (see homeday --help)\n", e.what());
    return kUsageError;
  }

  if (headless)
    std::puts("homeday: there are no scenes yet; nothing to run.");
  else
    std::puts("homeday: the window is not built yet; run with --headless.");
  return 0;
}
