#pragma once
// The UI's font: one CJK font collection (a .ttc of CFF faces) opened with FreeType, one face per
// text language, and a cache of the glyphs rasterised so far, packed into a GlyphAtlas. Glyphs are
// rasterised the first time a text needs them at a pixel size, never whole ranges up front, so
// the atlas grows with what is on screen. The UI module makes its library its engine's current one, which
// every Text lays out with; other libraries (tools, tests) stay out of the way.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "host/ui/glyph_atlas.h"
#include "host/ui/text_face.h"

namespace host {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// $SUSHI_FONT if set, else the Regular Noto Sans CJK collection of Debian's fonts-noto-cjk.
std::filesystem::path defaultFontFile();

// Metrics of one glyph at one pixel size, in pixels; y up from the baseline.
struct GlyphInfo {
  float advance = 0;
  int bearingX = 0;  // left edge of the bitmap from the pen position
  int bearingY = 0;  // top edge of the bitmap above the baseline
  AtlasCell cell;    // width or height 0: nothing to draw (a space)
};

// Line metrics of a face at a pixel size, in pixels.
struct FaceMetrics {
  float ascender = 0;   // above the baseline
  float descender = 0;  // below the baseline, negative
  float lineHeight = 0; // baseline to baseline
};

class FontLibrary {
 public:
  // Largest pixel size glyphs are rasterised at; bigger texts scale these bitmaps up.
  static constexpr int kMaxPixelSize = 256;

  // Opens the collection and finds its JP, KR, SC and TC faces (a single-face font serves all
  // four). Throws FontError naming the file when it is missing or not a font FreeType reads.
  explicit FontLibrary(const std::filesystem::path& fontFile, GlyphAtlasDef atlas = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The library texts lay out with, or nullptr when no UI is running.
  static FontLibrary* current();
  static void setCurrent(FontLibrary* library);

  // The glyph of a code point, rasterised into the atlas on first use. A code point the face
  // lacks gives the face's missing-glyph box. When the atlas is full the cache and the atlas are
  // cleared and the glyph packed afresh; the atlas generation tells layouts to redo their work.
  const GlyphInfo& glyph(TextFace face, char32_t codepoint, int pixelSize, FontStyle style = FontStyle::Body);
  FaceMetrics metrics(TextFace face, int pixelSize, FontStyle style = FontStyle::Body);
  // How far a display glyph's outline grows, in pixels at a pixel size.
  static float DisplayStroke(int pixelSize);

  GlyphAtlas& atlas() { return atlas_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  // Gives back the pages of the font file that opening faces and rasterising glyphs read (see
  // MappedFile::releasePages); the UI module calls it once a frame's new glyphs are in the atlas.
  void releaseFilePages();
  std::size_t cachedGlyphCount() const { return glyphs_.size(); }
  // The family name of the face used for a language, for diagnostics ("Noto Sans CJK KR").
  std::string familyName(TextFace face) const;

 private:
  struct FreeType;
  void selectSize(TextFace face, int pixelSize);
  // Rasterises the glyph loaded in the face's slot grown by the display stroke; false if
  // FreeType cannot.
  bool renderDisplay(TextFace face, int pixelSize, GlyphInfo& info);
  void store(const unsigned char* pixels, int width, int height, int pitch, GlyphInfo& info);

  std::unique_ptr<FreeType> ft_;
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
};

}  // namespace host
