#include "host/render/render_module.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/engine.h"
#include "host/log.h"
#include "host/node.h"
#include "host/render/blob_shadows.h"
#include "host/render/camera.h"
#include "host/render/gl.h"
#include "host/render/gl_program.h"
#include "host/render/instance_list.h"
#include "host/render/light.h"
#include "host/render/mesh_pass.h"
#include "host/render/particle_system.h"
#include "host/render/window_module.h"

namespace host {
namespace {

// Light for scenes without a Light component: from above, a little from the left and behind the viewer.
const Vec3 kFallbackLightDirection = glm::normalize(Vec3{0.35f, -0.8f, 0.5f});
const Vec3 kFallbackLightColor{0.95f, 0.93f, 0.9f};
const Vec3 kFallbackAmbient{0.42f, 0.45f, 0.52f};

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// A vertex array with one streamed vertex buffer and one index buffer.
struct StreamBuffers {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  void create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
  }
  void destroy() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vao);
    *this = {};
  }
};

// One triangle that covers no pixel (its corners at the clip-space origin, with w 0: the program's
// uniforms are all zero), drawn with `program`: what a driver prepares at a first draw is then
// ready for the frames.
void drawNothingWith(GLuint program) {
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glUseProgram(program);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glUseProgram(0);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vertexArray);
}

bool underCanvas(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (const auto& c : n->components())
      if (c->typeName() == "Canvas") return true;
  return false;
}

// Screen pixels, origin bottom left, to clip space: what the UI and canvas particles draw in.
// Depth is not tested there, but it still clips: the wide range keeps canvas particles, whose cone
// throws them along z as well as x and y, from vanishing a few pixels off the screen plane.
Mat4 pixelProjection(const Application& app) {
  constexpr float kDepth = 1e6f;
  return glm::ortho(0.0f, static_cast<float>(app.screenWidth()), 0.0f, static_cast<float>(app.screenHeight()), -kDepth,
                    kDepth);
}

// RGBA8 pixels whose alpha is all 255.
bool allOpaque(const std::uint8_t* rgba, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

// Every vertex of the command's triangles has an alpha of at least 1.
bool opaqueVertices(const UiDrawList& list, const UiDrawCommand& command) {
  for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i)
    if (list.vertices[list.indices[i]].color.a < 1.0f) return false;
  return true;
}

