#include "host/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, the way a developer's sqlite3 shell
// would see it; each result row is its columns joined by '|'.
std::vector<std::string> query(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int count, char** values, char**) {
        std::string row;
        for (int i = 0; i < count; ++i) row += (i > 0 ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

// Runs body in a forked child and returns its pid at once, so the parent can wait for it or kill
// it. A body that simulates a crash calls _exit itself while its store is still alive, since
// returning would run the store's destructor, which saves.
pid_t startChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  return pid;
}

int waitForChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "data";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path file() const { return folder_ / PrefsStore::kFileName; }

  std::vector<fs::path> damagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(entry.path());
    }
    return found;
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(PrefsStoreTest, RoundTripsIntsAndTextsAcrossReopen) {
  const std::map<std::string, std::int32_t> ints = {
      {"zero", 0}, {"score", 1234}, {"debt", -56}, {"max", std::numeric_limits<std::int32_t>::max()},
      {"min", std::numeric_limits<std::int32_t>::min()}};
  const std::map<std::string, std::string> texts = {
      {"name", "Akiko"},
      {"empty", ""},
      {"unicode", "\xe5\xaf\xbf\xe5\x8f\xb8 \xf0\x9f\x8d\xa3"},
      {"quoted", "it's'); DROP TABLE prefs; --"},
      {"with nul", std::string("a\0b", 3)},
      {"key with spaces", "text"}};
  {
    PrefsStore store(folder_);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.filePath(), file());
    store.setString("retyped", "text first");
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : texts) store.setString(key, value);
    // A default string_view carries a null pointer, unlike "".
    store.setInt(std::string_view{}, 77);
    store.save();
    store.setInt("retyped", 7);
    store.save();
  }
  PrefsStore reopened(folder_);
  for (const auto& [key, value] : ints) EXPECT_EQ(reopened.getInt(key), value) << key;
  for (const auto& [key, value] : texts) EXPECT_EQ(reopened.getString(key, "fallback"), value) << key;
  EXPECT_EQ(reopened.getInt(""), 77);
  EXPECT_EQ(reopened.getInt("retyped"), 7);
}

TEST_F(PrefsStoreTest, StoresIntegersAsSqlIntegerAndTextsAsSqlText) {
  {
    PrefsStore store(folder_);
    store.setInt("coins", 42);
    store.setString("digits", "42");
    store.setString("was text", "x");
    store.setInt("was text", 1);
    store.save();
  }
  EXPECT_EQ(query(file(), "SELECT key, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"coins|integer|42", "digits|text|42", "was text|integer|1"}));
}

TEST_F(PrefsStoreTest, AbsentKeysAndReadsOfTheOtherTypeGiveTheDefault) {
  PrefsStore store(folder_);
  store.setInt("lives", 3);
  store.setString("digits", "17");
  struct Case {
    const char* key;
    bool present;
    std::int32_t asInt;
    std::string asString;
  };
  for (const Case& c : {Case{"missing", false, 0, "fallback"}, Case{"lives", true, 3, "fallback"},
                        Case{"digits", true, 0, "17"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.hasKey(c.key), c.present);
    EXPECT_EQ(store.getInt(c.key), c.asInt);
    EXPECT_EQ(store.getString(c.key, "fallback"), c.asString);
  }
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesTheFileAndKeepsLaterWrites) {
  {
    PrefsStore store(folder_);
    store.setInt("old", 1);
    store.setString("older", "x");
    store.save();
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("old"));
    store.setInt("after", 2);
    store.save();
  }
  PrefsStore reopened(folder_);
  EXPECT_FALSE(reopened.hasKey("old"));
  EXPECT_FALSE(reopened.hasKey("older"));
  EXPECT_EQ(reopened.getInt("after"), 2);
  EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});
}

TEST_F(PrefsStoreTest, ClosingTheStoreSavesPendingWrites) {
  {
    PrefsStore store(folder_);
    store.setInt("unsaved but closed", 5);
  }
  EXPECT_EQ(PrefsStore(folder_).getInt("unsaved but closed"), 5);
}

TEST_F(PrefsStoreTest, AfterSaveHookRunsOncePerCommittedSaveWithTheValuesOnDisk) {
  std::vector<std::vector<std::string>> seenOnDisk;
  PrefsStore store(folder_);
  store.setAfterSave([&] { seenOnDisk.push_back(query(file(), "select value from prefs where key = 'level'")); });
  store.save();  // nothing written yet
  store.setInt("level", 3);
  store.setInt("level", 4);
  store.save();
  store.save();
  store.setInt("level", 5);
  store.save();
  EXPECT_EQ(seenOnDisk, (std::vector<std::vector<std::string>>{{"4"}, {"5"}}));
}

