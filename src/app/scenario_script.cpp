/*
 * Turns a scenario script's text into checked commands, and commands back into script text. The
 * parser goes line by line: it splits a line into words, looks the first one up in a table of
 * commands and tests the rest against that entry. A check returns its complaint as text, with an
 * empty string for no complaint; the parser puts file and line before the first complaint and
 * stops. Quoting mirrors the splitter, so a change to one needs the other changed too.
 */
#include "app/scenario_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>

namespace hd {
namespace {

using Args = std::vector<std::string>;
/// Checks a command's arguments; returns why they are wrong, or empty.
using SyntaxCheck = std::function<std::string(const Args&)>;

// The number must fill the string to its end: "1.5" and "1e3" pass, "1.5s", " 1" and the empty
// string do not. from_chars also reads "inf" and "nan", hence the finite test. `out` may already
// be changed when this returns false, as with "1.5s".
bool parseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Both bounds are allowed values. The range test relies on parseNumber refusing NaN, which is
// neither below `lo` nor above `hi` and would pass.
std::string numberProblem(const std::string& what, const std::string& s, double lo, double hi) {
  double v = 0;
  if (!parseNumber(s, v)) return fmt::format("{} must be a number, got '{}'", what, s);
  if (v < lo || v > hi) return fmt::format("{} must be from {} to {}, got {}", what, lo, hi, s);
  return {};
}

// Takes no fraction or exponent: in "2.5" from_chars stops at the point, so `p` falls short of
// `end`. A number too large for long long comes back as an error code and gets the same message as
// one outside the bounds.
std::string integerProblem(const std::string& what, const std::string& s, long long lo, long long hi) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || v < lo || v > hi)
    return fmt::format("{} must be a whole number from {} to {}, got '{}'", what, lo, hi, s);
  return {};
}

std::string oneOf(const std::string& what, const std::string& s, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (s == c) return {};
  std::string list;
  for (const char* c : choices) {
    if (!list.empty()) list += '|';  // not "|" + string: GCC 12 at -O3 takes that for an overlapping copy
    list += c;
  }
  return fmt::format("{} must be {}, got '{}'", what, list, s);
}

// The longest stretch one command may run: a day of game time at 60 frames a second.
constexpr double kMaxSeconds = 86'400;
constexpr long long kMaxFrames = 5'184'000;

// One command's rules. The parser calls `check` only when the argument count lies within minArgs
// and maxArgs, both included, so a check may index the first minArgs arguments freely but must
// test the size before it reads an optional one.
struct Syntax {
  const char* usage;
  size_t minArgs;
  size_t maxArgs;
  SyntaxCheck check;  // null: any words
};

