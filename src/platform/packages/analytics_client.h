// The analytics client: a collection switch (on by default; events logged while it is off are
// dropped), a session timeout, and events logged by name with optional parameters. Nothing leaves the
// machine: SqliteAnalyticsClient appends each accepted event to the table `events` of analytics.db in
// the data folder (or of a store in memory), with the frame and the UTC time, so a player or tester
// can see what would have been sent (readAnalyticsEvents). NullAnalyticsClient keeps the settings and
// drops the events. Safe from any thread; events are logged from the main thread (their frame is
// read there). Game code finds it with engine.findSystem<AnalyticsClient>().
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"

struct sqlite3;

namespace hd {

class Engine;

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

/// One event as stored.
struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  int64_t frame = 0;
  std::string time;  // "2026-12-24T21:57:26Z"
};

class AnalyticsClient : public EngineSystem {
 public:
  explicit AnalyticsClient(Engine& engine) : engine_(engine) {}

  void setAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  void setSessionTimeoutDuration(std::chrono::seconds timeout);
  std::chrono::seconds sessionTimeout() const;
  /// Records the event while collection is on; dropped while it is off.
  void logEvent(const std::string& name, const AnalyticsParameters& parameters = {});

 protected:
  /// Stores an accepted event; called with the client's lock held.
  virtual void store(const AnalyticsEvent& event) = 0;
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  mutable std::mutex mutex_;
  bool collection_ = true;
  std::chrono::seconds sessionTimeout_{30 * 60};
};

class NullAnalyticsClient : public AnalyticsClient {
 public:
  using AnalyticsClient::AnalyticsClient;

 protected:
  void store(const AnalyticsEvent&) override {}
};

class SqliteAnalyticsClient : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.db";
  /// Appends to `file` (made when absent); an empty path keeps the events in memory. A file that
  /// cannot be opened or is not an event store is one error line, and the events go to memory.
  SqliteAnalyticsClient(Engine& engine, const std::filesystem::path& file);
  ~SqliteAnalyticsClient() override;

  /// Every stored event, oldest first.
  std::vector<AnalyticsEvent> events() const;

 protected:
  void store(const AnalyticsEvent& event) override;

 private:
  sqlite3* db_ = nullptr;
  mutable std::mutex dbMutex_;
};

/// The events of the store `file`, oldest first; false with `error` when it cannot be read.
bool readAnalyticsEvents(const std::filesystem::path& file, std::vector<AnalyticsEvent>& out, std::string& error);
/// One line per event: "<time> F<frame> <name>", then " key=value" per parameter, control bytes escaped.
std::string formatAnalyticsEvent(const AnalyticsEvent& event);

}  // namespace hd
