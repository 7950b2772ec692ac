// Scenario scripts: the text of a script read into commands, one per line, each checked against the
// command's syntax before anything runs, so a wrong script is refused with its line number and never
// half-played. The language is described in docs/scenario-scripts.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// One command: its line number (from 1), its name and its arguments, quotes removed.
struct ScenarioCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;

  /// The command as a script would write it, arguments with blanks or quotes quoted again.
  std::string text() const;
  /// Argument `i` as a number, for arguments the syntax check has proved to be one.
  double number(size_t i) const;
};

struct ScenarioScript {
  std::string file;  // as named on the command line, for messages
  std::vector<ScenarioCommand> commands;
  /// The header line's options ("#! --content DIR --data-dir DIR" as the first line), as written:
  /// folders relative to the script's own folder. Empty when not given.
  std::string contentDir;
  std::string dataDir;
};

/// The largest script file read; a longer one is refused before it is read.
inline constexpr uintmax_t kMaxScenarioScriptBytes = 16u << 20;

/// Splits `text` into commands and checks each against its syntax. False with `error` set to
/// "<file>:<line>: <why>" for the first wrong line.
bool parseScenarioScript(std::string_view text, std::string file, ScenarioScript& out, std::string& error);

/// `word` in double quotes, with \" and \\ for quotes and backslashes: how a script writes it.
std::string quoteScenarioWord(std::string_view word);

}  // namespace hd