const std::map<std::string, Syntax>& syntaxTable() {
  static const std::map<std::string, Syntax> table = {
      {"prefs",
       {"prefs clear | prefs set-int KEY N | prefs set-string KEY \"TEXT\" | prefs print", 1, 3,
        [](const Args& a) -> std::string {
          // The table's range of 1 to 3 arguments covers every form of prefs together, so each
          // form tests its own count: "prefs clear x" is within the range and is refused here.
          if (a[0] == "clear" || a[0] == "print") return a.size() == 1 ? "" : "takes nothing after " + a[0];
          if (a[0] == "set-int")
            return a.size() == 3 ? integerProblem("N", a[2], INT32_MIN, INT32_MAX) : "wants KEY N";
          if (a[0] == "set-string") return a.size() == 3 ? "" : "wants KEY \"TEXT\"";
          return oneOf("the first word", a[0], {"clear", "set-int", "set-string", "print"});
        }}},
      {"start", {"start [SCENE]", 0, 1, nullptr}},
      {"frames", {"frames N", 1, 1, [](const Args& a) { return integerProblem("N", a[0], 0, kMaxFrames); }}},
      {"seconds", {"seconds S", 1, 1, [](const Args& a) { return numberProblem("S", a[0], 0, kMaxSeconds); }}},
      {"until-log",
       {"until-log \"TEXT\" [S]", 1, 2,
        [](const Args& a) { return a.size() == 2 ? numberProblem("S", a[1], 0, kMaxSeconds) : ""; }}},
      {"timescale", {"timescale X", 1, 1, [](const Args& a) { return numberProblem("X", a[0], 0, 100); }}},
      {"physics-phase",
       {"physics-phase [MS]", 0, 1, [](const Args& a) { return a.empty() ? "" : numberProblem("MS", a[0], 0, 19.999999); }}},
      {"click", {"click PATH", 1, 1, nullptr}},
      {"button",
       {"button NAME", 1, 1, [](const Args& a) { return a[0].empty() ? std::string("NAME must not be empty") : ""; }}},
      {"move",
       {"move H V S", 3, 3,
        [](const Args& a) {
          std::string p = numberProblem("H", a[0], -1, 1);
          if (p.empty()) p = numberProblem("V", a[1], -1, 1);
          return p.empty() ? numberProblem("S", a[2], 0, kMaxSeconds) : p;
        }}},
      {"drive",
       {"drive THROTTLE STEER S", 3, 3,
        [](const Args& a) {
          std::string p = numberProblem("THROTTLE", a[0], -1, 1);
          if (p.empty()) p = numberProblem("STEER", a[1], -1, 1);
          return p.empty() ? numberProblem("S", a[2], 0, kMaxSeconds) : p;
        }}},
      {"look",
       {"look YAW PITCH", 2, 2,
        [](const Args& a) {
          const std::string p = numberProblem("YAW", a[0], -3600, 3600);
          return p.empty() ? numberProblem("PITCH", a[1], -3600, 3600) : p;
        }}},
      {"input",
       {"input N H V THROTTLE STEER YAWRATE PITCHRATE YAW PITCH [BUTTON...]", 9, 9 + 32,
        [](const Args& a) -> std::string {
          std::string p = integerProblem("N", a[0], 0, kMaxFrames);
          const char* axes[] = {"H", "V", "THROTTLE", "STEER", "YAWRATE", "PITCHRATE"};
          // axes[i] names argument i + 1, because a[0] is N: i = 2 checks THROTTLE in a[3].
          // SessionRecorder::inputArgs writes the same order, so the two must be kept in step.
          for (size_t i = 0; i < 6 && p.empty(); ++i) p = numberProblem(axes[i], a[i + 1], -1, 1);
          if (p.empty()) p = numberProblem("YAW", a[7], -3600, 3600);
          if (p.empty()) p = numberProblem("PITCH", a[8], -3600, 3600);
          for (size_t i = 9; i < a.size() && p.empty(); ++i)
            if (a[i].empty()) p = "a BUTTON must not be empty";
          return p;
        }}},
      {"teleport", {"teleport PATH", 1, 1, nullptr}},
      {"focus", {"focus lost|back", 1, 1, [](const Args& a) { return oneOf("the first word", a[0], {"lost", "back"}); }}},
      {"ads",
       {"ads fill NETWORK|all on|off | ads finish complete|skip|close", 2, 3,
        [](const Args& a) -> std::string {
          // "ads fill all" has two arguments, which the table allows, so the size test has to come
          // before a[2] is read. The network name is not checked until the command runs.
          if (a[0] == "fill") return a.size() == 3 ? oneOf("the last word", a[2], {"on", "off"}) : "wants NETWORK|all on|off";
          if (a[0] == "finish")
            return a.size() == 2 ? oneOf("the result", a[1], {"complete", "skip", "close"}) : "wants complete|skip|close";
          return oneOf("the first word", a[0], {"fill", "finish"});
        }}},
      {"services",
       {"services status NAME", 2, 2, [](const Args& a) { return oneOf("the first word", a[0], {"status"}); }}},
      {"push", {"push message \"SENDER\"", 2, 2, [](const Args& a) { return oneOf("the first word", a[0], {"message"}); }}},
      {"expect-log", {"expect-log \"TEXT\"", 1, 1, nullptr}},
      {"expect-no-log",
       {"expect-no-log \"TEXT\" [FRAMES]", 1, 2,
        [](const Args& a) { return a.size() == 2 ? integerProblem("FRAMES", a[1], 0, kMaxFrames) : ""; }}},
      {"expect-log-count",
       {"expect-log-count \"TEXT\" N", 2, 2, [](const Args& a) { return integerProblem("N", a[1], 0, INT32_MAX); }}},
      {"expect-log-at",
       {"expect-log-at \"TEXT\" FRAME", 2, 2, [](const Args& a) { return integerProblem("FRAME", a[1], 0, INT32_MAX); }}},
      {"expect-state-hash",
       {"expect-state-hash FILE", 1, 1,
        [](const Args& a) { return a[0].empty() ? std::string("FILE must not be empty") : ""; }}},
      {"expect-active",
       {"expect-active PATH true|false", 2, 2, [](const Args& a) { return oneOf("the state", a[1], {"true", "false"}); }}},
      {"expect-text", {"expect-text PATH \"TEXT\"", 2, 2, nullptr}},
      {"expect-pref", {"expect-pref KEY VALUE", 2, 2, nullptr}},
      {"expect-field",
       {"expect-field PATH TYPE.FIELD VALUE", 3, 3,
        [](const Args& a) -> std::string {
          // The first dot parts type from field and needs text on both sides: "A.B" passes, while
          // ".B", "A." and "AB" are refused.
          const size_t dot = a[1].find('.');
          return dot == std::string::npos || dot == 0 || dot + 1 == a[1].size() ? "wants TYPE.FIELD, such as LevelHandler.TaskCount" : "";
        }}},
      {"expect-count",
       {"expect-count TYPE N", 2, 2, [](const Args& a) { return numberProblem("N", a[1], 0, 1000000); }}},
      {"expect-timescale", {"expect-timescale X", 1, 1, [](const Args& a) { return numberProblem("X", a[0], 0, 100); }}},
      {"expect-audio",
       {"expect-audio paused|playing", 1, 1, [](const Args& a) { return oneOf("the state", a[0], {"paused", "playing"}); }}},
      {"expect-rotation",
       {"expect-rotation PATH X Y Z", 4, 4,
        [](const Args& a) -> std::string {
          for (size_t i = 1; i < 4; ++i)
            if (std::string p = numberProblem("X Y Z", a[i], -1e6, 1e6); !p.empty()) return p;
          return "";
        }}},
      {"state", {"state PATH", 1, 1, nullptr}},
  };
  return table;
}

