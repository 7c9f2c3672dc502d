#include "host/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace host {

GlyphAtlas::GlyphAtlas(GlyphAtlasDef def) : def_(def), height_(def.initialHeight) {
  pixels_.assign(static_cast<std::size_t>(def_.width) * height_, 0);
}

std::optional<AtlasCell> GlyphAtlas::allocate(int width, int height) {
  const int w = width + 2 * def_.padding;
  const int h = height + 2 * def_.padding;
  if (w > def_.width || h > def_.maxHeight) return std::nullopt;

  // The lowest shelf that fits wastes the least height; shelves much taller than the glyph are
  // skipped so small glyphs do not fill rows sized for big ones.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height <= h + h / 2 + 2 && s.nextX + w <= def_.width && (!best || s.height < best->height))
      best = &s;
  if (!best) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h > height_ && !grow(top + h)) return std::nullopt;
    shelves_.push_back(Shelf{top, h, 0});
    best = &shelves_.back();
  }
  AtlasCell cell{best->nextX + def_.padding, best->y + def_.padding, width, height};
  best->nextX += w;
  return cell;
}

bool GlyphAtlas::grow(int neededBottom) {
  if (neededBottom > def_.maxHeight) return false;
  int newHeight = height_;
  while (newHeight < neededBottom) newHeight = std::min(newHeight * 2, def_.maxHeight);
  // Rows are stored top first, so growing downwards keeps every cell's coordinates.
  pixels_.resize(static_cast<std::size_t>(def_.width) * newHeight, 0);
  markDirty(0, newHeight);  // a taller image is a new texture: everything goes up again
  height_ = newHeight;
  return true;
}

void GlyphAtlas::write(const AtlasCell& cell, const std::uint8_t* pixels, int pitch) {
  for (int row = 0; row < cell.height; ++row)
    std::memcpy(&pixels_[static_cast<std::size_t>(cell.y + row) * def_.width + cell.x],
                pixels + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(cell.width));
  markDirty(cell.y, cell.height);
}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelves_.clear();
  ++generation_;
  markDirty(0, height_);
}

void GlyphAtlas::markDirty(int firstRow, int rowCount) {
  if (rowCount <= 0) return;
  if (dirtyEnd_ == dirtyFirst_) {
    dirtyFirst_ = firstRow;
    dirtyEnd_ = firstRow + rowCount;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, firstRow);
    dirtyEnd_ = std::max(dirtyEnd_, firstRow + rowCount);
  }
}

GlyphAtlas::DirtyRows GlyphAtlas::takeDirtyRows() {
  DirtyRows rows{dirtyFirst_, dirtyEnd_ - dirtyFirst_};
  dirtyFirst_ = dirtyEnd_ = 0;
  return rows;
}

}  // namespace host
