#include "platform/services/preferences.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>
#include <zlib.h>

#include "platform/text/log.h"
#include "platform/text/log_escape.h"

namespace hd {
namespace fs = std::filesystem;
namespace {

// The whole schema. The check on open compares the stored statement with this text, so any other
// table, column or type means the file is not ours. STRICT with ANY keeps each value's own kind: an
// integer stays an integer and "42" stays text. Each row carries the CRC-32 of its key and value
// (rowChecksum), since SQLite keeps none: a flipped bit in a value reads as damage, not as another value.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, checksum INTEGER NOT NULL) STRICT, "
    "WITHOUT ROWID";
constexpr int kSchemaVersion = 2;
// Format 1, written by builds before the checksums: the same keys and values, no checksum column.
// Opening one moves its rows into format 2 in one transaction.
constexpr const char* kCreateTableV1 =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr int kSchemaVersionV1 = 1;
// The SQL function every connection registers: checksum(key, value).
constexpr const char* kChecksumFunction = "prefs_checksum";
// Long enough to ride out another process's checkpoint; a store held longer is treated as unavailable.
constexpr int kBusyTimeoutMs = 2000;

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int code() const { return rc_; }
  // Binds as text with an explicit length, so quotes, NULs and any UTF-8 pass through untouched.
  void bindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bindInt(int index, int32_t value) { sqlite3_bind_int(stmt_, index, value); }
  // SQLITE_ROW, SQLITE_DONE or an error code; a failed prepare keeps its code.
  int step() {
    if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
    return rc_;
  }
  int columnType(int col) const { return sqlite3_column_type(stmt_, col); }
  int64_t columnInt(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string columnText(int col) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  std::string error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// Whether an error code says the file's content is at fault, as opposed to the system refusing access.
bool isDamage(int code) {
  switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return true;
    default: return false;
  }
}

// A store file must start with SQLite's magic. Checked before SQLite sees the file, because SQLite
// would first act on a -wal file lying next to it (replay or delete it) and the damaged set must be
// moved aside untouched. An empty file is damage too: this code never leaves one (a new store is
// made whole under another name first, createStore), so an empty preferences.db is what is left of
// a store after something else failed, a copy onto a full disk say, and opening it as a new store
// would silently replace the player's progress.
bool hasDatabaseHeader(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;  // unreadable: SQLite's own open says why
  char magic[16] = {};
  size_t got = std::fread(magic, 1, sizeof magic, file);
  std::fclose(file);
  return got == sizeof magic && std::memcmp(magic, "SQLite format 3", sizeof magic) == 0;
}

uint32_t bigEndian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// SQLite takes a file's length on trust: a store cut short opens as healthy and reads whatever the
// remaining pages hold. A store is whole pages, and no fewer than its header counts when that count
// is current (the "valid for" number at 92 equals the change counter at 24). While a -wal file holds
// frames the main file may lag behind it, so the check is left to the next open. Empty when the
// file passes (or is not there: SQLite's open says why), else what is wrong.
std::string pageCountProblem(const std::string& path) {
  std::error_code ec;
  if (fs::file_size(path + "-wal", ec) > 0 && !ec) return {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  unsigned char header[100] = {};
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return {};
  if (got < sizeof header) return "the file is shorter than a database header";
  // Versions above 2 make SQLite refuse the file or open it read-only; neither is a store we wrote.
  if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2)
    return fmt::format("the header's file format versions {}/{} are not 1 or 2", header[18], header[19]);
  // Schema formats above 4 make SQLite refuse the file as "unsupported", which would read as a
  // folder it cannot use rather than as a damaged file.
  if (const uint32_t format = bigEndian(header + 44, 4); format > 4)
    return fmt::format("the header's schema format {} is not one SQLite writes", format);
  // Every store is UTF-8 (1; 0 before the first table). Any other text encoding SQLite refuses once
  // it has read the schema ("attached databases must use the same text encoding"), which would read
  // as a folder it cannot use too.
  if (const uint32_t encoding = bigEndian(header + 56, 4); encoding > 1)
    return fmt::format("the header's text encoding {} is not UTF-8", encoding);
  uint32_t pageSize = bigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return fmt::format("the header's page size {} is not a page size", pageSize);
  if (size % pageSize != 0) return fmt::format("the file's {} bytes are not a whole number of {}-byte pages", size, pageSize);
  const uint32_t pages = bigEndian(header + 28, 4);
  if (bigEndian(header + 92, 4) == bigEndian(header + 24, 4) && size / pageSize < pages)
    return fmt::format("the file has {} pages where its header counts {}", size / pageSize, pages);
  return {};
}

enum class Schema { Empty, Ours, Older, Foreign, Unreadable };

// What the file holds: nothing yet, exactly our table at our version, the same at format 1 (no
// checksums yet), or something else (`why` says what). Reads only.
Schema readSchema(sqlite3* db, std::string& why) {
  Statement version(db, "PRAGMA user_version");
  if (version.step() != SQLITE_ROW) {
    why = version.error();
    return Schema::Unreadable;
  }
  const int64_t storedVersion = version.columnInt(0);
  std::vector<std::string> objects;
  std::string prefsSql;
  bool prefsEntryDamaged = false;
  // The comparisons are SQLite's own, so each field must be text as SQLite writes it: a damaged record
  // can hold "table" as a blob, which reads as the same bytes here but which SQLite's own statements
  // on the schema (the move to format 2 renames the table) then fail to find.
  Statement schema(db,
                   "SELECT type, name, sql, type IS 'table' AND name IS 'prefs' AND tbl_name IS 'prefs' AND typeof(sql) = 'text' "
                   "FROM sqlite_schema");
  while (schema.step() == SQLITE_ROW) {
    objects.push_back(schema.columnText(0) + " " + schema.columnText(1));
    if (schema.columnInt(3) == 1)
      prefsSql = schema.columnText(2);
    else if (schema.columnText(1) == "prefs")
      prefsEntryDamaged = true;
  }
  if (schema.code() != SQLITE_DONE) {
    why = schema.error();
    return Schema::Unreadable;
  }
  if (objects.empty() && storedVersion == 0) return Schema::Empty;
  if (objects.size() == 1 && prefsSql == kCreateTable && storedVersion == kSchemaVersion) return Schema::Ours;
  if (objects.size() == 1 && prefsSql == kCreateTableV1 && storedVersion == kSchemaVersionV1) return Schema::Older;
  why = prefsEntryDamaged ? "the schema's entry for the prefs table is not one SQLite writes"
                          : fmt::format("not a preference store: schema version {}, objects [{}]", storedVersion, fmt::join(objects, ", "));
  return Schema::Foreign;
}

// The CRC-32 of a key and a value as SQLite hands them over: the key's length and bytes, the value's
// kind, then its bytes (an integer or a float as 8 little-endian bytes, text and blobs as they are).
uint32_t rowChecksum(sqlite3_value* key, sqlite3_value* value) {
  // zlib reads a null buffer as "start again", and SQLite gives null for an empty blob.
  auto add = [](uLong crc, const void* bytes, size_t size) {
    return size == 0 ? crc : crc32_z(crc, static_cast<const Bytef*>(bytes), size);
  };
  auto addLittleEndian = [&](uLong crc, uint64_t bits) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return add(crc, bytes, sizeof bytes);
  };
  uLong crc = crc32_z(0, nullptr, 0);
  const unsigned char* keyText = sqlite3_value_text(key);
  const auto keySize = static_cast<uint64_t>(sqlite3_value_bytes(key));
  crc = addLittleEndian(crc, keySize);
  crc = add(crc, keyText, keySize);
  const auto type = static_cast<unsigned char>(sqlite3_value_type(value));
  crc = add(crc, &type, 1);
  switch (type) {
    case SQLITE_INTEGER: crc = addLittleEndian(crc, static_cast<uint64_t>(sqlite3_value_int64(value))); break;
    case SQLITE_FLOAT: {
      const double real = sqlite3_value_double(value);
      uint64_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      crc = addLittleEndian(crc, bits);
      break;
    }
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_value_text(value);
      crc = add(crc, text, static_cast<size_t>(sqlite3_value_bytes(value)));
      break;
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_value_blob(value);
      crc = add(crc, blob, static_cast<size_t>(sqlite3_value_bytes(value)));
      break;
    }
    default: break;
  }
  return static_cast<uint32_t>(crc);
}

void checksumFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_int64(context, rowChecksum(args[0], args[1]));
}

// The first key whose checksum does not match its row, as the reason the store is damaged; empty when
// every row matches. `code` is the statement's result.
std::string checksumProblem(sqlite3* db, int& code) {
  Statement check(db, "SELECT key FROM prefs WHERE checksum IS NOT prefs_checksum(key, value) LIMIT 1");
  code = check.step();
  if (code == SQLITE_ROW) {
    code = SQLITE_CORRUPT;
    return fmt::format("the value of {} does not match its checksum", escapeForLog(check.columnText(0)));
  }
  if (code != SQLITE_DONE) return check.error();
  code = SQLITE_OK;
  return {};
}

const char* kindName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an int";
    case SQLITE_FLOAT: return "a float";
    case SQLITE_TEXT: return "a string";
    case SQLITE_BLOB: return "a blob";
    default: return "a null";
  }
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames without ever replacing an existing file; false with errno set (EEXIST when taken).
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // The file system cannot rename atomically without replacing; a check first is the best left.
  std::error_code ec;
  if (fs::exists(to, ec)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the store and its -wal and -shm files to "<path>.damaged-<stamp>" (then "-2", "-3", ... when
// that is taken). The WAL must go with it: left behind, it would be replayed into the fresh store.
bool moveAside(const fs::path& path, fs::path& aside, std::string& error) {
  const std::string base = path.string() + ".damaged-" + utcStamp();
  const char* companions[] = {"-wal", "-shm"};
  for (int n = 1; n <= 100; ++n) {
    fs::path candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
    std::error_code ec;
    bool taken = fs::exists(candidate, ec);
    for (const char* suffix : companions) taken = taken || fs::exists(candidate.string() + suffix, ec);
    if (taken) continue;
    if (!renameNoReplace(path, candidate)) {
      if (errno == EEXIST) continue;
      error = fmt::format("cannot rename it to {}: {}", candidate.string(), std::strerror(errno));
      return false;
    }
    for (const char* suffix : companions) {
      fs::path from = path.string() + suffix;
      if (!fs::exists(from, ec)) continue;
      if (!renameNoReplace(from, candidate.string() + suffix)) {
        error = fmt::format("moved it to {} but cannot move {}: {}", candidate.string(), from.string(), std::strerror(errno));
        return false;
      }
    }
    aside = candidate;
    return true;
  }
  error = fmt::format("every name {}[-n] is taken", base);
  return false;
}

// SQLite's structure check (`pragma`: quick_check, or integrity_check, which also checks every key is
// unique): empty when it passes, else its first finding with `code` SQLITE_CORRUPT, or the statement's
// error when it could not run. A finding is damage even when the check then stops on an error: it
// reads the rows it checks, and a damaged record can claim a size SQLite will not allocate ("out of
// memory"). Findings made short of memory are not trusted either way (Preferences::open).
std::string structureCheck(sqlite3* db, const char* pragma, int& code) {
  Statement check(db, fmt::format("PRAGMA {}", pragma).c_str());
  std::string first;
  int rows = 0;
  while (check.step() == SQLITE_ROW)
    if (rows++ == 0) first = check.columnText(0);
  code = check.code();
  if (rows > 0 && first != "ok") {
    code = SQLITE_CORRUPT;
    return "integrity check: " + first;
  }
  if (code != SQLITE_DONE) return check.error();
  if (rows == 1) return {};
  code = SQLITE_CORRUPT;
  return "integrity check: no result";
}


// SQLite answers "out of memory" both when an allocation fails and when a damaged record claims a
// size SQLite will not even try to allocate. Which of the two it was shows in whether memory is to
// spare right after: a block larger than anything opening a file of this size (and its log) needs.
bool memoryToSpare(const std::string& path) {
  auto sizeOf = [](const std::string& file) {
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(file, ec);
    return ec ? 0 : bytes;
  };
  const sqlite3_uint64 probe = 2 * (sizeOf(path) + sizeOf(path + "-wal")) + (4u << 20);
  void* block = sqlite3_malloc64(probe);
  sqlite3_free(block);
  return block != nullptr;
}

bool registerChecksum(sqlite3* db, std::string& why) {
  const int rc = sqlite3_create_function_v2(db, kChecksumFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            checksumFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
  return rc == SQLITE_OK;
}

// Our table at our version, inside the caller's transaction.
bool layDownSchema(sqlite3* db, std::string& why) {
  return exec(db, kCreateTable, why) && exec(db, fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str(), why);
}

// Moves a format 1 table's rows, every kind of value as it is, into a format 2 table, inside the
// caller's transaction (a kill or a full disk midway leaves the format 1 store). The number of rows
// moved, or -1 with `why`.
int64_t migrateFromV1(sqlite3* db, std::string& why) {
  if (!exec(db, "ALTER TABLE prefs RENAME TO prefs_v1", why) || !layDownSchema(db, why) ||
      !exec(db, "INSERT INTO prefs (key, value, checksum) SELECT key, value, prefs_checksum(key, value) FROM prefs_v1", why))
    return -1;
  const int64_t rows = sqlite3_changes64(db);
  return exec(db, "DROP TABLE prefs_v1", why) ? rows : -1;
}

// The directory entry of a rename reaches the disk only when the folder itself is synced.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Makes a new, empty store at `path`: built and synced under a temporary name in the same folder,
// then renamed into place without replacing anything. So `path` either does not exist or is a whole
// store, even when the disk fills up midway or the process is killed (a killed maker leaves only its
// temporary file). Another process making the store at the same moment is fine: whichever rename
// comes first wins and the other's file is dropped. False with `why` when the store cannot be made.
bool createStore(const std::string& path, std::string& why) {
  static std::atomic<int> made{0};
  // Process ids are unique among live processes, so a file of this name was left by a dead maker.
  const std::string temp = fmt::format("{}.new-{}-{}", path, getpid(), ++made);
  auto dropTemp = [&] {
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(temp + "-journal", ec);
  };
  dropTemp();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) why = fmt::format("cannot make {}: {}", temp, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // No journal and no locks: nobody else opens this name, and a failure drops the file anyway. Pages
  // of 1 KB: a store of a few dozen small values fits in two or three, and each synced write then
  // adds a quarter of what SQLite's usual 4 KB page would to the log.
  ok = ok && exec(db, "PRAGMA page_size=1024", why) && exec(db, "PRAGMA journal_mode=OFF", why) && exec(db, "PRAGMA locking_mode=EXCLUSIVE", why) &&
       exec(db, "PRAGMA synchronous=FULL", why) && exec(db, "BEGIN IMMEDIATE", why) && layDownSchema(db, why) &&
       exec(db, "COMMIT", why);
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    why = fmt::format("cannot close {}", temp);
    ok = false;
  }
  if (!ok) {
    dropTemp();
    return false;
  }
  if (!renameNoReplace(temp, path)) {
    const int err = errno;
    dropTemp();
    if (err == EEXIST) return true;
    why = fmt::format("cannot rename {} to {}: {}", temp, path, std::strerror(err));
    return false;
  }
  syncFolder(fs::path(path).parent_path());
  return true;
}

}  // namespace

std::string formatPreferenceEntry(const PreferenceEntry& entry) {
  return fmt::format("pref {}={}", escapeForLog(entry.key), escapeForLog(entry.value));
}

void Preferences::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

Preferences Preferences::open(const fs::path& path, Log& log) {
  Preferences prefs(log);
  prefs.path_ = path;
  std::string why;
  Outcome outcome = prefs.connect(path.string(), false, why);
  if (outcome == Outcome::Ok) return prefs;
  if (outcome == Outcome::Unavailable) {
    log.error("preferences: cannot use {}: {}; this run keeps settings in memory only", path.string(), escapeForLog(why));
    prefs.fallBackToMemory();
    return prefs;
  }
  // Short of memory SQLite's findings cannot be trusted (a page it could not load reads as a broken
  // page), so the store is left where it is for a run that has the memory to read it.
  if (!memoryToSpare(path.string())) {
    log.error("preferences: cannot use {}: {}, while short of memory; this run keeps settings in memory only",
              path.string(), escapeForLog(why));
    prefs.fallBackToMemory();
    return prefs;
  }

  fs::path aside;
  std::string moveError;
  if (!moveAside(path, aside, moveError)) {
    log.error("preferences: {} is damaged ({}) and {}; this run keeps settings in memory only", path.string(),
              escapeForLog(why), moveError);
    prefs.fallBackToMemory();
    return prefs;
  }
  std::string retryWhy;
  if (prefs.connect(path.string(), false, retryWhy) != Outcome::Ok) {
    log.error("preferences: {} was damaged ({}) and moved aside to {}, but a new store cannot be made: {}; this run "
              "keeps settings in memory only",
              path.string(), escapeForLog(why), aside.string(), escapeForLog(retryWhy));
    prefs.fallBackToMemory();
    return prefs;
  }
  log.warning("preferences: {} was damaged ({}); moved aside to {}; starting from defaults", path.string(),
              escapeForLog(why), aside.string());
  return prefs;
}

Preferences::Outcome Preferences::outcomeOf(int sqliteCode) {
  return isDamage(sqliteCode) ? Outcome::Damaged : Outcome::Unavailable;
}

Preferences Preferences::inMemory(Log& log) {
  Preferences prefs(log);
  prefs.fallBackToMemory();
  return prefs;
}

void Preferences::fallBackToMemory() {
  std::string why;
  // An in-memory database with our schema cannot fail to open short of running out of memory.
  connect(":memory:", true, why);
  durable_ = false;
}

Preferences::Outcome Preferences::connect(const std::string& location, bool inMemory, std::string& why) {
  db_.reset();
  if (!inMemory) {
    std::error_code ec;
    if (!fs::exists(location, ec) && !ec && !createStore(location, why)) return Outcome::Unavailable;
    // Anything but a file (a folder, say) is left to SQLite's open, which refuses it.
    const bool regular = fs::is_regular_file(location, ec);
    if (regular && !hasDatabaseHeader(location)) {
      why = fs::file_size(location, ec) == 0 && !ec ? "the file is empty" : "not a database";
      return Outcome::Damaged;
    }
    if (regular) {
      why = pageCountProblem(location);
      if (!why.empty()) return Outcome::Damaged;
    }
  }
  // No SQLITE_OPEN_CREATE for the file: a store is only ever made whole by createStore, so one that
  // went missing since the check is an error here, never an empty file.
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | (inMemory ? SQLITE_OPEN_CREATE : 0), nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) {
    why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return outcomeOf(rc);
  }
  // What an error met from here on says about the file; "out of memory" with memory to spare came
  // from the file's content.
  auto failure = [&](int code) {
    if ((code & 0xFF) != SQLITE_NOMEM || inMemory || !memoryToSpare(location)) return outcomeOf(code);
    why += ", with memory to spare: a record claims more than the file holds";
    return Outcome::Damaged;
  };
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (!registerChecksum(raw, why)) return Outcome::Unavailable;
  if (sqlite3_db_readonly(raw, "main") == 1) {
    why = "the file is read-only";
    return Outcome::Unavailable;
  }

  // Everything up to the schema and checksum checks only reads, so a file that turns out not to be
  // ours, or damaged, is moved aside exactly as it was found.
  int code = SQLITE_OK;
  why = structureCheck(raw, "quick_check", code);
  if (!why.empty()) return failure(code);
  Schema schema = readSchema(raw, why);
  if (schema == Schema::Unreadable) return failure(sqlite3_errcode(raw));
  if (schema == Schema::Foreign) return Outcome::Damaged;
  if (schema == Schema::Ours) {
    why = checksumProblem(raw, code);
    if (!why.empty()) return failure(code);
  }
  // A format 1 store has no checksums to vouch for its rows, and the move reads every one of them:
  // the full check (every key unique, every value as its table declares) first, so that what the
  // move meets is either a real failure or nothing.
  if (schema == Schema::Older) {
    why = structureCheck(raw, "integrity_check", code);
    if (!why.empty()) return failure(code);
  }

  if (!inMemory) {
    Statement mode(raw, "PRAGMA journal_mode=WAL");
    if (mode.step() != SQLITE_ROW) {
      why = mode.error();
      return failure(mode.code());
    }
    if (mode.columnText(0) != "wal")
      log_->warning("preferences: {} cannot use write-ahead logging; it uses {} journaling", location, mode.columnText(0));
    if (!exec(raw, "PRAGMA synchronous=FULL", why)) return Outcome::Unavailable;
  }

  if (schema == Schema::Empty || schema == Schema::Older) {
    // Under the write lock, look again: another process may have made or moved the store since. A
    // failure drops the connection, which rolls back and leaves the file as it was.
    if (!exec(raw, "BEGIN IMMEDIATE", why)) return failure(sqlite3_errcode(raw));
    schema = readSchema(raw, why);
    if (schema == Schema::Unreadable) return failure(sqlite3_errcode(raw));
    if (schema == Schema::Foreign) return Outcome::Damaged;
    if (schema == Schema::Empty && !layDownSchema(raw, why)) return Outcome::Unavailable;
    int64_t migrated = -1;
    if (schema == Schema::Older && (migrated = migrateFromV1(raw, why)) < 0) {
      // SQLite never writes two rows under one key of a table keyed by it, so a copy that meets two
      // has read damaged pages the quick check let through: the file is damaged, as a corrupt page is.
      const int code = sqlite3_errcode(raw);
      return (code & 0xFF) == SQLITE_CONSTRAINT ? Outcome::Damaged : failure(code);
    }
    if (!exec(raw, "COMMIT", why)) return Outcome::Unavailable;
    if (migrated >= 0)
      log_->info("preferences: {} moved to store format {}: each of its {} values now carries a checksum", location,
                 kSchemaVersion, migrated);
  }

  db_ = std::move(db);
  durable_ = !inMemory;
  return Outcome::Ok;
}

