#pragma once
// The backdrop (the canvases behind the scene, a full-screen background image) drawn once into a
// picture of the screen's size and shown from there, one texel per pixel, for as long as it does
// not change. Drawing its images every frame filtered each shown pixel from the enlarged sprite,
// which on a software renderer costs about twice a plain copy of the texel; the picture holds
// exactly the pixels that drawing gave. It costs a screen-sized RGBA8 texture (2 MiB at 540 x 960).

#include <cstdint>
#include <functional>
#include <memory>

#include "host/math.h"
#include "host/render/gl.h"
#include "host/render/gl_program.h"
#include "host/render/shader.h"
#include "host/ui_draw_list.h"

namespace host {

class BackdropPicture {
 public:
  BackdropPicture();  // needs the GL context
  BackdropPicture(const BackdropPicture&) = delete;
  BackdropPicture& operator=(const BackdropPicture&) = delete;

  // Makes the picture hold `list` drawn at width x height pixels over `clear`: when any of them
  // (or `texturesState`, which changes with what the list's textures hold) differs from the last
  // time, `draw` runs into the picture's framebuffer, cleared to `clear`, with the viewport set;
  // the framebuffer and viewport bound before are bound again after.
  void update(const UiDrawList& list, int width, int height, Color clear, std::uint64_t texturesState,
              const std::function<void()>& draw);
  // Shows the picture where the bound framebuffer's depth is still the cleared 1: no blending,
  // no depth writes; leaves the depth test on with GL_LESS and blending off.
  void show(GlProgramCache& programs, GLuint vertexArray);
  void destroy();

 private:
  std::shared_ptr<const Shader> shader_;
  GLuint texture_ = 0, framebuffer_ = 0;
  int width_ = 0, height_ = 0;
  // What the picture holds.
  UiDrawList drawn_;
  Color clear_{0, 0, 0, 0};
  std::uint64_t texturesState_ = 0;
  bool valid_ = false;
};

}  // namespace host
