// The preference store: small settings and progress (signed 32-bit integers and strings by key) that
// survive between runs. It lives in one SQLite file; every write is on disk when the call returns, so
// a crash or a kill never loses a write the game was told had happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace hd {

class Log;

/// One stored pair, the value as text (an integer in decimal).
struct PreferenceEntry {
  std::string key;
  std::string value;
  /// Stored as an integer (setInt); otherwise as text, or as a kind only an outside writer leaves.
  bool integer = false;
  bool text = false;
};

/// "pref KEY=VALUE", the line a `prefs print` command writes per entry (control bytes as \xNN).
std::string formatPreferenceEntry(const PreferenceEntry& entry);

/// Not thread-safe: use one store from the main thread.
class Preferences {
 public:
  /// The store's file name inside the data folder.
  static constexpr const char* kFileName = "preferences.db";

  /// Opens (or creates) the store at `path`. A file whose content is damaged (empty, not a database,
  /// cut short, failing its integrity check, a schema that is not ours, a value that does not match
  /// its checksum) is renamed aside to "<path>.damaged-<UTC time>" with its -wal and -shm files, one
  /// warning line says so, and the store starts empty. A store written before the checksums gets
  /// them, every value kept, with one info line. When the file cannot be used at all (no such folder,
  /// no permission, locked, a full disk, or moving it aside failed) one error line says so and this
  /// run keeps its settings in memory only (`durable()` is false).
  static Preferences open(const std::filesystem::path& path, Log& log);
  /// A store that lives in memory only (engines without a data folder: tools and tests).
  static Preferences inMemory(Log& log);

  ~Preferences();
  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The integer stored under `key`, or `def` when absent. A string, any other kind of value, or an
  /// integer outside the 32-bit range reads as `def` with a warning line.
  int32_t getInt(std::string_view key, int32_t def) const;
  /// Stores an integer under `key`, replacing any value. True once it is on disk; false with a
  /// warning line when the write failed.
  bool setInt(std::string_view key, int32_t value);

  /// The string stored under `key`, or `def` when absent. Any other kind of value reads as `def` with
  /// a warning line.
  std::string getString(std::string_view key, std::string_view def) const;
  /// Stores a string (any bytes) under `key`, replacing any value. True once it is on disk.
  bool setString(std::string_view key, std::string_view value);

  /// Whether anything, of any kind, is stored under `key`.
  bool hasKey(std::string_view key) const;
  /// Removes `key` if present. True once the store on disk no longer has it.
  bool deleteKey(std::string_view key);
  /// Removes every key. True once the store on disk is empty.
  bool deleteAll();

  /// Every stored pair, sorted by key (byte order, which for UTF-8 is code point order).
  std::vector<PreferenceEntry> entries() const;

  /// False when the file could not be used and this run's settings live in memory only.
  bool durable() const { return durable_; }
  /// The file this store was opened from.
  const std::filesystem::path& path() const { return path_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  enum class Outcome { Ok, Damaged, Unavailable };
  /// Damaged when a SQLite error code blames the file's content, else Unavailable.
  static Outcome outcomeOf(int sqliteCode);

  explicit Preferences(Log& log) : log_(&log) {}
  Outcome connect(const std::string& location, bool inMemory, std::string& why);
  void fallBackToMemory();

  std::unique_ptr<sqlite3, DbCloser> db_;
  Log* log_;
  std::filesystem::path path_;
  bool durable_ = false;
};

}  // namespace hd