int32_t Preferences::getInt(std::string_view key, int32_t def) const {
  Statement get(db_.get(), "SELECT value FROM prefs WHERE key = ?1");
  get.bindText(1, key);
  int rc = get.step();
  if (rc == SQLITE_DONE) return def;
  if (rc != SQLITE_ROW) {
    log_->warning("preferences: cannot read {}: {}; reading the default {}", escapeForLog(key), get.error(), def);
    return def;
  }
  const int type = get.columnType(0);
  if (type != SQLITE_INTEGER) {
    log_->warning("preferences: {} holds {} where an int is read; reading the default {}", escapeForLog(key), kindName(type), def);
    return def;
  }
  const int64_t value = get.columnInt(0);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    log_->warning("preferences: {} holds {}, outside the 32-bit int range; reading the default {}", escapeForLog(key), value, def);
    return def;
  }
  return static_cast<int32_t>(value);
}

std::string Preferences::getString(std::string_view key, std::string_view def) const {
  Statement get(db_.get(), "SELECT value FROM prefs WHERE key = ?1");
  get.bindText(1, key);
  int rc = get.step();
  if (rc == SQLITE_DONE) return std::string(def);
  if (rc != SQLITE_ROW) {
    log_->warning("preferences: cannot read {}: {}; reading the default \"{}\"", escapeForLog(key), get.error(), escapeForLog(def));
    return std::string(def);
  }
  const int type = get.columnType(0);
  if (type != SQLITE_TEXT) {
    log_->warning("preferences: {} holds {} where a string is read; reading the default \"{}\"", escapeForLog(key), kindName(type),
                  escapeForLog(def));
    return std::string(def);
  }
  return get.columnText(0);
}

