#pragma once
// One game at a time on a data folder. Two games on one folder would each save their own record
// over the other's at every screen, silently, so a second one is refused at start with a message
// (exit code 5) instead of running read-only: a game that looks normal but keeps nothing would
// lose a whole session without the player noticing.
//
// The lock is an advisory lock (flock) on dataDir/"sushi.lock", held for the process's lifetime;
// the system drops it when the process ends however it ends, so a crash never leaves it behind.

#include <filesystem>
#include <optional>

namespace app {

class DataFolderLock {
 public:
  // Takes the folder (creating it when needed); none when another process holds it. A folder where
  // the lock file cannot be made at all is not refused: the store reports that folder itself.
  static std::optional<DataFolderLock> take(const std::filesystem::path& dataDir);
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  DataFolderLock(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace app
