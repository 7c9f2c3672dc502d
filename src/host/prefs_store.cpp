#include "host/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "host/log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

using SteadyClock = std::chrono::steady_clock;

// How long an open or a save waits for another process (a developer's sqlite3 shell, a backup) to
// release its lock: a frame's worth at 60 frames a second, so a lock never freezes the game. An
// attempt that meets a longer lock fails and is tried again by poll().
constexpr int kFrameWaitMs = 15;
// poll()'s tries do not wait at all: they run between frames, and the next try is soon.
constexpr int kNoWaitMs = 0;
constexpr auto kRetryInterval = std::chrono::milliseconds(250);
// The save before the process ends may wait longer: no frame is drawn any more.
constexpr auto kFinalPatience = std::chrono::seconds(2);
constexpr auto kFinalRetryInterval = std::chrono::milliseconds(50);

// `value` has no declared type on purpose: a column without affinity stores integers as INTEGER
// and texts as TEXT exactly as bound, where a TEXT or NUMERIC column would convert one into the other.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)";

// Files SQLite may keep next to the database; they belong to it and move with it when it is damaged.
constexpr std::array<std::string_view, 3> kSidecarSuffixes = {"-journal", "-wal", "-shm"};

// A stored value of a type this store never writes, kept for messages only: it reads as absent and
// stays in the file untouched until the key is written.
struct Unreadable {
  std::string shown;
};
using Value = std::variant<std::int32_t, std::string, Unreadable>;
using Mirror = std::map<std::string, Value, std::less<>>;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why the file cannot be used. Damaged files are moved aside and replaced; any other failure
// (permissions, missing folder, full disk, a lock held too long) leaves the file alone, because
// it may be perfectly good and only unreachable right now.
enum class FailureKind { Damaged, Unusable };

struct StoreFailure {
  FailureKind kind;
  std::string reason;
  // SQLite's message without the step that met it: a lock that lasts fails the open, the read and
  // the write in turn, and is still one problem.
  std::string cause = {};
};

std::string describe(sqlite3* db, int resultCode) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
  const int systemErrno = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (systemErrno != 0) text += std::string(" (") + std::strerror(systemErrno) + ")";
  return text;
}

void check(sqlite3* db, int resultCode, std::string_view action) {
  if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE) return;
  // Only failures of the surroundings leave the file alone. Anything else comes from the file's
  // own bytes: besides NOTADB and CORRUPT, a damaged schema can read as a plain ERROR
  // ("unsupported file format"), and treating that as unreachable would lose every later save.
  const int primaryCode = resultCode & 0xff;
  const bool surroundings = primaryCode == SQLITE_CANTOPEN || primaryCode == SQLITE_PERM ||
                            primaryCode == SQLITE_READONLY || primaryCode == SQLITE_IOERR ||
                            primaryCode == SQLITE_FULL || primaryCode == SQLITE_BUSY ||
                            primaryCode == SQLITE_LOCKED || primaryCode == SQLITE_NOMEM ||
                            primaryCode == SQLITE_AUTH || primaryCode == SQLITE_NOLFS;
  const FailureKind kind = surroundings ? FailureKind::Unusable : FailureKind::Damaged;
  const std::string cause = describe(db, resultCode);
  throw StoreFailure{kind, std::string(action) + ": " + cause, cause};
}

Statement prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  Statement statement(raw);
  check(db, rc, sql);
  return statement;
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL instead of ''.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

// Runs a statement that returns no rows we need, leaving it ready to run again.
void run(sqlite3* db, sqlite3_stmt* statement, std::string_view action) {
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  check(db, rc, action);
}