bool Preferences::setInt(std::string_view key, int32_t value) {
  Statement set(db_.get(), "INSERT OR REPLACE INTO prefs (key, value, checksum) VALUES (?1, ?2, prefs_checksum(?1, ?2))");
  set.bindText(1, key);
  set.bindInt(2, value);
  if (set.step() == SQLITE_DONE) return true;
  log_->warning("preferences: cannot write {}: {}", escapeForLog(key), set.error());
  return false;
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  Statement set(db_.get(), "INSERT OR REPLACE INTO prefs (key, value, checksum) VALUES (?1, ?2, prefs_checksum(?1, ?2))");
  set.bindText(1, key);
  set.bindText(2, value);
  if (set.step() == SQLITE_DONE) return true;
  log_->warning("preferences: cannot write {}: {}", escapeForLog(key), set.error());
  return false;
}

bool Preferences::hasKey(std::string_view key) const {
  Statement has(db_.get(), "SELECT 1 FROM prefs WHERE key = ?1");
  has.bindText(1, key);
  int rc = has.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    log_->warning("preferences: cannot read {}: {}", escapeForLog(key), has.error());
  return rc == SQLITE_ROW;
}

bool Preferences::deleteKey(std::string_view key) {
  Statement del(db_.get(), "DELETE FROM prefs WHERE key = ?1");
  del.bindText(1, key);
  if (del.step() == SQLITE_DONE) return true;
  log_->warning("preferences: cannot delete {}: {}", escapeForLog(key), del.error());
  return false;
}

bool Preferences::deleteAll() {
  Statement del(db_.get(), "DELETE FROM prefs");
  if (del.step() == SQLITE_DONE) return true;
  log_->warning("preferences: cannot delete all keys: {}", del.error());
  return false;
}

std::vector<PreferenceEntry> Preferences::entries() const {
  std::vector<PreferenceEntry> out;
  Statement all(db_.get(), "SELECT key, value FROM prefs ORDER BY key");
  // SQLite's own text form of the value: decimal for integers, the bytes themselves for strings.
  while (all.step() == SQLITE_ROW) out.push_back({all.columnText(0), all.columnText(1), all.columnType(1) == SQLITE_INTEGER, all.columnType(1) == SQLITE_TEXT});
  if (all.code() != SQLITE_DONE) log_->warning("preferences: cannot list keys: {}", all.error());
  return out;
}

}  // namespace hd
