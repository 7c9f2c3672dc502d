#include "host/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

namespace host {
namespace {

FontLibrary* g_library = nullptr;

// Family names of the regional faces inside the Noto Sans CJK collection, by TextFace.
constexpr std::array<const char*, kTextFaceCount> kFamilies = {"Noto Sans CJK JP", "Noto Sans CJK KR",
                                                               "Noto Sans CJK SC", "Noto Sans CJK TC"};

std::uint64_t glyphKey(TextFace face, char32_t codepoint, int pixelSize) {
  return (static_cast<std::uint64_t>(face) << 40) | (static_cast<std::uint64_t>(pixelSize) << 24) |
         static_cast<std::uint64_t>(codepoint & 0xFFFFFF);
}

float fromFixed26(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

std::filesystem::path defaultFontFile() {
  if (const char* env = std::getenv("SUSHI_FONT"); env && *env) return env;
  return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

struct FontLibrary::FreeType {
  FT_Library library = nullptr;
  std::array<FT_Face, kTextFaceCount> faces{};  // several entries may share one face
  std::array<int, kTextFaceCount> selectedSize{};
  std::vector<FT_Face> opened;

  ~FreeType() {
    for (FT_Face f : opened) FT_Done_Face(f);
    if (library) FT_Done_FreeType(library);
  }
};

FontLibrary::FontLibrary(const std::filesystem::path& fontFile, GlyphAtlasDef atlas)
    : ft_(std::make_unique<FreeType>()), atlas_(atlas) {
  const std::string file = fontFile.string();
  const std::string advice = " (set SUSHI_FONT to a Noto Sans CJK .ttc; Debian: fonts-noto-cjk)";
  if (!std::filesystem::is_regular_file(fontFile)) throw FontError("UI font \"" + file + "\" not found" + advice);
  if (FT_Init_FreeType(&ft_->library) != 0) throw FontError("FreeType cannot start");

  FT_Face first = nullptr;
  if (FT_New_Face(ft_->library, file.c_str(), 0, &first) != 0)
    throw FontError("UI font \"" + file + "\" is not a font FreeType can read" + advice);
  ft_->opened.push_back(first);
  ft_->faces.fill(first);

  // A collection lists the regional faces by family name; match them so a reordered
  // collection still gives each language its own shapes.
  for (FT_Long index = 1; index < first->num_faces; ++index) {
    FT_Face face = nullptr;
    if (FT_New_Face(ft_->library, file.c_str(), index, &face) != 0) continue;
    bool used = false;
    for (int f = 0; f < kTextFaceCount; ++f)
      if (face->family_name && std::string(face->family_name) == kFamilies[f]) {
        ft_->faces[f] = face;
        used = true;
      }
    if (used)
      ft_->opened.push_back(face);
    else
      FT_Done_Face(face);
  }
}

FontLibrary::~FontLibrary() {
  if (g_library == this) g_library = nullptr;  // never leave texts pointing at a closed font
}

FontLibrary* FontLibrary::current() { return g_library; }

void FontLibrary::setCurrent(FontLibrary* library) { g_library = library; }

std::string FontLibrary::familyName(TextFace face) const {
  const FT_Face f = ft_->faces[static_cast<int>(face)];
  return f->family_name ? f->family_name : "";
}

void FontLibrary::selectSize(TextFace face, int pixelSize) {
  const int i = static_cast<int>(face);
  if (ft_->selectedSize[i] == pixelSize) return;
  FT_Face f = ft_->faces[i];
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
  // Languages that share one face (a single-face font) share its selected size too.
  for (int k = 0; k < kTextFaceCount; ++k)
    if (ft_->faces[k] == f) ft_->selectedSize[k] = pixelSize;
}

FaceMetrics FontLibrary::metrics(TextFace face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  selectSize(face, pixelSize);
  const FT_Size_Metrics& m = ft_->faces[static_cast<int>(face)]->size->metrics;
  return FaceMetrics{fromFixed26(m.ascender), fromFixed26(m.descender), fromFixed26(m.height)};
}

const GlyphInfo& FontLibrary::glyph(TextFace face, char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::uint64_t key = glyphKey(face, codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  selectSize(face, pixelSize);
  FT_Face f = ft_->faces[static_cast<int>(face)];
  GlyphInfo info;
  if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    info.advance = fromFixed26(slot->advance.x);
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    if (bitmap.width > 0 && bitmap.rows > 0) {
      const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
      std::optional<AtlasCell> cell = atlas_.allocate(w, h);
      if (!cell) {
        // Full at its largest: start over. Texts laid out with the old cells see the new
        // generation and lay out again, re-adding only the glyphs still in use.
        atlas_.clear();
        glyphs_.clear();
        cell = atlas_.allocate(w, h);
      }
      if (cell) {
        atlas_.write(*cell, bitmap.buffer, bitmap.pitch);
        info.cell = *cell;
      }
    }
  }
  return glyphs_.emplace(key, info).first->second;
}

}  // namespace host