void exec(sqlite3* db, std::string_view sql, std::string_view action) {
  Statement statement = prepare(db, sql);
  run(db, statement.get(), action);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

void verifyIntegrity(sqlite3* db) {
  Statement statement = prepare(db, "PRAGMA integrity_check");
  const int rc = sqlite3_step(statement.get());
  check(db, rc, "integrity check");
  const std::string verdict = rc == SQLITE_ROW ? columnText(statement.get(), 0) : "no result";
  if (verdict != "ok") throw StoreFailure{FailureKind::Damaged, "integrity check failed: " + verdict};
}

// BEGIN IMMEDIATE takes the write lock up front, where the busy timeout applies; a deferred
// transaction that upgrades later can fail at once with BUSY when another process reads.
template <typename Body>
void inTransaction(sqlite3* db, Body&& body) {
  exec(db, "BEGIN IMMEDIATE", "begin transaction");
  try {
    body();
    exec(db, "COMMIT", "commit");
  } catch (const StoreFailure&) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Creates the table in a new (empty) database; refuses a database that holds anything else,
// since writing our table into someone else's file, or through a table of the wrong shape, would
// either mix records or lose values. What a newer version of the game may add beside our table
// and its two columns (more columns, tables, views) is kept and left alone. Runs inside a write
// transaction, so a second process creating the same new file waits for this one instead of
// finding a table appear between check and create.
void checkOrCreateSchema(sqlite3* db) {
  struct Column {
    std::string name;
    std::string type;
    bool primaryKey;
  };
  std::map<std::string, Column> columns;
  Statement info = prepare(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
  bindText(info.get(), 1, "prefs");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    Column column{columnText(info.get(), 0), columnText(info.get(), 1), sqlite3_column_int(info.get(), 2) != 0};
    columns.emplace(column.name, column);
  }
  check(db, rc, "read schema");

  if (columns.empty()) {
    Statement others =
        prepare(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1");
    rc = sqlite3_step(others.get());
    check(db, rc, "read schema");
    if (rc == SQLITE_ROW) {
      throw StoreFailure{FailureKind::Damaged,
                         "no prefs table, but other content (" + columnText(others.get(), 0) + ")"};
    }
    exec(db, kCreateTable, "create table");
    return;
  }

  const auto key = columns.find("key");
  const auto value = columns.find("value");
  // The upsert names `key` as the conflict target: it must be the whole primary key.
  const bool keyAlone =
      std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.second.primaryKey; }) == 1;
  const bool usable = key != columns.end() && key->second.primaryKey && keyAlone &&
                      key->second.type == "TEXT" && value != columns.end() && !value->second.primaryKey &&
                      value->second.type.empty();
  if (!usable) throw StoreFailure{FailureKind::Damaged, "the prefs table has an unexpected shape"};
}

// DELETE journal mode: a commit is atomic (the rollback journal restores the old pages after a
// crash) and, with synchronous=FULL, durable once COMMIT returns. WAL would be just as safe, but
// our writes are a handful of rows, so its speed buys nothing, while DELETE leaves a single file
// at rest that is easy to inspect, copy or move aside, and needs no shared-memory file.
Database openDatabase(const fs::path& file, int waitMs) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  check(db.get(), rc, "open");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), waitMs);
  exec(db.get(), "PRAGMA journal_mode=DELETE", "read");
  exec(db.get(), "PRAGMA synchronous=FULL", "read");
  verifyIntegrity(db.get());
  // A header whose format write version is past what SQLite writes (offset 18 above 2) opens for
  // reading only although the file itself may be written: no save would ever reach it. A file the
  // system does not let us write stays a failure of the surroundings, tried again later.
  if (sqlite3_db_readonly(db.get(), "main") == 1 && ::access(file.c_str(), W_OK) == 0)
    throw StoreFailure{FailureKind::Damaged, "its format allows reading only"};
  inTransaction(db.get(), [&] { checkOrCreateSchema(db.get()); });
  return db;
}

// Rows of other types (REAL, BLOB, NULL, integers beyond 32 bits) were not written by this store.
Value columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      using Limits = std::numeric_limits<std::int32_t>;
      if (number >= Limits::min() && number <= Limits::max()) return static_cast<std::int32_t>(number);
      return Unreadable{std::to_string(number)};
    }
    case SQLITE_TEXT:
      return columnText(statement, column);
    case SQLITE_BLOB:
      return Unreadable{"a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes"};
    case SQLITE_NULL:
      return Unreadable{"NULL"};
    default:
      return Unreadable{columnText(statement, column)};
  }
}

Mirror loadValues(sqlite3* db) {
  Mirror values;
  Statement select = prepare(db, "SELECT key, value FROM prefs");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    values.emplace(columnText(select.get(), 0), columnValue(select.get(), 1));
  }
  check(db, rc, "load values");
  return values;
}

// Writes every readable value of the mirror (after deleting all rows when `clearFirst`) in one
// transaction.
void writeValues(sqlite3* db, const Mirror& values, bool clearFirst) {
  inTransaction(db, [&] {
    if (clearFirst) exec(db, "DELETE FROM prefs", "delete all");
    Statement upsert = prepare(db,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    for (const auto& [key, value] : values) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert.get(), 2, *number);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        bindText(upsert.get(), 2, *text);
      } else {
        continue;
      }
      bindText(upsert.get(), 1, key);
      run(db, upsert.get(), "write");
    }
  });
}

