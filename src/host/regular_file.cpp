#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace host {
namespace {

using Kind = FileReadError::Kind;

FileReadError systemError(int error) {
  if (error == ENOENT || error == ENOTDIR) return FileReadError(Kind::Missing, "no such file");
  return FileReadError(Kind::Unreadable, std::strerror(error));
}

const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

void checkType(const struct stat& info, std::uintmax_t maxBytes) {
  if (!S_ISREG(info.st_mode))
    throw FileReadError(Kind::NotRegular, std::string("it is ") + typeName(info.st_mode) + ", not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    throw FileReadError(Kind::TooLarge, "it is larger than " + describeByteLimit(maxBytes));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

// The file open for reading once it has passed the checks; `size` its length in bytes.
// Non-blocking, so that opening a pipe nobody writes to does not wait; fstat then turns it away.
FileDescriptor openRegular(const std::filesystem::path& file, std::uintmax_t maxBytes, std::size_t& size) {
  FileDescriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) throw systemError(errno);
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) throw systemError(errno);
  checkType(info, maxBytes);
  size = static_cast<std::size_t>(info.st_size);
  return in;
}

}  // namespace

std::string describeByteLimit(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::size_t size = 0;
  const FileDescriptor in = openRegular(file, maxBytes, size);
  std::string text;
  text.reserve(size);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw systemError(errno);
    if (n == 0) return text;
    if (text.size() + static_cast<std::uintmax_t>(n) > maxBytes)
      throw FileReadError(Kind::TooLarge, "it is larger than " + describeByteLimit(maxBytes));
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void checkRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) throw systemError(errno);
  checkType(info, maxBytes);
}

MappedFile::MappedFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const FileDescriptor in = openRegular(file, maxBytes, size_);
  if (size_ == 0) return;  // nothing to map: a reader finds no header in no bytes
  void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, in.fd, 0);
  if (mapped == MAP_FAILED) throw systemError(errno);
  data_ = static_cast<const std::uint8_t*>(mapped);
}

void MappedFile::releasePages() const {
#ifndef __EMSCRIPTEN__  // the browser's mapping is a copy in memory, and its madvise a warning
  if (data_) ::madvise(const_cast<std::uint8_t*>(data_), size_, MADV_DONTNEED);
#endif
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".part-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileWriteError(std::strerror(errno));
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && !error;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0)
      done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      error = errno;
  }
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    throw FileWriteError(std::strerror(error));
  }
}

}  // namespace host
