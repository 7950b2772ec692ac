/*
 * Records named events with their parameters, frame number and UTC time in an SQLite table, and
 * reads them back as structures or log lines. While collection is on, logEvent hands a stamped
 * event to store, which writes one row with the parameters as a JSON object; events and
 * readAnalyticsEvents go the other way through readAll. The settings are guarded by mutex_ and the
 * connection by dbMutex_, and logging takes them in that order.
 */
#include "platform/packages/analytics_client.h"

#include <sqlite3.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/text/log_escape.h"

namespace hd {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, name TEXT NOT NULL, parameters TEXT NOT NULL, "
    "frame INTEGER NOT NULL, time TEXT NOT NULL) STRICT";

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The formatted time takes 20 characters and a terminator, so 32 bytes are enough.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string parametersJson(const AnalyticsParameters& parameters) {
  // The ordered object keeps the parameters in the order given; a repeated key stays at its first
  // place with its last value.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) j[key] = value;
  // Invalid UTF-8 is replaced, since the default handler would throw on it.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsParameters parametersFrom(const std::string& text) {
  AnalyticsParameters out;
  // With exceptions off, malformed text gives a discarded value, which is no object, so the row
  // still loads, without parameters.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!j.is_object()) return out;
  // Strings are taken without quotes; other values become their JSON text, so a number 3 reads as
  // "3".
  for (auto& [key, value] : j.items()) out.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  return out;
}

// Reads every row of an open store; false when it is not an event store.
bool readAll(sqlite3* db, std::vector<AnalyticsEvent>& out) {
  sqlite3_stmt* st = nullptr;
  // Preparing already fails when the table or one of these columns is missing.
  if (sqlite3_prepare_v2(db, "SELECT name, parameters, frame, time FROM events ORDER BY id", -1, &st, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto text = [st](int col) {
      const unsigned char* t = sqlite3_column_text(st, col);
      // The byte count is asked for after the text, so it measures the UTF-8 form and keeps
      // embedded zero bytes.
      return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
    };
    out.push_back({text(0), parametersFrom(text(1)), sqlite3_column_int64(st, 2), text(3)});
  }
  sqlite3_finalize(st);
  // The loop also ends on an error, and only SQLITE_DONE means that all rows were read; rows read
  // before an error stay in out.
  return rc == SQLITE_DONE;
}

}  // namespace

void AnalyticsClient::setAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collection_ = enabled;
}

bool AnalyticsClient::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collection_;
}

void AnalyticsClient::setSessionTimeoutDuration(std::chrono::seconds timeout) {
  std::lock_guard lock(mutex_);
  sessionTimeout_ = timeout;
}

std::chrono::seconds AnalyticsClient::sessionTimeout() const {
  std::lock_guard lock(mutex_);
  return sessionTimeout_;
}

void AnalyticsClient::logEvent(const std::string& name, const AnalyticsParameters& parameters) {
  AnalyticsEvent event{name, parameters, engine_.time().frame, utcNow()};
  std::lock_guard lock(mutex_);
  // store runs with mutex_ held, so turning collection off waits for a write in progress and no
  // event is stored after that call returns.
  if (collection_) store(event);
}

SqliteAnalyticsClient::SqliteAnalyticsClient(Engine& engine, const std::filesystem::path& file) : AnalyticsClient(engine) {
  // Returns an empty string on success, otherwise the reason, with db_ null again.
  auto openStore = [this](const std::string& path) {
    // Opening alone may accept a file that is no database; running the schema reads its contents
    // and finds out.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_busy_timeout(db_, 2000) != SQLITE_OK || sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      // The message belongs to the connection, so it is copied before closing; a failed open can
      // also leave a handle that needs closing.
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      return why;
    }
    return std::string();
  };
  if (!file.empty()) {
    std::string why = openStore(file.string());
    if (why.empty()) return;
    engine.log().error("analytics: {} cannot be used ({}); this run's events are kept in memory", escapeForLog(file.string()),
                       why);
  }
  // If this fails too, db_ stays null: store drops events and events() returns none.
  openStore(":memory:");
}

SqliteAnalyticsClient::~SqliteAnalyticsClient() { sqlite3_close(db_); }

void SqliteAnalyticsClient::store(const AnalyticsEvent& event) {
  std::lock_guard lock(dbMutex_);
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO events (name, parameters, frame, time) VALUES (?, ?, ?, ?)", -1, &st, nullptr) !=
      SQLITE_OK) {
    engine().log().warning("analytics: event {} not stored: {}", escapeForLog(event.name), sqlite3_errmsg(db_));
    return;
  }
  const std::string params = parametersJson(event.parameters);
  sqlite3_bind_text(st, 1, event.name.data(), static_cast<int>(event.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 3, event.frame);
  sqlite3_bind_text(st, 4, event.time.data(), static_cast<int>(event.time.size()), SQLITE_TRANSIENT);
  // A failed insert costs only this event, and the statement is finalized either way.
  if (sqlite3_step(st) != SQLITE_DONE)
    engine().log().warning("analytics: event {} not stored: {}", escapeForLog(event.name), sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

std::vector<AnalyticsEvent> SqliteAnalyticsClient::events() const {
  std::lock_guard lock(dbMutex_);
  std::vector<AnalyticsEvent> out;
  if (db_) readAll(db_, out);
  return out;
}

bool readAnalyticsEvents(const std::filesystem::path& file, std::vector<AnalyticsEvent>& out, std::string& error) {
  sqlite3* db = nullptr;
  // Read-only without the create flag, so a missing file is an error and isn't created.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = file.string() + ": cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return false;
  }
  // Rows gather in a local list, so out is untouched on failure.
  std::vector<AnalyticsEvent> events;
  const bool ok = readAll(db, events);
  if (!ok) error = file.string() + ": not an analytics event store: " + sqlite3_errmsg(db);
  sqlite3_close(db);
  if (ok) out = std::move(events);
  return ok;
}

std::string formatAnalyticsEvent(const AnalyticsEvent& event) {
  // An event level_end at frame 12 with score 3 gives the time, then "F12 level_end score=3".
  std::string line = event.time + " F" + std::to_string(event.frame) + " " + escapeForLog(event.name);
  for (const auto& [key, value] : event.parameters) line += " " + escapeForLog(key) + "=" + escapeForLog(value);
  return line;
}

}  // namespace hd