// "YYYYMMDD-HHMMSS" in local time: the player or a developer matches it against when the game ran.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool taken(const fs::path& candidate) {
  std::error_code ignored;
  return fs::symlink_status(candidate, ignored).type() != fs::file_type::not_found;
}

// A name that no earlier damaged file holds, so no kept file is ever overwritten.
fs::path freeDamagedName(const fs::path& file) {
  const fs::path base = withSuffix(file, ".damaged-" + timestamp());
  fs::path candidate = base;
  for (int counter = 2; taken(candidate); ++counter) candidate = withSuffix(base, "-" + std::to_string(counter));
  return candidate;
}

// Moves the file and its sidecars aside; returns the new name of the file.
fs::path moveAside(const fs::path& file) {
  const fs::path target = freeDamagedName(file);
  std::error_code error;
  fs::rename(file, target, error);
  if (error) {
    throw StoreFailure{FailureKind::Unusable, "cannot move damaged " + file.string() + " aside: " + error.message()};
  }
  for (std::string_view suffix : kSidecarSuffixes) {
    const fs::path sidecar = withSuffix(file, suffix);
    if (taken(sidecar)) fs::rename(sidecar, withSuffix(target, suffix), error);
    if (error) {
      throw StoreFailure{FailureKind::Unusable, "cannot move " + sidecar.string() + " aside: " + error.message()};
    }
  }
  return target;
}

}  // namespace

struct PrefsStore::Impl {
  fs::path folder;
  fs::path file;
  Mirror values;
  Database db;
  // Values changed since the last save that reached the file.
  bool dirty = false;
  // deleteAll() since then: rows the mirror no longer has must go from the file too.
  bool clearFirst = false;
  // The mirror holds the file's rows (or the file was new or replaced). Until then no save writes:
  // the file may hold a record the game has not seen (a lock at start-up), which is read first.
  bool fileRead = false;
  // Times the file's record was read after the open had to go without it.
  std::uint32_t lateReads = 0;
  SteadyClock::time_point lastTry{};
  // The reason last reported, so a fault that lasts over many saves is one line.
  std::string lastReported;
  std::function<void()> afterSave;
  std::function<void()> onLateRecord;

  void open();
  void write(std::string_view key, Value value);
  // One attempt, waiting at most waitMs for another process's lock.
  void save(int waitMs);
  // Something failed and waits for another try: the file's record, or values not yet in it.
  bool waiting() const { return !folder.empty() && !db && (!fileRead || dirty); }
  // A working connection, creating the folder and the file, and replacing a damaged file by an
  // empty one. Throws StoreFailure (Unusable) when the file cannot be reached.
  void connect(int waitMs);
  // Reads the record of a file that could not be read at the open. Its rows win over what the
  // session wrote meanwhile (the game took the run for a first one); keys the file lacks stay.
  void readLate();
  void replaceDamaged(const StoreFailure& damage);
  void fail(const StoreFailure& failure);
};

void PrefsStore::Impl::open() {
  try {
    connect(kFrameWaitMs);
    values = loadValues(db.get());
    fileRead = true;
  } catch (const StoreFailure& failure) {
    fail(failure);
  }
}

void PrefsStore::Impl::write(std::string_view key, Value value) {
  if (const auto found = values.find(key); found != values.end()) {
    found->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
  dirty = true;
}

void PrefsStore::Impl::connect(int waitMs) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw StoreFailure{FailureKind::Unusable, "cannot create it: " + error.message()};
  try {
    db = openDatabase(file, waitMs);
  } catch (const StoreFailure& failure) {
    db.reset();
    if (failure.kind == FailureKind::Unusable) throw;
    replaceDamaged(failure);
  }
}

void PrefsStore::Impl::readLate() {
  Mirror stored = loadValues(db.get());
  fileRead = true;
  // An erase asked for meanwhile (deleteAll) still erases; a file without rows is a first run.
  if (clearFirst || stored.empty()) return;
  for (auto& [key, value] : stored) values.insert_or_assign(key, std::move(value));
  ++lateReads;
  lastReported.clear();
  Log::error("prefs: read the saved record in " + file.string() +
             " now that it can be reached; the game goes on from it");
  if (onLateRecord) onLateRecord();
}

