#pragma once
// The player's saved settings and progress: a small persistent key-value store.
//
// One SQLite file, dataDir/"prefs.sqlite3", with one table prefs(key, value). Integers are stored
// as SQL INTEGER and texts as SQL TEXT, so `select * from prefs` shows a readable record.
//
// Every value also lives in an in-memory mirror loaded at open: reads never touch the disk and
// always see the latest write, saved or not. Writes go to the file at once, inside one transaction
// that runs from the first write after a save() to the next save(); a crash in between leaves the
// file at the last saved record, never at a mix of two.
//
// The store never stops the game: a damaged file is moved aside (kept, not deleted) and replaced by
// an empty one, and a folder that cannot be written makes the store run on in memory only. Each of
// these problems is reported by one Log::error line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class PrefsStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // Opens or creates dataDir/kFileName, creating dataDir if needed. An empty path keeps the
  // values in memory only, without any error (tools and tests that must not leave files behind).
  explicit PrefsStore(std::filesystem::path dataDir);
  // Saves what was written since the last save(): quitting the game normally keeps the latest
  // values. Only a crash or a killed process loses unsaved writes.
  ~PrefsStore();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool hasKey(std::string_view key) const;
  // A key has one type at a time, the type of its last write. Reading it as the other type gives
  // the "absent" answer (0 for getInt, the fallback for getString) rather than a conversion, so a
  // key written with the wrong setter shows up as missing instead of as a plausible wrong value.
  std::int32_t getInt(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view fallback) const;

  void setInt(std::string_view key, std::int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteAll();

  // Commits the writes since the last save(); they are on disk when it returns. Cheap when
  // nothing was written.
  void save();
  // Runs after each save() that committed writes, once they are in the file: where files need one
  // more step to last (the browser build copies the data folder to IndexedDB).
  void setAfterSave(std::function<void()> hook);

  // True while values reach the file; false for a memory-only store (empty path, or after an
  // error made the file unusable).
  bool persistent() const;
  // Where the values are (or would be) stored; empty for a store opened with an empty path.
  std::filesystem::path filePath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
