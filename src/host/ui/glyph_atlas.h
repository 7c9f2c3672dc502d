#pragma once
// A single-channel texture image that glyph bitmaps are packed into as they are first drawn.
// Packing is by shelves (rows of cells of similar height). When the image is full it grows in
// height, keeping every cell where it is, up to a limit; past the limit the owner clears it and
// packs again from scratch. The renderer uploads only the rows that changed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

struct AtlasCell {
  int x = 0;
  int y = 0;  // rows from the top of the image
  int width = 0;
  int height = 0;
};

struct GlyphAtlasDef {
  int width = 1024;
  int initialHeight = 256;
  int maxHeight = 4096;
  // Empty pixels kept around each cell, so bilinear filtering never reads a neighbour.
  int padding = 1;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(GlyphAtlasDef def = {});

  // Room for a width x height bitmap; none when even the largest image has no room left.
  std::optional<AtlasCell> allocate(int width, int height);
  // Copies a bitmap of the cell's size into it; `pitch` is the bytes per source row.
  void write(const AtlasCell& cell, const std::uint8_t* pixels, int pitch);
  // Empties the image (it keeps its size); every cell handed out before is invalid.
  void clear();

  int width() const { return def_.width; }
  int height() const { return height_; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  std::size_t bytes() const { return pixels_.size(); }
  // Grows with every clear; cells are valid only with the generation they were made in.
  std::uint32_t generation() const { return generation_; }

  // Rows written since the last call, [first, first + count); count 0 when none.
  struct DirtyRows {
    int first = 0;
    int count = 0;
  };
  DirtyRows takeDirtyRows();

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int nextX = 0;
  };
  bool grow(int neededBottom);
  void markDirty(int firstRow, int rowCount);

  GlyphAtlasDef def_;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::uint32_t generation_ = 1;
  int dirtyFirst_ = 0;
  int dirtyEnd_ = 0;
};

}  // namespace host
