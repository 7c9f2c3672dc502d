#include "host/render/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "host/regular_file.h"
#include "host/render/gl.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace host {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
  throw ScreenshotError("screenshot: cannot write \"" + file.string() + "\": " + reason);
}

// Every byte or false with errno set; write() may take fewer bytes than asked at a time.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void FrameReadBack::read(int frameWidth, int frameHeight, bool topDown) {
  rgba.resize(static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (topDown && frameHeight > 1) {
    const std::size_t stride = static_cast<std::size_t>(frameWidth) * 4;
    for (std::size_t low = 0, high = static_cast<std::size_t>(frameHeight) - 1; low < high; ++low, --high)
      std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(low * stride),
                       rgba.begin() + static_cast<std::ptrdiff_t>((low + 1) * stride),
                       rgba.begin() + static_cast<std::ptrdiff_t>(high * stride));
  }
  width = frameWidth;
  height = frameHeight;
}

void writePngBottomUp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) fail(file, "no pixels");
  std::vector<std::uint8_t> png;
  const int stride = width * 4;
  // Start at the last row and step backwards: the image comes out top row first.
  const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
  const auto append = [](void* out, void* data, int size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes,
                                                         bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, lastRow, -stride)) fail(file, "PNG encoding failed");

  // The picture replaces a regular file only: a device, FIFO or socket at the path stays as it
  // was. A symlink is followed, so its target gets the picture and the link stays a link.
  std::error_code resolveError;
  const std::filesystem::path target = std::filesystem::weakly_canonical(file, resolveError);
  if (resolveError) fail(file, resolveError.message());
  try {
    checkRegularFile(target, std::numeric_limits<std::uintmax_t>::max());
  } catch (const FileReadError& e) {
    if (e.kind() != FileReadError::Kind::Missing) fail(file, e.what());
  }
  std::filesystem::path temporary = target;
  temporary += ".part-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(file, std::strerror(errno));
  const bool written = writeAll(fd, png) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const std::string reason = std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    fail(file, reason);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    fail(file, reason);
  }
}

}  // namespace host
