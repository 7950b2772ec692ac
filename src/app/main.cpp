// The homeday command: plays the game in a window (or headless, or into a screenshot), plays scenario
// scripts headless (run) and checks the content's scenes (validate). A command line that cannot be
// parsed is one message and exit status 2.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/analytics_command.h"
#include "app/command_options.h"
#include "app/headless_game.h"
#include "app/scenario_command.h"
#include "app/validate_command.h"
#include "app/window_game.h"
#include "core/game_types.h"
#include "platform/services/data_dir.h"

namespace {
// Exit status for a command line that cannot be parsed, as most Unix tools use.
constexpr int kUsageError = 2;

// Refuses nan and inf, which every range check lets through (they compare false with both ends).
const CLI::Validator finiteNumber(
    [](const std::string& text) {
      // CLI11 takes an empty string from a check as acceptance and any other text as the error.
      // Text that is no number at all fails in the cast, so it gets the same message as nan.
      double value = 0;
      return CLI::detail::lexical_cast(text, value) && std::isfinite(value) ? std::string{} : "expected a finite number";
    },
    "FINITE");
}  // namespace

// Declares the whole command line first, then parses it and hands over to exactly one command,
// whose return value is the exit status. With no subcommand the game itself runs, in a window
// unless --headless is given.
int main(int argc, char** argv) {
  CLI::App app{"Homeday: a family's everyday chores as short levels, against the clock.", "homeday"};
  app.set_version_flag("--version", "homeday " HOMEDAY_VERSION, "Print the version and exit");
  // Has to come before the add_subcommand calls, because a subcommand copies this setting when it
  // is made. With it, an option written after the subcommand, as in `homeday run a.txt --verbose`,
  // is passed up to the main command.
  app.fallthrough();
  hd::CommandOptions options;
  std::string content;
  app.add_option("--data-dir", options.dataDir, "Folder for the saved progress (default: $XDG_DATA_HOME/homeday)");
  app.add_option("--content", content, "The content folder (scenes, settings)")->check(CLI::ExistingDirectory);
  app.add_flag("--headless", options.headless, "Run without a window, at a fixed frame time");
  // Both checks must accept the value. The lower bound also keeps the frame time above zero, which
  // ScenarioRunner::framesFor divides by; at 0.0001 one second is 10000 frames.
  app.add_option("--frame-time", options.frameSeconds, "Seconds per headless frame (default 1/60)")
      ->check(finiteNumber & CLI::Range(0.0001, 1.0));
  app.add_option("--log-file", options.logFile, "Also append the debug log to this file");
  app.add_flag("--verbose", options.verbose, "Show info lines; scenario runs print each command");
  // The pointer is kept for the options below that exclude or need this one. An option excluded by
  // name, like --headless, must already have been added, or CLI11 throws while the command line is
  // being set up.
  CLI::Option* screenshot =
      app.add_option("--screenshot", options.screenshotPath, "Draw --frames frames of 1/60 s in a hidden window, write PNG and exit")
          ->option_text("PNG")
          ->excludes("--headless");
  app.add_option("--record", options.recordPath,
                 "Play in the window and write what the player does to FILE, a scenario script that `run` replays")
      ->option_text("FILE")
      ->excludes("--headless")
      ->excludes(screenshot);
  app.add_option("--slow-motion", options.slowMotion,
                 "Play in the window N times slower than real time, at the fixed frame time (combines with --record)")
      ->option_text("N")
      ->check(finiteNumber & CLI::Range(1.0, 1000.0))
      ->excludes("--headless")
      ->excludes(screenshot);
  app.add_option("--frames", options.screenshotFrames, "Frames to draw before the --screenshot (default 1)")
      ->check(CLI::Range(1, 1000000))
      ->needs(screenshot);
  app.add_option("--render-scale", options.renderScale,
                 "Percent of each side the 3D image is drawn at before it is stretched over the window: 100, 75, 50, "
                 "or 0 for the window's choice (default: the settings', full size for a --screenshot)")
      ->option_text("PERCENT")
      ->check(CLI::IsMember({0, 100, 75, 50}));
  // Only holds the raw text. The check below does the real work: it writes the parsed width and
  // height straight into the options and sets sizeGiven, which tells a size that was asked for
  // from the defaults.
  std::string size;
  app.add_option("--size", size,
                 "The window's size (default: its last size, 1280x720 at first), and the screenshot's in pixels (default 1280x720)")
      ->option_text("WxH")
      ->check([&options](const std::string& text) {
        if (!hd::parseWindowSize(text, options.width, options.height)) return std::string("expected WIDTHxHEIGHT, such as 1280x720");
        options.sizeGiven = true;
        return std::string{};
      });

  CLI::App* run = app.add_subcommand("run", "Play scenario scripts headless and print the debug log");
  std::vector<std::string> scripts;
  run->add_option("SCRIPT", scripts, "Scenario script files")->required();
  run->add_flag("--refresh-golden", options.refreshGolden,
                "Write the files of expect-state-hash with the state found, instead of comparing");

  CLI::App* validate = app.add_subcommand("validate", "Check every scene and prefab of a content folder; list each problem");
  std::string validateDir;
  validate->add_option("DIR", validateDir, "The content folder (default: --content, or the game's)");

  CLI::App* analytics = app.add_subcommand(
      "analytics", "Print the analytics events stored in the data folder (what would have been sent; nothing is)");

  try {
    // CLI11's Success is itself a ParseError, so it must be caught first; the other way round,
    // --help would be reported as a usage error with status 2.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version: printed, status 0
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "homeday: %s (see homeday --help)\n", e.what());
    return kUsageError;
  }

  // A subcommand converts to true when it was given. This one needs only the data folder, so it
  // returns before game types are registered or a content folder is looked for.
  if (*analytics) {
    std::filesystem::path dataDir;
    std::string error;
    if (!hd::resolveDataDir(hd::kAppName, options.dataDir, dataDir, error)) {
      std::fprintf(stderr, "homeday: %s\n", error.c_str());
      return 1;
    }
    return hd::runAnalyticsCommand(dataDir, std::cout, std::cerr);
  }
  game::registerGameTypes();
  // With its own DIR, validate must not depend on the game's content, so it runs before the lookup
  // that can fail below.
  if (*validate && !validateDir.empty()) return hd::runValidateCommand(validateDir, std::cout, std::cerr);
  // A folder from --content wins over the search beside the executable. The run command needs a
  // folder here too, even when a script's header line names its own.
  options.contentDir = content.empty() ? hd::findContentDir(argv[0]) : std::filesystem::path(content);
  if (options.contentDir.empty()) {
    std::fprintf(stderr, "homeday: no content folder beside the executable (content/, ../share/homeday/ or ../content/); give one with --content DIR\n");
    return kUsageError;
  }
  if (*run) return hd::runScenarioCommand(options, scripts, std::cout, std::cerr);
  // Reached only without a DIR: validate then checks the folder found above.
  if (*validate) return hd::runValidateCommand(options.contentDir, std::cout, std::cerr);
  if (options.headless) return hd::runHeadlessGame(options, std::cerr);
  return hd::runWindowGame(options, std::cerr);
}
