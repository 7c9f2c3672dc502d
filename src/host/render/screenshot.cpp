#include "host/render/screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "host/log.h"

namespace host {

bool writePngBottomUp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const int stride = width * 4;
  // Start at the last row and step backwards: the image comes out top row first.
  const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
  if (width > 0 && height > 0 && stbi_write_png(file.string().c_str(), width, height, 4, lastRow, -stride)) return true;
  Log::error("screenshot: cannot write \"" + file.string() + "\"");
  return false;
}

}  // namespace host
