/*
 * Loads the whole event store into memory, then prints it in the order readAnalyticsEvents
 * delivers, so a failed read prints no events at all.
 */
#include "app/analytics_command.h"

#include <vector>

#include "platform/packages/analytics_client.h"

namespace hd {

int runAnalyticsCommand(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = dataDir / SqliteAnalyticsClient::kFileName;
  std::error_code ec;
  // Checked before reading, so having no store yet ends with exit code 0 instead of a read error.
  if (!std::filesystem::exists(file, ec)) {
    err << "homeday: no analytics events yet (" << file.string() << " does not exist)\n";
    return 0;
  }
  std::vector<AnalyticsEvent> events;
  std::string error;
  if (!readAnalyticsEvents(file, events, error)) {
    err << "homeday: " << error << "\n";
    return 1;
  }
  for (const AnalyticsEvent& e : events) out << formatAnalyticsEvent(e) << "\n";
  return 0;
}

}  // namespace hd
