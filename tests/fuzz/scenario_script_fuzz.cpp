// The scenario script parser on any text: it never crashes, a refusal names the file and a line, and
// each command it reads prints (as --verbose and failure lines show it) as text that parses back to the
// same command.
#include <string>

#include "app/scenario_script.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::ScenarioScript script;
  std::string error;
  if (!hd::parseScenarioScript(fuzz::text(data, size), "fuzz.scenario", script, error)) {
    fuzz::check(error.starts_with("fuzz.scenario:"), "a refusal names the script and the line");
    return 0;
  }
  fuzz::check(error.empty(), "a script read has no error");
  int previous = 0;
  for (const hd::ScenarioCommand& cmd : script.commands) {
    fuzz::check(cmd.line > previous, "commands keep the order of their lines");
    previous = cmd.line;
    hd::ScenarioScript echoed;
    std::string echoError;
    if (!hd::parseScenarioScript(cmd.text(), "echo", echoed, echoError)) fuzz::fail("a command's text does not parse");
    fuzz::check(echoed.commands.size() == 1, "a command's text is one command");
    fuzz::check(echoed.commands[0].name == cmd.name && echoed.commands[0].args == cmd.args,
                "a command's text parses back to the same command");
  }
  return 0;
}