// Splits one line into words: blanks separate, "..." holds blanks (\" and \\ inside), # outside quotes
// ends the line. False with `error` set on an unterminated quote or a bad escape.
bool splitWords(std::string_view line, Args& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A # counts only where a word could begin: in `a #b` the rest is dropped, while `a#b` is one
    // word.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\') {
          // The end test comes first so that line[i] is not read past the line. "C:\dir" is
          // refused here and has to be written "C:\\dir".
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "a \\ in a quoted string must be followed by \" or \\";
            return false;
          }
          q = line[i++];
        }
        word += q;
      }
      if (!closed) {
        error = "a quoted string is not closed";
        return false;
      }
      // Without this test `"a"b` would silently become two words, a and b.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a quoted string must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a word; quote the whole argument";
          return false;
        }
        word += line[i++];
      }
    }
    // `word` can be empty here only after "", which is how a script passes an empty argument.
    words.push_back(std::move(word));
  }
  return true;
}

// The header line "#! --content DIR --data-dir DIR": each option at most once, in any order.
std::string readHeader(std::string_view line, ScenarioScript& script) {
  Args words;
  std::string error;
  if (!splitWords(line, words, error)) return error;
  if (words.empty()) return "the header line names no options (usage: #! [--content DIR] [--data-dir DIR])";
  // Words are taken in pairs of option and folder. An empty folder is refused, so a non-empty
  // `value` proves that the option came before: in "--content a --content b" the second pair is
  // reported as given twice.
  for (size_t i = 0; i < words.size(); i += 2) {
    std::string* value = words[i] == "--content" ? &script.contentDir : words[i] == "--data-dir" ? &script.dataDir : nullptr;
    if (!value) return fmt::format("the header line takes --content DIR and --data-dir DIR, not '{}'", words[i]);
    if (i + 1 == words.size() || words[i + 1].empty()) return fmt::format("{} wants a folder", words[i]);
    if (!value->empty()) return fmt::format("{} is given twice", words[i]);
    *value = words[i + 1];
  }
  return {};
}

// True for words that splitWords would lose, cut or refuse when bare: an empty one vanishes, a
// blank splits it, a leading # starts a comment and a quote is an error.
bool needsQuotes(const std::string& s) {
  return s.empty() || s.find_first_of(" \t\r\"\\#") != std::string::npos;
}

}  // namespace

std::string quoteScenarioWord(std::string_view word) {
  std::string s = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + '"';
}

std::string ScenarioCommand::text() const {
  std::string s = name;
  for (const std::string& a : args) s += ' ' + (needsQuotes(a) ? quoteScenarioWord(a) : a);
  return s;
}

// The result of parseNumber is dropped, so "abc" gives 0 without an error. A missing argument
// makes at() throw std::out_of_range; test args.size() before asking for an optional one.
double ScenarioCommand::number(size_t i) const {
  double v = 0;
  parseNumber(args.at(i), v);
  return v;
}

// Fills a local script and moves it to `out` only at the end, so a failure leaves `out` as it was.
// Empty text succeeds and gives a script without commands.
bool parseScenarioScript(std::string_view text, std::string file, ScenarioScript& out, std::string& error) {
  ScenarioScript script;
  script.file = std::move(file);
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    auto fail = [&](const std::string& why) {
      error = fmt::format("{}:{}: {}", script.file, number, why);
      return false;
    };
    Args words;
    std::string why;
    const size_t firstChar = line.find_first_not_of(" \t\r");
    if (firstChar != std::string_view::npos && line.substr(firstChar, 2) == "#!") {
      if (number != 1 || firstChar != 0) return fail("options (#! ...) go on the script's first line");
      why = readHeader(line.substr(2), script);
      if (!why.empty()) return fail(why);
      continue;
    }
    if (!splitWords(line, words, why)) return fail(why);
    if (words.empty()) continue;
    ScenarioCommand cmd{number, words.front(), Args(words.begin() + 1, words.end())};
    const auto& table = syntaxTable();
    auto it = table.find(cmd.name);
    if (it == table.end()) return fail(fmt::format("unknown command '{}'", cmd.name));
    const Syntax& syntax = it->second;
    // `why` is still empty here, since splitWords sets it only on failure and header lines never
    // get this far. That lets it serve below as the sole sign of a refusal.
    if (cmd.args.size() < syntax.minArgs || cmd.args.size() > syntax.maxArgs)
      why = "wrong number of arguments";
    else if (syntax.check)
      why = syntax.check(cmd.args);
    if (!why.empty()) return fail(fmt::format("{}: {} (usage: {})", cmd.text(), why, syntax.usage));
    script.commands.push_back(std::move(cmd));
  }
  out = std::move(script);
  return true;
}

}  // namespace hd
