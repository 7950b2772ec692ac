/*
 * Merges two checks into one report: the content checker fills it, the score file's problems are
 * appended and re-sorted, and the printed lines, the counts and the exit status all come from the
 * result. The folder is tested before anything is registered or read, so a wrong path ends early
 * with status 2.
 */
#include "app/validate_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "platform/core/platform_types.h"
#include "platform/text/log_escape.h"
#include "render/sound/score_book.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// One takes the bare noun, all else an "s": 1 gives "1 file", 0 gives "0 files".
std::string counted(size_t n, const char* noun) { return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s"); }

// The window's tunes (audio/scores.json, when the folder has one) are content too: their problems join
// the report in its order of files.
void addScoreProblems(const fs::path& contentRoot, ValidationReport& report) {
  ScoreBook scores;
  for (const ScoreFileProblem& p : scores.loadFile((contentRoot / ScoreBook::kContentPath).string()))
    report.problems.push_back({ScoreBook::kContentPath, "", p.field, p.message});
  // Stable, so problems within one file keep the order they were found in.
  std::stable_sort(report.problems.begin(), report.problems.end(),
                   [](const ValidationProblem& a, const ValidationProblem& b) { return a.file < b.file; });
}

}  // namespace

int runValidateCommand(const fs::path& contentRoot, std::ostream& out, std::ostream& err, const ValidationRules& rules) {
  // With an error_code these checks return false instead of throwing, so a path that cannot be
  // examined also ends with status 2.
  std::error_code ec;
  if (!fs::exists(contentRoot, ec)) {
    err << fmt::format("homeday validate: '{}': no such folder\n", contentRoot.string());
    return 2;
  }
  if (!fs::is_directory(contentRoot, ec)) {
    err << fmt::format("homeday validate: '{}' is not a folder\n", contentRoot.string());
    return 2;
  }
  registerPlatformTypes();
  ValidationReport report = validateContent(contentRoot, rules);
  addScoreProblems(contentRoot, report);
  for (const ValidationProblem& p : report.problems) out << escapeForLog(p.text()) << '\n';
  if (report.problems.empty()) {
    out << fmt::format("no problems in {} and {}\n", counted(report.scenes, "scene"), counted(report.prefabs, "prefab"));
    return 0;
  }
  out << fmt::format("{} in {}\n", counted(report.problems.size(), "problem"), counted(report.filesWithProblems(), "file"));
  return 1;
}

}  // namespace hd
