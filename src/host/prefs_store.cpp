#include "host/prefs_store.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "host/log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (a developer's sqlite3 shell) to release its lock
// before the store gives up on the file.
constexpr int kBusyTimeoutMs = 2000;

// `value` has no declared type on purpose: a column without affinity stores integers as INTEGER
// and texts as TEXT exactly as bound, where a TEXT or NUMERIC column would convert one into the other.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)";

// Files SQLite may keep next to the database; they belong to it and move with it when it is damaged.
constexpr std::array<std::string_view, 3> kSidecarSuffixes = {"-journal", "-wal", "-shm"};

using Value = std::variant<std::int32_t, std::string>;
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
  throw StoreFailure{kind, std::string(action) + ": " + describe(db, resultCode)};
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

// Creates the table in a new (empty) database; refuses a database that holds anything else,
// since writing our table into someone else's file, or through a table of the wrong shape, would
// either mix records or lose values.
void ensureSchema(sqlite3* db) {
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
  const bool usable = columns.size() == 2 && key != columns.end() && key->second.primaryKey &&
                      key->second.type == "TEXT" && value != columns.end() && !value->second.primaryKey &&
                      value->second.type.empty();
  if (!usable) throw StoreFailure{FailureKind::Damaged, "the prefs table has an unexpected shape"};
}

// DELETE journal mode: a commit is atomic (the rollback journal restores the old pages after a
// crash) and, with synchronous=FULL, durable once COMMIT returns. WAL would be just as safe, but
// our writes are a handful of rows, so its speed buys nothing, while DELETE leaves a single file
// at rest that is easy to inspect, copy or move aside, and needs no shared-memory file.
Database openDatabase(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  check(db.get(), rc, "open");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  exec(db.get(), "PRAGMA journal_mode=DELETE", "read");
  exec(db.get(), "PRAGMA synchronous=FULL", "read");
  verifyIntegrity(db.get());
  ensureSchema(db.get());
  return db;
}

// Rows of other types (REAL, BLOB, NULL, integers beyond 32 bits) were not written by this store;
// they read as absent but stay in the file untouched.
Mirror loadValues(sqlite3* db) {
  Mirror values;
  Statement select = prepare(db, "SELECT key, value FROM prefs");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = columnText(select.get(), 0);
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        using Limits = std::numeric_limits<std::int32_t>;
        if (number >= Limits::min() && number <= Limits::max()) {
          values.emplace(std::move(key), static_cast<std::int32_t>(number));
        }
        break;
      }
      case SQLITE_TEXT:
        values.emplace(std::move(key), columnText(select.get(), 1));
        break;
      default:
        break;
    }
  }
  check(db, rc, "load values");
  return values;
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
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement clear;
  bool inTransaction = false;
  std::function<void()> afterCommit;

  void open();
  void openFile();
  void write(std::string_view key, Value value);
  void removeAll();
  void commitPending();
  // Drops the file for the rest of the session; the mirror keeps every value readable.
  void runInMemory(std::string_view reason);
  // Runs one change inside the open transaction, starting it after a save(); a failure ends in
  // one error line and memory mode.
  template <typename Action>
  void guarded(Action&& action);
};

void PrefsStore::Impl::open() {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    runInMemory("cannot create it: " + error.message());
    return;
  }
  try {
    openFile();
  } catch (const StoreFailure& failure) {
    if (failure.kind == FailureKind::Unusable) {
      runInMemory(failure.reason);
      return;
    }
    db.reset();
    try {
      const fs::path keptAt = moveAside(file);
      Log::error("prefs: " + file.string() + " was damaged (" + failure.reason + "); moved it to " +
                 keptAt.string() + " and started with empty settings");
      openFile();
    } catch (const StoreFailure& second) {
      runInMemory(second.reason);
    }
  }
}

void PrefsStore::Impl::openFile() {
  db = openDatabase(file);
  values = loadValues(db.get());
  begin = prepare(db.get(), "BEGIN IMMEDIATE");
  commit = prepare(db.get(), "COMMIT");
  rollback = prepare(db.get(), "ROLLBACK");
  upsert = prepare(db.get(),
                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  clear = prepare(db.get(), "DELETE FROM prefs");
}

template <typename Action>
void PrefsStore::Impl::guarded(Action&& action) {
  if (!db) return;
  try {
    if (!inTransaction) {
      run(db.get(), begin.get(), "begin transaction");
      inTransaction = true;
    }
    action();
  } catch (const StoreFailure& failure) {
    runInMemory(failure.reason);
  }
}

void PrefsStore::Impl::write(std::string_view key, Value value) {
  guarded([&] {
    bindText(upsert.get(), 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert.get(), 2, *number);
    } else {
      bindText(upsert.get(), 2, std::get<std::string>(value));
    }
    run(db.get(), upsert.get(), "write");
  });
  if (const auto found = values.find(key); found != values.end()) {
    found->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
}

void PrefsStore::Impl::removeAll() {
  guarded([&] { run(db.get(), clear.get(), "delete all"); });
  values.clear();
}

void PrefsStore::Impl::commitPending() {
  if (!db || !inTransaction) return;
  try {
    run(db.get(), commit.get(), "commit");
    inTransaction = false;
    if (afterCommit) afterCommit();
  } catch (const StoreFailure& failure) {
    runInMemory(failure.reason);
  }
}

void PrefsStore::Impl::runInMemory(std::string_view reason) {
  if (db && sqlite3_get_autocommit(db.get()) == 0) sqlite3_step(rollback.get());
  // Statements must go before the connection they belong to.
  begin.reset();
  commit.reset();
  rollback.reset();
  upsert.reset();
  clear.reset();
  db.reset();
  inTransaction = false;
  Log::error("prefs: cannot store settings in folder " + folder.string() + " (" + std::string(reason) +
             "); keeping them in memory only for this session");
}

PrefsStore::PrefsStore(std::filesystem::path dataDir) : impl_(std::make_unique<Impl>()) {
  if (dataDir.empty()) return;
  impl_->folder = std::move(dataDir);
  impl_->file = impl_->folder / kFileName;
  impl_->open();
}

PrefsStore::~PrefsStore() { save(); }

bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.contains(key); }

std::int32_t PrefsStore::getInt(std::string_view key) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return 0;
  const auto* number = std::get_if<std::int32_t>(&found->second);
  return number != nullptr ? *number : 0;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::string(fallback);
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : std::string(fallback);
}

void PrefsStore::setInt(std::string_view key, std::int32_t value) { impl_->write(key, value); }

void PrefsStore::setString(std::string_view key, std::string_view value) {
  impl_->write(key, std::string(value));
}

void PrefsStore::deleteAll() { impl_->removeAll(); }

void PrefsStore::save() { impl_->commitPending(); }

void PrefsStore::setAfterSave(std::function<void()> hook) { impl_->afterCommit = std::move(hook); }

bool PrefsStore::persistent() const { return impl_->db != nullptr; }

std::filesystem::path PrefsStore::filePath() const { return impl_->file; }

}  // namespace host
