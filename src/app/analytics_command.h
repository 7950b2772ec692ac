// `homeday analytics`: prints the analytics events the game has stored in the data folder, oldest
// first, one per line, so a player or tester sees what would have been sent. Nothing is ever sent.
#pragma once

#include <filesystem>
#include <ostream>

namespace hd {

/// 0 after printing the events (none when the store does not exist yet: one note on `err`); 1 when
/// the store cannot be read (the message on `err`).
int runAnalyticsCommand(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace hd