void PrefsStore::Impl::replaceDamaged(const StoreFailure& damage) {
  db.reset();
  const fs::path keptAt = moveAside(file);
  Log::error("prefs: " + file.string() + " was damaged (" + damage.reason + "); moved it to " + keptAt.string() +
             (values.empty() ? " and started with empty settings" : " and wrote the current settings anew"));
  try {
    db = openDatabase(file, kFrameWaitMs);
  } catch (const StoreFailure& second) {
    db.reset();
    // The file was just made by us: a second failure is the surroundings', not the bytes'.
    throw StoreFailure{FailureKind::Unusable, second.reason};
  }
  fileRead = true;
  dirty = !values.empty();
}

void PrefsStore::Impl::save(int waitMs) {
  if (folder.empty() || (fileRead && !dirty)) return;
  lastTry = SteadyClock::now();
  try {
    if (db) {
      sqlite3_busy_timeout(db.get(), waitMs);
    } else {
      connect(waitMs);
      if (!fileRead) readLate();
    }
    if (!dirty) return;
    try {
      writeValues(db.get(), values, clearFirst);
    } catch (const StoreFailure& failure) {
      if (failure.kind == FailureKind::Unusable) throw;
      replaceDamaged(failure);
      writeValues(db.get(), values, false);
    }
    dirty = false;
    clearFirst = false;
    lastReported.clear();
    if (afterSave) afterSave();
  } catch (const StoreFailure& failure) {
    fail(failure);
  }
}

void PrefsStore::Impl::fail(const StoreFailure& failure) {
  // A fresh connection next time: this one may hold a lock, a broken journal or a stale file.
  db.reset();
  const std::string& problem = failure.cause.empty() ? failure.reason : failure.cause;
  if (problem == lastReported) return;
  lastReported = problem;
  Log::error("prefs: cannot " + std::string(fileRead ? "store settings in" : "read the saved record in") +
             " folder " + folder.string() + " (" + failure.reason +
             "); keeping the settings in memory, and trying again");
}

PrefsStore::PrefsStore(std::filesystem::path dataDir) : impl_(std::make_unique<Impl>()) {
  if (dataDir.empty()) return;
  impl_->folder = std::move(dataDir);
  impl_->file = impl_->folder / kFileName;
  impl_->open();
}

PrefsStore::~PrefsStore() { save(); }

bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.contains(key); }

std::int32_t PrefsStore::getInt(std::string_view key) const { return findInt(key).value_or(0); }

std::optional<std::int32_t> PrefsStore::findInt(std::string_view key) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::nullopt;
  const auto* number = std::get_if<std::int32_t>(&found->second);
  return number != nullptr ? std::optional(*number) : std::nullopt;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::string(fallback);
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : std::string(fallback);
}

std::string PrefsStore::describe(std::string_view key) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return "missing";
  if (const auto* number = std::get_if<std::int32_t>(&found->second)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&found->second)) return "\"" + *text + "\"";
  return std::get<Unreadable>(found->second).shown;
}

void PrefsStore::setInt(std::string_view key, std::int32_t value) { impl_->write(key, value); }

void PrefsStore::setString(std::string_view key, std::string_view value) {
  impl_->write(key, std::string(value));
}

void PrefsStore::deleteAll() {
  impl_->values.clear();
  impl_->clearFirst = true;
  impl_->dirty = true;
}

void PrefsStore::save() { impl_->save(kFrameWaitMs); }

void PrefsStore::poll() {
  if (impl_->waiting() && SteadyClock::now() - impl_->lastTry >= kRetryInterval) impl_->save(kNoWaitMs);
}

bool PrefsStore::saveBeforeExit() {
  const auto deadline = SteadyClock::now() + kFinalPatience;
  impl_->save(kFrameWaitMs);
  while (!allSaved() && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(kFinalRetryInterval);
    impl_->save(kFrameWaitMs);
  }
  return allSaved();
}

bool PrefsStore::allSaved() const { return impl_->folder.empty() || !impl_->dirty; }

std::uint32_t PrefsStore::lateRecordsRead() const { return impl_->lateReads; }

void PrefsStore::setOnLateRecord(std::function<void()> hook) { impl_->onLateRecord = std::move(hook); }

void PrefsStore::setAfterSave(std::function<void()> hook) { impl_->afterSave = std::move(hook); }

bool PrefsStore::persistent() const { return impl_->db != nullptr; }

std::filesystem::path PrefsStore::filePath() const { return impl_->file; }

}  // namespace host