void useBlend(ParticleSettings::Blend blend) {
  glEnable(GL_BLEND);
  if (blend == ParticleSettings::Blend::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

struct RenderModule::State {
  struct Texture {
    GLuint id = 0;
    bool alphaOnly = false;
    bool opaque = false;  // every texel's alpha is 1: what it covers needs no blending
  };

  State(WindowModule& window, std::filesystem::path programCacheDir)
      : window(window), programs(std::move(programCacheDir)) {}

  WindowModule& window;  // whose context the GL objects below belong to; used only while alive
  GlProgramCache programs;
  MeshPass meshPass;
  BlobShadows blobShadows;
  std::shared_ptr<const Shader> particleShader, uiShader;
  StreamBuffers particleBuffers, uiBuffers;
  std::size_t particleIndexQuads = 0;  // quads the particle index buffer covers
  std::vector<ParticleSystem::Billboard> billboards;
  std::vector<ParticleVertex> particleVertices;
  std::unordered_map<TextureId, Texture> textures;
  TextureId nextTexture = 1;
  GLuint whiteTexture = 0;
  bool overlayDrawn = false;  // the UI-canvas particles were drawn this frame
  bool alive = true;          // false after shutdown: GL calls are no longer allowed

  // Builds the quads of one system's particles, each spanning `right` and `up` per unit of size.
  void drawParticles(const ParticleSystem& system, const Mat4& viewProjection, Vec3 right, Vec3 up) {
    billboards.clear();
    system.appendBillboards(billboards);
    if (billboards.empty()) return;
    GlProgram* p = programs.get(particleShader);
    if (!p) return;
    particleVertices.clear();
    static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem::Billboard& b : billboards)
      for (const Vec2 corner : kCorners)
        particleVertices.push_back({b.position + (right * corner.x + up * corner.y) * (0.5f * b.size),
                                    corner * 0.5f + 0.5f, b.color});
    glBindVertexArray(particleBuffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    ensureParticleIndices(billboards.size());
    useBlend(system.settings().blend);
    glUseProgram(p->id());
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(p->look, static_cast<GLint>(system.settings().look));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(billboards.size() * 6), GL_UNSIGNED_INT, nullptr);
  }

  // Every quad uses the same index pattern; the buffer only grows.
  void ensureParticleIndices(std::size_t quads) {
    if (quads <= particleIndexQuads) return;
    particleIndexQuads = std::max(quads, particleIndexQuads * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(particleIndexQuads * 6);
    for (std::uint32_t q = 0; q < particleIndexQuads; ++q)
      indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleBuffers.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }

  // The UI-canvas particles of one layer: under the UI (`behindUi`) or over it.
  void drawCanvasParticles(Engine& engine, bool behindUi) {
    const Mat4 pixels = pixelProjection(engine.app());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* system : InstanceList<ParticleSystem>::all())
      if (system->isActiveAndEnabled() && system->settings().behindUi == behindUi && underCanvas(system->node()))
        drawParticles(*system, pixels, {1, 0, 0}, {0, 1, 0});
  }

  // Both layers round the UI list, once a frame; with no list, both just before presenting.
  void drawUiWithParticles(Engine& engine, const UiDrawList* list, RenderModule& module) {
    if (!alive || overlayDrawn) return;
    overlayDrawn = true;
    drawCanvasParticles(engine, true);
    if (list) module.drawUiList(*list, false);
    drawCanvasParticles(engine, false);
    checkGlErrors("UI");
  }
};

RenderModule::RenderModule(WindowModule& window, std::filesystem::path programCacheDir)
    : state_(std::make_unique<State>(window, std::move(programCacheDir))) {
  State& s = *state_;
  s.particleShader = loadShader("Shader/Particle");
  s.uiShader = loadShader("Shader/Ui");
  s.particleBuffers.create();
  glBindVertexArray(s.particleBuffers.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleBuffers.vertexBuffer);
  floatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  floatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
  floatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  s.uiBuffers.create();
  glBindVertexArray(s.uiBuffers.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffers.vertexBuffer);
  floatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  floatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  floatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiBuffers.indexBuffer);
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Frames without a UI draw still show the UI-canvas particles, just before they are presented.
  window.addBeforePresent([this](Engine& engine) { state_->drawUiWithParticles(engine, nullptr, *this); });

  // A software renderer generates triangle set-up code at the first draw of each layout of the
  // fragment inputs, some 7 ms, and every program of the start screen shares one layout
  // (Standard.vert says why). Drawn now with the UI's program, on a thread of its own, that code is
  // ready by the first frame, while the start goes on with the font and the scene.
  if (const GlProgram* ui = s.programs.get(s.uiShader))
    window.lendContext([program = ui->id()] { drawNothingWith(program); });
}

RenderModule::~RenderModule() = default;

void RenderModule::render(Engine& engine) {
  State& s = *state_;
  if (!s.alive) return;
  s.overlayDrawn = false;
  s.meshPass.beginFrame();
  const Application& app = engine.app();
  const int width = app.screenWidth(), height = app.screenHeight();
  glViewport(0, 0, width, height);
  // Another pass (the debug GUI) may leave these set; a clear honours both.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);

  const Camera* camera = Camera::main();
  const Color clear = camera ? camera->clearColor() : Color{0, 0, 0, 1};
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // The stencil is cleared with the depth although nothing uses it: depth and stencil share each
  // 32-bit word, and a software renderer clears a word in part by reading and masking it, about
  // as costly as a full-screen pass, but a whole word by filling memory.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!camera) {
    if (backdrop_) drawUiList(*backdrop_, false);
    return;
  }

  const Mat4 viewProjection =
      camera->projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->viewMatrix();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  const Light* light = Light::main();
  const MeshPass::Uniforms meshUniforms{viewProjection,
                                        light ? light->direction() : kFallbackLightDirection,
                                        light ? light->radiance() : kFallbackLightColor,
                                        light ? light->ambient() : kFallbackAmbient,
                                        camera->node().position(),
                                        engine.clock().time()};
  s.meshPass.draw(meshUniforms, false, s.programs);
  checkGlErrors("opaque mesh");
  // Drawn after the opaque meshes, on the far plane: the pixels they cover are rejected by the depth
  // test before shading, which on a software renderer is most of the full-screen backdrop's cost.
  // It shows exactly where it did when drawn first, since opaque meshes replaced it there.
  if (backdrop_) drawUiList(*backdrop_, true);
  checkGlErrors("backdrop");
  // Shadows, translucent meshes and particles test against the opaque depth but do not write it.
  glDepthMask(GL_FALSE);
  useBlend(ParticleSettings::Blend::Alpha);
  glDisable(GL_CULL_FACE);
  s.blobShadows.draw(viewProjection, meshUniforms.lightDirection, s.programs);
  checkGlErrors("blob shadow");
  glEnable(GL_CULL_FACE);
  s.meshPass.draw(meshUniforms, true, s.programs);
  checkGlErrors("translucent mesh");
  glDisable(GL_CULL_FACE);
  const Vec3 right = camera->node().right(), up = camera->node().up();
  for (ParticleSystem* system : InstanceList<ParticleSystem>::all())
    if (system->isActiveAndEnabled() && !underCanvas(system->node()))
      s.drawParticles(*system, viewProjection, right, up);
  checkGlErrors("particle");
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void RenderModule::shutdown(Engine&) {
  State& s = *state_;
  if (!s.alive) return;
  s.window.reclaimContext();
  s.meshPass.destroy();
  s.blobShadows.destroy();
  s.programs.clear();
  for (auto& [id, texture] : s.textures) glDeleteTextures(1, &texture.id);
  s.textures.clear();
  glDeleteTextures(1, &s.whiteTexture);
  s.particleBuffers.destroy();
  s.uiBuffers.destroy();
  s.alive = false;
}

