#include "host/render/backdrop_picture.h"

#include <cstring>

namespace host {
namespace {

bool sameCommands(const std::vector<UiDrawCommand>& a, const std::vector<UiDrawCommand>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].texture != b[i].texture || a[i].firstIndex != b[i].firstIndex || a[i].indexCount != b[i].indexCount ||
        a[i].alphaTexture != b[i].alphaTexture)
      return false;
  return true;
}

// Byte for byte: a vertex is plain floats, and a list that moved by any amount must be redrawn.
template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameList(const UiDrawList& a, const UiDrawList& b) {
  return sameBytes(a.vertices, b.vertices) && sameBytes(a.indices, b.indices) && sameCommands(a.commands, b.commands);
}

}  // namespace

BackdropPicture::BackdropPicture() : shader_(loadShader("Shader/Backdrop")) {}

void BackdropPicture::update(const UiDrawList& list, int width, int height, Color clear, std::uint64_t texturesState,
                             const std::function<void()>& draw) {
  if (valid_ && width == width_ && height == height_ && clear == clear_ && texturesState == texturesState_ &&
      sameList(list, drawn_))
    return;
  if (!framebuffer_) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
  }
  GLint boundFramebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFramebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (width != width_ || height != height_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width, height);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  draw();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  drawn_ = list;
  clear_ = clear;
  texturesState_ = texturesState;
  valid_ = true;
}

void BackdropPicture::show(GlProgramCache& programs, GLuint vertexArray) {
  GlProgram* p = programs.get(shader_);
  if (!p || !valid_) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p->id());
  glUniform1i(p->texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void BackdropPicture::destroy() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  texture_ = framebuffer_ = 0;
  width_ = height_ = 0;
  valid_ = false;
}

}  // namespace host
