#include "host/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/engine.h"
#include "host/regular_file.h"

namespace host {
namespace {

// The engine's current library (its UI module's), found through its run state.
struct CurrentFontLibrary {
  FontLibrary* library = nullptr;
};

FontLibrary** engineLibrary() {
  return Engine::exists() ? &Engine::current().runState().get<CurrentFontLibrary>().library : nullptr;
}

// Family names of the regional faces inside the Noto Sans CJK collection, by TextFace.
constexpr std::array<const char*, kTextFaceCount> kFamilies = {"Noto Sans CJK JP", "Noto Sans CJK KR",
                                                               "Noto Sans CJK SC", "Noto Sans CJK TC"};

std::uint64_t glyphKey(TextFace face, char32_t codepoint, int pixelSize, FontStyle style) {
  return (static_cast<std::uint64_t>(style) << 48) | (static_cast<std::uint64_t>(face) << 40) |
         (static_cast<std::uint64_t>(pixelSize) << 24) | static_cast<std::uint64_t>(codepoint & 0xFFFFFF);
}

// The display stroke as a share of the pixel size: heavy enough to round the corners of a bold
// title, light enough to keep the counters of dense Han characters open.
constexpr float kDisplayStrokeShare = 0.045f;

float fromFixed26(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

std::filesystem::path defaultFontFile() {
  if (const char* env = std::getenv("SUSHI_FONT"); env && *env) return env;
  return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

// A collection lists the regional faces by family name; they are matched by name, so a reordered
// collection still gives each language its own shapes. Faces are opened the first time their
// language needs one: each costs a parse of the collection's tables (about 1 MB kept per face of
// Noto Sans CJK), and most runs show one. The faces looked at on the way to it are closed again,
// their places noted for when their own language asks. All faces read the one mapping of the
// file: a face FreeType opens by name maps the file anew, and the tables and glyphs each mapping
// reads count again in the process's memory.
struct FontLibrary::FreeType {
  std::unique_ptr<MappedFile> file;
  FT_Library library = nullptr;
  FT_Face first = nullptr;  // face 0, for languages the collection has no face of their own for
  std::array<FT_Face, kTextFaceCount> faces{};  // null until looked up; several may share one face
  std::array<FT_Long, kTextFaceCount> seenAt{};  // where each family was seen in the walk, or 0
  std::array<int, kTextFaceCount> selectedSize{};
  FT_Long nextIndex = 1;  // the collection's faces before this one have been looked at
  std::vector<FT_Face> opened;
  FT_Stroker stroker = nullptr;  // made with the first display glyph

  ~FreeType() {
    if (stroker) FT_Stroker_Done(stroker);
    for (FT_Face f : opened) FT_Done_Face(f);
    if (library) FT_Done_FreeType(library);
  }

  FT_Face open(FT_Long index) const {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file->data(), static_cast<FT_Long>(file->size()), index, &face) != 0) return nullptr;
    return face;
  }

  // Notes where the face's family is; claims the slot of `wanted` when the family is its, or
  // every slot the family names when none is wanted (face 0). True when the face was claimed.
  bool note(FT_Face face, FT_Long index, std::optional<int> wanted) {
    bool claimed = false;
    for (int f = 0; f < kTextFaceCount; ++f) {
      if (faces[f] || !face->family_name || std::string(face->family_name) != kFamilies[f]) continue;
      if (!seenAt[f]) seenAt[f] = index;
      if (!wanted || *wanted == f) faces[f] = face, claimed = true;
    }
    return claimed;
  }

  FT_Face face(TextFace which) {
    const int i = static_cast<int>(which);
    if (!faces[i] && seenAt[i])
      if (FT_Face known = open(seenAt[i])) note(known, seenAt[i], i), opened.push_back(known);
    while (!faces[i] && nextIndex < first->num_faces) {
      const FT_Long index = nextIndex++;
      FT_Face candidate = open(index);
      if (!candidate) continue;
      if (note(candidate, index, i))
        opened.push_back(candidate);
      else
        FT_Done_Face(candidate);
    }
    if (!faces[i]) faces[i] = first;
    return faces[i];
  }
};

FontLibrary::FontLibrary(const std::filesystem::path& fontFile, GlyphAtlasDef atlas)
    : ft_(std::make_unique<FreeType>()), atlas_(atlas) {
  const std::string file = fontFile.string();
  const std::string advice = " (set SUSHI_FONT to a Noto Sans CJK .ttc; Debian: fonts-noto-cjk)";
  try {
    ft_->file = std::make_unique<MappedFile>(fontFile, kMaxFontFileBytes);
  } catch (const FileReadError& e) {
    if (e.kind() == FileReadError::Kind::Missing) throw FontError("UI font \"" + file + "\" not found" + advice);
    throw FontError("UI font \"" + file + "\" cannot be used: " + e.what() + advice);
  }
  if (FT_Init_FreeType(&ft_->library) != 0) throw FontError("FreeType cannot start");
  ft_->first = ft_->open(0);
  if (!ft_->first) throw FontError("UI font \"" + file + "\" is not a font FreeType can read" + advice);
  ft_->opened.push_back(ft_->first);
  ft_->note(ft_->first, 0, std::nullopt);
}

void FontLibrary::releaseFilePages() { ft_->file->releasePages(); }

FontLibrary::~FontLibrary() {
  // Never leave texts pointing at a closed font.
  if (FontLibrary** slot = engineLibrary(); slot && *slot == this) *slot = nullptr;
}

FontLibrary* FontLibrary::current() {
  FontLibrary** slot = engineLibrary();
  return slot ? *slot : nullptr;
}

void FontLibrary::setCurrent(FontLibrary* library) {
  if (FontLibrary** slot = engineLibrary()) *slot = library;
}

std::string FontLibrary::familyName(TextFace face) const {
  const FT_Face f = ft_->face(face);
  return f->family_name ? f->family_name : "";
}

void FontLibrary::selectSize(TextFace face, int pixelSize) {
  const int i = static_cast<int>(face);
  if (ft_->selectedSize[i] == pixelSize) return;
  FT_Face f = ft_->face(face);
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
  // Languages that share one face (a single-face font) share its selected size too.
  for (int k = 0; k < kTextFaceCount; ++k)
    if (ft_->faces[k] == f) ft_->selectedSize[k] = pixelSize;
}

float FontLibrary::DisplayStroke(int pixelSize) {
  return kDisplayStrokeShare * static_cast<float>(std::clamp(pixelSize, 1, kMaxPixelSize));
}

FaceMetrics FontLibrary::metrics(TextFace face, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  selectSize(face, pixelSize);
  const FT_Size_Metrics& m = ft_->face(face)->size->metrics;
  // A display glyph reaches its stroke further up and down.
  const float grow = style == FontStyle::Display ? DisplayStroke(pixelSize) : 0.0f;
  return FaceMetrics{fromFixed26(m.ascender) + grow, fromFixed26(m.descender) - grow, fromFixed26(m.height)};
}

void FontLibrary::store(const unsigned char* pixels, int width, int height, int pitch, GlyphInfo& info) {
  if (width <= 0 || height <= 0) return;
  std::optional<AtlasCell> cell = atlas_.allocate(width, height);
  if (!cell) {
    // Full at its largest: start over. Texts laid out with the old cells see the new
    // generation and lay out again, re-adding only the glyphs still in use.
    atlas_.clear();
    glyphs_.clear();
    cell = atlas_.allocate(width, height);
  }
  if (cell) {
    atlas_.write(*cell, pixels, pitch);
    info.cell = *cell;
  }
}

bool FontLibrary::renderDisplay(TextFace face, int pixelSize, GlyphInfo& info) {
  const FT_GlyphSlot slot = ft_->face(face)->glyph;
  if (!ft_->stroker && FT_Stroker_New(ft_->library, &ft_->stroker) != 0) return false;
  const float stroke = DisplayStroke(pixelSize);
  FT_Stroker_Set(ft_->stroker, static_cast<FT_Fixed>(std::lround(stroke * 64)), FT_STROKER_LINECAP_ROUND,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  FT_Glyph outline = nullptr;
  if (FT_Get_Glyph(slot, &outline) != 0) return false;
  // The outside border only: the outline grown by the stroke, its corners turned round.
  if (FT_Glyph_StrokeBorder(&outline, ft_->stroker, false, true) != 0 ||
      FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
    FT_Done_Glyph(outline);
    return false;
  }
  const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
  // Each side grows by the stroke: the advance takes both, and the pen moves by one so that
  // neighbours keep their designed gap.
  const int grow = static_cast<int>(std::lround(stroke));
  info.advance = fromFixed26(slot->advance.x) + 2 * static_cast<float>(grow);
  info.bearingX = bitmap->left + grow;
  info.bearingY = bitmap->top;
  store(bitmap->bitmap.buffer, static_cast<int>(bitmap->bitmap.width), static_cast<int>(bitmap->bitmap.rows),
        bitmap->bitmap.pitch, info);
  FT_Done_Glyph(outline);
  return true;
}

const GlyphInfo& FontLibrary::glyph(TextFace face, char32_t codepoint, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::uint64_t key = glyphKey(face, codepoint, pixelSize, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  selectSize(face, pixelSize);
  FT_Face f = ft_->face(face);
  GlyphInfo info;
  if (style == FontStyle::Display && f->face_flags & FT_FACE_FLAG_SCALABLE &&
      FT_Load_Char(f, codepoint, FT_LOAD_NO_BITMAP) == 0 && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
      renderDisplay(face, pixelSize, info))
    return glyphs_.emplace(key, info).first->second;
  if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = f->glyph;
    info.advance = fromFixed26(slot->advance.x);
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    store(slot->bitmap.buffer, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
          slot->bitmap.pitch, info);
  }
  return glyphs_.emplace(key, info).first->second;
}

}  // namespace host
