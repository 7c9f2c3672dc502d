#include "host/ui/debug_gui.h"

#include <cmath>

#include "host/engine.h"

namespace host {
namespace {

struct Frame {
  std::vector<DebugGuiItem> items;
  std::vector<DebugGuiItem> finished;
  struct Area {
    GuiRect rect;
    float cursorY;
  };
  std::vector<Area> areas;
  Area screen{{0, 0, 0, 0}, 0};

  Area& innermost() { return areas.empty() ? screen : areas.back(); }
};

// The engine's frame; a thread of its own for code that draws with no engine (a tool, a test).
Frame& frame() {
  if (Engine::exists()) return Engine::current().runState().get<Frame>();
  thread_local Frame alone;
  return alone;
}

}  // namespace

void DebugGui::beginFrame(float screenWidth, float screenHeight) {
  Frame& f = frame();
  f.items.clear();
  f.areas.clear();
  f.screen = {{0, 0, screenWidth, screenHeight}, 0};
}

void DebugGui::endFrame() {
  Frame& f = frame();
  while (!f.areas.empty()) endArea();
  std::swap(f.items, f.finished);
  f.items.clear();
}

const std::vector<DebugGuiItem>& DebugGui::lastFrame() { return frame().finished; }

void DebugGui::box(GuiRect rect, std::string_view text) {
  Frame& f = frame();
  f.items.push_back({DebugGuiItem::Kind::Box, rect, std::string(text), {}});
}

void DebugGui::beginArea(GuiRect rect) {
  Frame& f = frame();
  f.items.push_back({DebugGuiItem::Kind::BeginArea, rect, {}, {}});
  f.areas.push_back({rect, rect.y});
}

void DebugGui::endArea() {
  Frame& f = frame();
  if (f.areas.empty()) return;  // an unmatched end closes nothing
  f.items.push_back({DebugGuiItem::Kind::EndArea, f.areas.back().rect, {}, {}});
  f.areas.pop_back();
}

void DebugGui::label(std::string_view text, const TextStyle& style) {
  Frame& f = frame();
  Frame::Area& area = f.innermost();
  const float height = std::round(static_cast<float>(style.fontSize) * kLineSpacing);
  const GuiRect line{area.rect.x, area.cursorY, area.rect.width, height};
  area.cursorY += height;
  f.items.push_back({DebugGuiItem::Kind::Label, line, std::string(text), style});
}

}  // namespace host