TEST_F(PrefsStoreTest, CrashKeepsSavedWritesAndLosesUnsavedOnes) {
  const pid_t child = startChild([this] {
    PrefsStore store(folder_);
    store.setInt("level", 1);
    store.setString("name", "saved");
    store.save();
    store.setInt("level", 2);
    store.setString("name", "unsaved");
    store.setInt("new key", 3);
    // Another connection must not see the open transaction either.
    const bool isolated = query(file(), "SELECT value FROM prefs WHERE key = 'level'") == std::vector<std::string>{"1"};
    _exit(isolated ? 0 : 3);
  });
  const int status = waitForChild(child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  PrefsStore reopened(folder_);
  EXPECT_EQ(reopened.getInt("level"), 1);
  EXPECT_EQ(reopened.getString("name", ""), "saved");
  EXPECT_FALSE(reopened.hasKey("new key"));
}

TEST_F(PrefsStoreTest, KilledWhileSavingLeavesOneWholeRecord) {
  const std::vector<std::string> keys = {"a", "b", "c", "d", "e"};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMs(2, 60);
  std::int32_t previous = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = startChild([&] {
      PrefsStore store(folder_);
      for (std::int32_t n = store.getInt("a") + 1;; ++n) {
        for (const std::string& key : keys) store.setInt(key, n);
        store.setString("label", std::to_string(n));
        store.save();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(child, SIGKILL);
    const int status = waitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: status " << status;
    if (!fs::exists(file())) continue;  // killed before it created the file

    EXPECT_EQ(query(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    LogCapture log;
    PrefsStore reopened(folder_);
    EXPECT_TRUE(log.lines().empty());
    const std::int32_t n = reopened.getInt("a");
    for (const std::string& key : keys) EXPECT_EQ(reopened.getInt(key), n) << key;
    EXPECT_EQ(reopened.getString("label", "none"), n == 0 ? "none" : std::to_string(n));
    EXPECT_GE(n, previous) << "a saved record was lost";
    previous = n;
  }
  EXPECT_GT(previous, 0) << "no round got as far as one save, so no kill hit a save";
}

// Processes started together on one new data folder all create the store at once. Each child
// writes its own key and reports through its exit code whether anything went wrong (a file taken
// for damaged, or a save that never landed). A lock met on the way is waited for a frame's worth
// only, so a child may read and write late, but none may move the live file aside, and every
// save lands.
TEST_F(PrefsStoreTest, ProcessesStartingTogetherOnANewFolderAllSave) {
  constexpr int kProcesses = 8;
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(folder_);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < kProcesses; ++child) {
      children.push_back(startChild([&, child] {
        close(gate[1]);
        char byte;
        (void)read(gate[0], &byte, 1);  // returns when the parent closes its end: all start at once
        LogCapture log;
        bool ok = true;
        {
          PrefsStore store(folder_);
          store.setInt("child " + std::to_string(child), child);
          ok = store.saveBeforeExit();
        }
        const bool damage = std::any_of(log.lines().begin(), log.lines().end(),
                                        [](const std::string& line) { return line.find("damaged") != std::string::npos; });
        _exit(ok && !damage ? 0 : 3);
      }));
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t child : children) {
      const int status = waitForChild(child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{std::to_string(kProcesses)});
    if (HasFailure()) break;
  }
}

TEST_F(PrefsStoreTest, EmptyPathKeepsValuesInMemoryWithoutComplaint) {
  LogCapture log;
  PrefsStore store({});
  store.setInt("coins", 9);
  store.save();
  EXPECT_EQ(store.getInt("coins"), 9);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.filePath().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsStoreTest, UnreachableFileReportsOnceKeepsValuesInMemoryAndMovesNothing) {
  struct Case {
    const char* name;
    fs::path folder;
    const char* reason;
  };
  // Both stop root as well as anyone else. Neither is damage: the file must stay where it is.
  writeBytes(root_ / "a file", "not a folder");
  fs::create_directories(file());
  for (const Case& c : {Case{"folder below a regular file", root_ / "a file" / "data", "Not a directory"},
                        Case{"store file is a folder", folder_, "Is a directory"}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PrefsStore store(c.folder);
    store.setInt("coins", 9);
    store.setString("name", "Ren");
    store.save();
    store.save();

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.folder.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("coins"), 9);
    EXPECT_EQ(store.getString("name", ""), "Ren");
  }
  EXPECT_TRUE(damagedFiles().empty());
  EXPECT_TRUE(fs::is_directory(file()));
}

void createSqlite(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Holds the file's write lock from a connection of its own until destroyed, as another process
// (a second game, a developer's sqlite3 shell) would while it writes.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~LockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

// A save that fails for a passing reason reports it and leaves the file alone; the next save tries
// again on a fresh connection and writes every value, the ones from before the failure included.
TEST_F(PrefsStoreTest, FailedSaveIsRetriedAtTheNextSaveAndLosesNothing) {
  struct Case {
    const char* name;
    // Makes the next save fail; returns what ends the fault when it is destroyed.
    std::function<std::shared_ptr<void>(const fs::path& folder)> fault;
    const char* reason;
  };
  const Case cases[] = {
      // Without its folder the store cannot create the journal a commit needs.
      {"folder removed", [](const fs::path& folder) { fs::remove_all(folder); return std::shared_ptr<void>(); },
       "readonly database"},
      // Longer than the busy timeout.
      {"lock held by another connection",
       [this](const fs::path&) { return std::make_shared<LockHolder>(file()); }, "locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    {
      PrefsStore store(folder_);
      store.setInt("before", 1);
      store.save();
      LogCapture log;
      {
        const std::shared_ptr<void> fault = c.fault(folder_);
        store.setInt("during", 2);
        store.setString("name", "Ren");
        store.save();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(folder_.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        EXPECT_FALSE(store.persistent());
      }
      store.setInt("after", 3);
      store.save();
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(query(file(), "SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"after|3", "before|1", "during|2", "name|Ren"}));
  }
}

// A lock held while the game starts: the open does not wait for it, the session's writes stay in
// memory, and once the lock goes poll() reads the record (which wins over the session's first-run
// values), tells the game, and from then on saves reach the file.
TEST_F(PrefsStoreTest, RecordLockedAtTheStartIsReadOnceTheLockGoesAndNeverWrittenOver) {
  {
    PrefsStore store(folder_);
    store.setInt("level", 7);
    store.setString("name", "Ren");
  }
  LogCapture log;
  std::optional<PrefsStore> late;
  int lateRecords = 0;
  {
    LockHolder lock(file());
    const auto start = std::chrono::steady_clock::now();
    late.emplace(folder_);
    late->setOnLateRecord([&] { ++lateRecords; });
    late->setInt("level", 1);
    late->setInt("sound", 0);
    late->save();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    late->poll();
    // Each attempt waits a frame's worth at most, never the seconds a lock may last.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(late->persistent());
    EXPECT_FALSE(late->allSaved());
    EXPECT_EQ(lateRecords, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot read the saved record"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("locked"), std::string::npos) << log.lines()[0];
  }
  EXPECT_EQ(query(file(), "SELECT value FROM prefs WHERE key = 'level'"), std::vector<std::string>{"7"});

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  late->poll();
  EXPECT_EQ(lateRecords, 1);
  EXPECT_EQ(late->lateRecordsRead(), 1u);
  EXPECT_TRUE(late->persistent());
  EXPECT_EQ(late->getInt("level"), 7);
  EXPECT_EQ(late->getString("name", ""), "Ren");
  EXPECT_TRUE(late->allSaved());
  late->setInt("level", 8);
  late->save();
  EXPECT_EQ(query(file(), "SELECT key, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"level|8", "name|Ren", "sound|0"}));
}

// A save that meets a lock gives up after a frame's worth; poll() writes it once the lock goes,
// with no further save() from the game. The save before exit tries longer, and says whether it
// reached the file.
TEST_F(PrefsStoreTest, SaveThatMeetsALockIsWrittenLaterByPoll) {
  PrefsStore store(folder_);
  store.setInt("money", 100);
  store.save();
  LogCapture log;
  {
    LockHolder lock(file());
    store.setInt("money", 250);
    store.save();
    EXPECT_FALSE(store.allSaved());
    EXPECT_FALSE(store.saveBeforeExit());
  }
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(query(file(), "SELECT value FROM prefs WHERE key = 'money'"), std::vector<std::string>{"100"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  store.poll();
  EXPECT_TRUE(store.allSaved());
  EXPECT_EQ(query(file(), "SELECT value FROM prefs WHERE key = 'money'"), std::vector<std::string>{"250"});
  EXPECT_TRUE(store.saveBeforeExit());
}

// What a newer version of the game may add to the file is not damage: the record loads, saves
// reach the file, and the additions stay as they were.
TEST_F(PrefsStoreTest, NewerVersionsAdditionsAreKeptAndIgnored) {
  struct Case {
    const char* name;
    const char* sql;    // run on a file holding level 3
    const char* check;  // a query on the file after this version saved; must give `kept`
    const char* kept;
  };
  const Case cases[] = {
      {"an extra column", "ALTER TABLE prefs ADD COLUMN changed INTEGER; UPDATE prefs SET changed = 42",
       "SELECT changed FROM prefs WHERE key = 'level'", "42"},
      {"an unknown key", "INSERT INTO prefs VALUES('cloudId', 'ab12')", "SELECT value FROM prefs WHERE key = 'cloudId'",
       "ab12"},
      {"a view", "CREATE VIEW progress AS SELECT value FROM prefs WHERE key = 'level'", "SELECT count(*) FROM progress",
       "1"},
      {"another table", "CREATE TABLE trophies(name TEXT); INSERT INTO trophies VALUES('gold')",
       "SELECT name FROM trophies", "gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    { PrefsStore(folder_).setInt("level", 3); }
    createSqlite(file(), c.sql);
    LogCapture log;
    {
      PrefsStore store(folder_);
      EXPECT_EQ(store.getInt("level"), 3);
      store.setInt("level", 4);
      store.save();
      EXPECT_TRUE(store.allSaved());
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(query(file(), "SELECT value FROM prefs WHERE key = 'level'"), std::vector<std::string>{"4"});
    EXPECT_EQ(query(file(), c.check), std::vector<std::string>{c.kept});
  }
}

// Writes a damaged file at the given path.
using Damage = std::function<void(const fs::path& file)>;

// A store's own file with `bytes` written over its header at `offset`.
void savedRecordWithHeaderBytes(const fs::path& file, std::streamoff offset, std::string_view bytes) {
  { PrefsStore(file.parent_path()).setInt("coins", 5); }
  std::fstream header(file, std::ios::binary | std::ios::in | std::ios::out);
  header.seekp(offset);
  header.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct DamageCase {
  const char* name;
  Damage make;
};

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; }

class PrefsStoreDamagedFile : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamagedFile, IsMovedAsideIntactAndReplacedByAnEmptyStore) {
  fs::create_directories(folder_);
  GetParam().make(file());
  ASSERT_TRUE(fs::exists(file()));
  const std::string damagedBytes = readBytes(file());

  LogCapture log;
  {
    PrefsStore store(folder_);
    const std::vector<fs::path> kept = damagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), damagedBytes);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(kept[0].string()), std::string::npos) << log.lines()[0];

    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.hasKey("coins"));
    store.setInt("coins", 11);
    store.save();
  }
  PrefsStore reopened(folder_);
  EXPECT_EQ(reopened.getInt("coins"), 11);
  EXPECT_EQ(log.lines().size(), 1u) << "the fresh file was not accepted on reopen";
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreDamagedFile,
    ::testing::Values(
        DamageCase{"Garbage", [](const fs::path& file) { writeBytes(file, std::string(3000, '\x5a') + "garbage"); }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& file) {
                     {
                       PrefsStore store(file.parent_path());
                       for (int i = 0; i < 300; ++i) store.setString("key " + std::to_string(i), std::string(100, 'v'));
                     }
                     fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        DamageCase{"FailsOnlyTheIntegrityCheck",
                   // The header's freelist page count (big-endian, offset 36) now claims pages that
                   // do not exist: every read still works, only the integrity check notices.
                   [](const fs::path& file) { savedRecordWithHeaderBytes(file, 36, std::string_view("\0\0\0\7", 4)); }},
        DamageCase{"UnsupportedSchemaFormat",
                   // The header's schema format number (big-endian, offset 44) beyond the known
                   // 1..4: SQLite answers a plain error, not "corrupt", yet the file is unusable.
                   [](const fs::path& file) { savedRecordWithHeaderBytes(file, 44, std::string_view("\0\0\0\5", 4)); }},
        DamageCase{"WriteVersionBeyondTheKnown",
                   // The header's file format write version (offset 18) beyond 1 and 2: SQLite
                   // reads the file and refuses every write as to a read-only database.
                   [](const fs::path& file) { savedRecordWithHeaderBytes(file, 18, "\x23"); }},
        DamageCase{"OtherSchema",
                   [](const fs::path& file) {
                     createSqlite(file, "CREATE TABLE scores(player TEXT, points INTEGER);"
                                        "INSERT INTO scores VALUES('Ren', 10);");
                   }},
        DamageCase{"PrefsTableWithoutPrimaryKey",
                   [](const fs::path& file) {
                     createSqlite(file, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a', 1);");
                   }}),
    caseName);

TEST_F(PrefsStoreTest, DamagedFileNeverReplacesOneMovedAsideEarlier) {
  fs::create_directories(folder_);
  LogCapture log;
  writeBytes(file(), "first damaged file");
  { PrefsStore store(folder_); }
  writeBytes(file(), "second damaged file");
  { PrefsStore store(folder_); }
  EXPECT_EQ(log.lines().size(), 2u);

  std::vector<std::string> keptBytes;
  for (const fs::path& kept : damagedFiles()) keptBytes.push_back(readBytes(kept));
  std::sort(keptBytes.begin(), keptBytes.end());
  EXPECT_EQ(keptBytes, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

}  // namespace
}  // namespace host
