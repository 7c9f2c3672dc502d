#include "host/ui/debug_gui_module.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/log.h"
#include "host/render/frame_presenter.h"
#include "host/render/gl.h"
#include "host/render/window_module.h"
#include "host/ui/debug_gui.h"

namespace host {
namespace {

// Pixel size the overlay font is baked at; labels of other sizes scale it.
constexpr float kBakedFontPixels = 32.0f;

ImU32 toImColor(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Turns the vertices and clip rectangles about the display's middle, for a frame stored top row
// first (`WindowModule::framesTopDown()`).
void turnUpsideDown(ImDrawData& data) {
  const float turn = 2 * data.DisplayPos.y + data.DisplaySize.y;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    ImDrawList& list = *data.CmdLists[l];
    for (ImDrawVert& v : list.VtxBuffer) v.pos.y = turn - v.pos.y;
    for (ImDrawCmd& command : list.CmdBuffer) {
      const float top = command.ClipRect.y;
      command.ClipRect.y = turn - command.ClipRect.w;
      command.ClipRect.w = turn - top;
    }
  }
}

}  // namespace

// Dear ImGui on the window's SDL window and GL context. The overlay is drawn straight into
// ImGui's foreground draw list, so no window state (positions, focus, an .ini file) carries
// from one frame or run to the next: what the hooks ask for in a frame is what shows.
class DebugGuiModule::ImGuiBackend {
 public:
  ImGuiBackend(WindowModule& window, const std::filesystem::path& fontFile) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The font is a collection of CFF faces, which only the FreeType builder reads.
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImFontConfig config;
    config.FontNo = 0;
    font_ = io.Fonts->AddFontFromFileTTF(fontFile.string().c_str(), kBakedFontPixels, &config,
                                         io.Fonts->GetGlyphRangesDefault());
    if (!font_) font_ = io.Fonts->AddFontDefault();
    ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    ImGui_ImplOpenGL3_Init(kGlContextKind.glslVersionLine);
    window.addEventListener([](const void* event) {
      if (ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(event));
    });
  }

  ~ImGuiBackend() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }

  void beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    pointsPerPixel_ = ImVec2(scale.x > 0 ? 1 / scale.x : 1, scale.y > 0 ? 1 / scale.y : 1);
  }

  void endFrame() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    if (!window_.framesTopDown()) {  // it changes once a presenting thread takes the window
      ImGui_ImplOpenGL3_RenderDrawData(data);
      return;
    }
    turnUpsideDown(*data);
    drawWithClipOriginAtBottom([data] { ImGui_ImplOpenGL3_RenderDrawData(data); });
  }

  // Debug GUI rectangles are drawable pixels; ImGui lays out in window points.
  ImVec2 toPoints(float x, float y) const { return ImVec2(x * pointsPerPixel_.x, y * pointsPerPixel_.y); }

  void drawBox(const GuiRect& rect, std::string_view text) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 low = toPoints(rect.x, rect.y), high = toPoints(rect.x + rect.width, rect.y + rect.height);
    list->AddRectFilled(low, high, IM_COL32(0, 0, 0, 150), 3.0f);
    list->AddRect(low, high, IM_COL32(255, 255, 255, 90), 3.0f);
    if (text.empty()) return;
    const float size = static_cast<float>(TextStyle{}.fontSize) * pointsPerPixel_.y;
    const ImVec2 extent = font_->CalcTextSizeA(size, high.x - low.x, 0, text.data(), text.data() + text.size());
    list->AddText(font_, size, ImVec2((low.x + high.x - extent.x) * 0.5f, low.y), IM_COL32_WHITE, text.data(),
                  text.data() + text.size());
  }

  void drawLabel(const GuiRect& line, std::string_view text, const TextStyle& style) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float size = static_cast<float>(style.fontSize) * pointsPerPixel_.y;
    list->AddText(font_, size, toPoints(line.x, line.y), toImColor(style.color), text.data(), text.data() + text.size());
  }

 private:
  WindowModule& window_;
  ImFont* font_ = nullptr;
  ImVec2 pointsPerPixel_{1, 1};
};

DebugGuiModule::DebugGuiModule(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}

DebugGuiModule::~DebugGuiModule() = default;

void DebugGuiModule::render(Engine& engine) {
  const Application& app = engine.app();
  DebugGui::beginFrame(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()));
  engine.runDebugGuiHooks();
  DebugGui::endFrame();
  const std::vector<DebugGuiItem>& items = DebugGui::lastFrame();
  if (items.empty()) return;
  // The window module is installed before the UI; its context is current from here on.
  if (!imgui_)
    if (WindowModule* window = engine.findModule<WindowModule>()) imgui_ = std::make_unique<ImGuiBackend>(*window, fontFile_);
  if (!imgui_) return;
  imgui_->beginFrame();
  for (const DebugGuiItem& item : items) {
    if (item.kind == DebugGuiItem::Kind::Box) imgui_->drawBox(item.rect, item.text);
    if (item.kind == DebugGuiItem::Kind::Label) imgui_->drawLabel(item.rect, item.text, item.style);
  }
  imgui_->endFrame();
  checkGlErrors("debug GUI");
}

void DebugGuiModule::shutdown(Engine&) { imgui_.reset(); }

}  // namespace host
