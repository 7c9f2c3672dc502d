#pragma once
// Frames as PNG files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

// `rgba` holds width x height RGBA8 pixels with the bottom row first, as OpenGL reads them back;
// the file gets the top row first. False, with an error line, when the file cannot be written.
bool writePngBottomUp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace host
