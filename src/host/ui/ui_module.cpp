#include "host/ui/ui_module.h"

#include "host/engine.h"
#include "host/resources.h"
#include "host/ui/canvas.h"
#include "host/ui/graphic.h"
#include "host/ui/outline.h"
#include "host/ui/selectable.h"
#include "host/ui/ui_rect.h"

namespace host {

UiModule::UiModule(UiModuleDef def) : fonts_(def.fontFile, def.atlas) { FontLibrary::setCurrent(&fonts_); }

// The library leaves the current slot itself when it goes.
UiModule::~UiModule() = default;

void UiModule::updateLayout(Engine& engine) { UiLayout::update(engine.scene(), engine.app(), layoutStamp_); }

void UiModule::pollEvents(Engine& engine) { updateLayout(engine); }

void UiModule::beforeUpdates(Engine& engine) {
  updateLayout(engine);
  events_.process(engine);
}

void UiModule::prepareRender(Engine& engine) {
  updateLayout(engine);
  if (!painter_) painter_ = engine.findModule<UiPainter>();
  if (!painter_) {
    // Nobody draws: the lists are built only when someone asks for them.
    staleScene_ = &engine.scene();
    return;
  }
  buildDrawList(engine.scene(), backdropList_, true);
  buildDrawList(engine.scene(), drawList_, false);
  uploadAtlas();
  painter_->setBackdrop(&backdropList_);
}

void UiModule::buildStaleLists() {
  if (!staleScene_) return;
  Scene& scene = *staleScene_;
  staleScene_ = nullptr;
  buildDrawList(scene, backdropList_, true);
  buildDrawList(scene, drawList_, false);
}

const UiDrawList& UiModule::drawList() {
  buildStaleLists();
  return drawList_;
}

void UiModule::render(Engine&) {
  if (painter_) painter_->drawUi(drawList_);
}

void UiModule::shutdown(Engine&) {
  // The renderer releases every texture with its context; the handles simply go.
  if (painter_) painter_->setBackdrop(nullptr);
  painter_ = nullptr;
  staleScene_ = nullptr;
  spriteTextures_.clear();
  atlasTexture_ = 0;
}

void UiModule::buildDrawList(Scene& scene, UiDrawList& list, bool behindScene) {
  // Texts met for the first time rasterise glyphs, and a growing atlas changes every glyph's
  // texture coordinates; when that happens the list is built once more with the final atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int atlasHeight = fonts_.atlas().height();
    const std::uint32_t generation = fonts_.atlas().generation();
    list.clear();
    findSunkControl();
    UiMeshBuilder builder(list, *this);
    Canvas::forEachDrawnNode(scene, behindScene, [&](Node& n) { paintNode(n, builder); });
    if (fonts_.atlas().height() == atlasHeight && fonts_.atlas().generation() == generation) break;
  }
}

void UiModule::findSunkControl() {
  sunkControl_ = nullptr;
  if (!EventSystem::exists()) return;
  const Node* pressed = EventSystem::current().pressed().get();
  const Selectable* control = pressed ? pressed->getComponent<Selectable>() : nullptr;
  if (!control || !control->enabled() || !control->interactable() || control->pressDepth() == 0) return;
  sunkControl_ = pressed;
  sinkOffset_ = Vec3(pressed->localToWorld() * Vec4(0, -control->pressDepth(), 0, 0));
}

void UiModule::paintNode(Node& node, UiMeshBuilder& builder) {
  const Selectable* control = node.getComponent<Selectable>();
  bool tinted = false;
  bool sunk = false;
  for (const Node* n = sunkControl_ ? &node : nullptr; n && !sunk; n = n->parent()) sunk = n == sunkControl_;
  const Mat4 toScreen = sunk ? glm::translate(Mat4(1.0f), sinkOffset_) * node.localToWorld() : node.localToWorld();
  for (const auto& c : node.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(c.get());
    if (!graphic || !graphic->enabled()) continue;
    GraphicPaint paint;
    // A control tints the first graphic on its node only.
    if (control && control->enabled() && !tinted) paint.tint = control->tint(), tinted = true;
    for (const auto& o : node.components()) {
      const auto* outline = dynamic_cast<const Outline*>(o.get());
      if (!outline || !outline->enabled()) continue;
      const Vec2 d = outline->effectDistance();
      GraphicPaint copy = paint;
      copy.solid = outline->effectColor();
      if (outline->copies() == Outline::Copies::One) {
        // The pressed face sinks onto its own shadow, which stays put.
        builder.setTransform(&node == sunkControl_ ? node.localToWorld() : toScreen, d);
        graphic->paint(builder, copy);
        continue;
      }
      for (Vec2 offset : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
        builder.setTransform(toScreen, offset);
        graphic->paint(builder, copy);
      }
    }
    builder.setTransform(toScreen);
    graphic->paint(builder, paint);
  }
}

TextureId UiModule::spriteTexture(const std::shared_ptr<const Sprite>& sprite) {
  if (!painter_ || !sprite) return 0;
  auto it = spriteTextures_.find(sprite.get());
  if (it == spriteTextures_.end()) {
    const TextureId id = painter_->createTexture(sprite->width, sprite->height, sprite->pixels.data(), false);
    it = spriteTextures_.emplace(sprite.get(), std::make_pair(sprite, id)).first;
  }
  return it->second.second;
}

TextureId UiModule::glyphAtlasTexture() { return atlasTexture_; }

void UiModule::uploadAtlas() {
  GlyphAtlas& atlas = fonts_.atlas();
  const GlyphAtlas::DirtyRows dirty = atlas.takeDirtyRows();
  if (atlasTexture_ != 0 && atlasTextureHeight_ == atlas.height() && dirty.count == 0) return;
  // The glyphs are in the atlas now. Each new one read some 64 KiB of the font file around its
  // outline (the system maps a file's pages in runs), so a Chinese screen's few dozen Han
  // characters kept about 2 MiB of it in the game's memory until the process ended.
  fonts_.releaseFilePages();
  // New glyphs go to a new texture holding the whole atlas, never into the one the frames still
  // being drawn sample: a renderer writes into a texture in use only once they are done, which on
  // a software renderer held the main thread for 2.5 ms (a whole frame's rasterisation) at every
  // new glyph, about one frame in four of play (texts that grow in and out are rasterised at each
  // pixel size they show at). The whole atlas is a few hundred KiB to copy.
  if (atlasTexture_ != 0) painter_->destroyTexture(atlasTexture_);
  atlasTexture_ = painter_->createTexture(atlas.width(), atlas.height(), atlas.pixels(), true);
  atlasTextureHeight_ = atlas.height();
  // The lists were built with the texture before; point their glyph commands at this one.
  for (UiDrawList* list : {&backdropList_, &drawList_})
    for (UiDrawCommand& c : list->commands)
      if (c.alphaTexture) c.texture = atlasTexture_;
}

std::optional<Vec2> UiModule::locate(Scene& scene, const std::string& path) {
  // A scene may hold several root canvases (a background behind the world, the game's UI): the
  // path is looked up below each, in scene order.
  Node* target = nullptr;
  for (Node* root : scene.roots())
    root->visit([&](Node& n) {
      if (target) return;
      if (const Canvas* c = n.getComponent<Canvas>(); c && c->isRootCanvas()) target = n.find(path);
    });
  // A hidden node takes no press: pressing where it would be would hit whatever shows there.
  if (!target || !target->activeInHierarchy()) return std::nullopt;
  if (const UiRect* rect = target->getComponent<UiRect>()) return rect->screenCenter();
  return Vec2(target->position());
}

}  // namespace host