const MeshPassStats& RenderModule::meshStats() const { return state_->meshPass.stats(); }
int RenderModule::shadowsDrawn() const { return state_->blobShadows.drawn(); }
const ProgramBinaryStore& RenderModule::programBinaries() const { return state_->programs.binaries(); }
void RenderModule::setInstancing(bool on) { state_->meshPass.setInstancing(on); }

TextureId RenderModule::createTexture(int width, int height, const std::uint8_t* pixels, bool alphaOnly) {
  State& s = *state_;
  if (!s.alive) return 0;
  s.window.reclaimContext();  // a component may make its texture before the first frame
  State::Texture texture{0, alphaOnly, !alphaOnly && pixels && allOpaque(pixels, std::size_t(width) * std::size_t(height))};
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // single-channel rows need not be 4-byte aligned
  glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, width, height, 0, alphaOnly ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureId id = s.nextTexture++;
  s.textures.emplace(id, texture);
  return id;
}

void RenderModule::destroyTexture(TextureId id) {
  State& s = *state_;
  const auto found = s.textures.find(id);
  if (!s.alive || found == s.textures.end()) return;
  s.window.reclaimContext();
  glDeleteTextures(1, &found->second.id);
  s.textures.erase(found);
}

void RenderModule::drawUi(const UiDrawList& list) { state_->drawUiWithParticles(Engine::current(), &list, *this); }

void RenderModule::drawUiList(const UiDrawList& list, bool behindScene) {
  State& s = *state_;
  GlProgram* p = s.programs.get(s.uiShader);
  if (p && !list.commands.empty()) {
    Mat4 pixels = pixelProjection(Engine::current().app());
    if (behindScene) {
      // Every vertex at depth 1, the cleared value: drawn only where no opaque mesh is, and writes no depth.
      pixels[2][2] = 0.0f;
      pixels[3][2] = 1.0f;
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    useBlend(ParticleSettings::Blend::Alpha);
    glUseProgram(p->id());
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(p->texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.uiBuffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    bool blending = true;
    for (const UiDrawCommand& command : list.commands) {
      const auto found = s.textures.find(command.texture);
      const bool known = found != s.textures.end();
      glBindTexture(GL_TEXTURE_2D, known ? found->second.id : s.whiteTexture);
      glUniform1i(p->alphaTexture, command.alphaTexture ? 1 : 0);
      // An opaque texel times an opaque vertex colour replaces what is below exactly as the alpha
      // blend would (the full-screen background is the case that counts), without reading it back.
      const bool opaque = !command.alphaTexture && (known ? found->second.opaque : true) && opaqueVertices(list, command);
      if (opaque == blending) {
        blending = !opaque;
        if (blending)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(command.firstIndex * sizeof(std::uint32_t)));
    }
    if (!blending) glEnable(GL_BLEND);  // what the passes after the UI expect
    if (behindScene) {
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
  }
}

}  // namespace host
