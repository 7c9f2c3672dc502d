#pragma once
// A linked GLSL program with the uniform locations the renderer sets on every draw, and a small
// cache for the named floats that materials add.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/render/gl.h"
#include "host/render/program_binary_store.h"
#include "host/render/shader.h"

namespace host {

class GlProgram {
 public:
  // Made from the binary `store` keeps for the shader, or compiled and linked (and then kept in
  // `store`); on failure `id()` is 0 and `error()` holds the driver's log.
  GlProgram(const Shader& shader, ProgramBinaryStore& store);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  const std::string& error() const { return error_; }

  // -1 when the program has no such active uniform (setting it is then a no-op in GL).
  GLint uniform(std::string_view name);

  GLint viewProjection = -1;
  GLint lightDirection = -1, lightColor = -1, ambientColor = -1, cameraPosition = -1;
  GLint texture = -1, alphaTexture = -1, look = -1, time = -1;
  // Which program this cache made first, second, ...: an order for draws that is the same in every
  // run (heap addresses are not, and coplanar faces show whichever is drawn first).
  int serial = 0;

 private:
  GLuint id_ = 0;
  std::string error_;
  std::vector<std::pair<std::string, GLint>> named_;
};

// Each shader's program, made on first use; a shader that fails logs once and draws nothing.
class GlProgramCache {
 public:
  // `binaryFolder`: where linked programs are kept between runs (empty: nowhere). The GL context
  // must be current.
  explicit GlProgramCache(std::filesystem::path binaryFolder) : binaries_(std::move(binaryFolder)) {}

  GlProgram* get(const std::shared_ptr<const Shader>& shader);
  void clear() { programs_.clear(); }
  const ProgramBinaryStore& binaries() const { return binaries_; }

 private:
  ProgramBinaryStore binaries_;
  std::map<const Shader*, std::unique_ptr<GlProgram>> programs_;
  int made_ = 0;
};

}  // namespace host
