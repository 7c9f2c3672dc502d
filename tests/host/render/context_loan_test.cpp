// The render context lent to a thread for GL work while the start goes on: the work runs with the
// context current, what it makes belongs to the window's context, and the lending thread gets the
// context back before its own next GL call.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "host/render/gl.h"
#include "host/render/gl_window.h"

namespace {

TEST(ContextLoan, LentWorkRunsWithTheContextAndTheLenderGetsItBack) {
  host::GlWindow window(host::RunMode::Offscreen, "loan", 64, 64);
  const std::thread::id lender = std::this_thread::get_id();
  std::thread::id worker;
  SDL_GLContext currentThere = nullptr;
  GLuint texture = 0;
  window.lendContext([&] {
    worker = std::this_thread::get_id();
    currentThere = SDL_GL_GetCurrentContext();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);  // a name becomes a texture at its first bind
  });
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "the lender has given the context away";

  window.reclaimContext();
  EXPECT_NE(worker, lender);
  EXPECT_EQ(currentThere, window.context());
  EXPECT_EQ(SDL_GL_GetCurrentContext(), window.context());
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(glIsTexture(texture), GL_TRUE) << "made in the window's own context";
  glDeleteTextures(1, &texture);

  window.reclaimContext();  // nothing lent: stays as it is
  EXPECT_EQ(SDL_GL_GetCurrentContext(), window.context());
}

// Whatever the lender calls first that needs the context waits for the work: here the render
// context made current again, as before releasing GL objects.
TEST(ContextLoan, MakingTheRenderContextCurrentWaitsForTheLentWork) {
  host::GlWindow window(host::RunMode::Offscreen, "loan", 64, 64);
  bool done = false;
  window.lendContext([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
  });
  window.makeRenderContextCurrent();
  EXPECT_TRUE(done);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), window.context());
}

}  // namespace
