#include "data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace app {

std::optional<DataFolderLock> DataFolderLock::take(const std::filesystem::path& dataDir) {
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  const int fd = open((dataDir / "sushi.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return DataFolderLock(-1);
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return DataFolderLock(fd);
  const int reason = errno;
  close(fd);
  if (reason == EWOULDBLOCK) return std::nullopt;
  return DataFolderLock(-1);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace app
