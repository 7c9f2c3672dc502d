#pragma once
// The player's saved settings and progress: a small persistent key-value store.
//
// One SQLite file, dataDir/"prefs.sqlite3", with one table prefs(key, value). Integers are stored
// as SQL INTEGER and texts as SQL TEXT, so `select * from prefs` shows a readable record.
//
// Every value lives in an in-memory mirror loaded at open: reads never touch the disk and always
// see the latest write, saved or not. save() writes the whole mirror in one transaction, so a crash
// leaves the file at the last saved record, never at a mix of two.
//
// Other processes (a developer's sqlite3 shell, a backup) may use the file at the same time: a lock
// they hold is waited for a frame's worth at most, never taken for damage. (A second game on the
// same folder is refused before it opens the store: app/data_folder_lock.h.)
//
// The store never stops the game. A damaged file is moved aside (kept, not deleted) and replaced by
// an empty one. Any other failure (a folder that cannot be written, a full disk, a lock held
// longer) keeps the values in memory, and poll() and the next save() try again on a fresh
// connection and write every value, so a fault that clears loses nothing. A file that could not
// be read at the open is read when it can be, before anything is written to it: its record wins
// over what the session wrote meanwhile. Each problem is reported by one Log::error line (a lasting
// one by one line, not one per save).
//
// What a newer version of the game may add (keys, columns, tables, views) is kept and ignored.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

  // True when the key holds a value of any type, including one this store cannot read (a real
  // number, a blob, NULL, an integer beyond 32 bits: written by hand or by a tool).
  bool hasKey(std::string_view key) const;
  // A key has one type at a time, the type of its last write. Reading it as the other type gives
  // the "absent" answer (0 for getInt, none for findInt, the fallback for getString) rather than a
  // conversion, so a key written with the wrong setter shows up as missing instead of as a
  // plausible wrong value.
  std::int32_t getInt(std::string_view key) const;
  std::optional<std::int32_t> findInt(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view fallback) const;
  // The stored value as a message shows it: "missing", an integer, a text in double quotes, or
  // SQLite's text of a value of another type ("2.5", "NULL", "a blob of 3 bytes").
  std::string describe(std::string_view key) const;

  void setInt(std::string_view key, std::int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteAll();

  // Writes every value in one transaction; they are on disk when it returns. Cheap when nothing
  // was written since the last save that reached the file.
  void save();
  // Once a frame: what failed (a record that could not be read at the open, a save that met a
  // lock) is tried again every quarter second, without waiting for a lock. Nothing when all is well.
  void poll();
  // The save before the process ends: tries for up to two seconds; false when values the session
  // wrote are still not in the file.
  bool saveBeforeExit();
  // Every value written is in the file (always true for a store with an empty path).
  bool allSaved() const;
  // Runs, inside poll() or save(), each time the file's record is read after the open could not
  // read it; the game loads its progress anew there. lateRecordsRead() counts those times.
  void setOnLateRecord(std::function<void()> hook);
  std::uint32_t lateRecordsRead() const;
  // Runs after each save() that committed writes, once they are in the file: where files need one
  // more step to last (the browser build copies the data folder to IndexedDB).
  void setAfterSave(std::function<void()> hook);

  // True while the store has a working connection to its file; false for a memory-only store
  // (empty path) and from a failure until a later save() reaches the file again.
  bool persistent() const;
  // Where the values are (or would be) stored; empty for a store opened with an empty path.
  std::filesystem::path filePath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
