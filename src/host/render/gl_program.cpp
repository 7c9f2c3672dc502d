#include "host/render/gl_program.h"

#include "host/log.h"

namespace host {
namespace {

// The info log of a shader or a program; the two differ only in their getters.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(id, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  GLsizei written = 0;
  getLog(id, static_cast<GLsizei>(log.size()), &written, log.data());
  log.resize(static_cast<std::size_t>(written));
  return log;
}

// The shader files are written for the desktop context; other contexts take their own version line.
std::string withContextVersion(const std::string& source) {
  if (!source.starts_with("#version")) return source;
  const std::size_t lineEnd = source.find('\n');
  return kGlContextKind.glslVersionLine + (lineEnd == std::string::npos ? std::string() : source.substr(lineEnd));
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
          infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}

// The program linked from the sources, or 0 with `error` set.
GLuint compileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                      const ProgramBinaryStore& store, std::string& error) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  store.prepareLink(program);
  glLinkProgram(program);
  glDeleteShader(vertex);  // the program keeps what it needs
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  error = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(program);
  return 0;
}

}  // namespace

GlProgram::GlProgram(const Shader& shader, ProgramBinaryStore& store) {
  const std::string vertexSource = withContextVersion(shader.vertexSource);
  const std::string fragmentSource = withContextVersion(shader.fragmentSource);
  id_ = store.load(vertexSource, fragmentSource);
  if (!id_) {
    id_ = compileAndLink(vertexSource, fragmentSource, store, error_);
    if (!id_) return;
    store.save(id_, vertexSource, fragmentSource);
  }
  viewProjection = glGetUniformLocation(id_, "uViewProjection");
  lightDirection = glGetUniformLocation(id_, "uLightDirection");
  lightColor = glGetUniformLocation(id_, "uLightColor");
  ambientColor = glGetUniformLocation(id_, "uAmbientColor");
  cameraPosition = glGetUniformLocation(id_, "uCameraPosition");
  texture = glGetUniformLocation(id_, "uTexture");
  alphaTexture = glGetUniformLocation(id_, "uAlphaTexture");
  look = glGetUniformLocation(id_, "uLook");
  time = glGetUniformLocation(id_, "uTime");
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(std::string_view name) {
  for (const auto& [n, location] : named_)
    if (n == name) return location;
  const std::string key(name);
  const GLint location = glGetUniformLocation(id_, key.c_str());
  named_.emplace_back(key, location);
  return location;
}

GlProgram* GlProgramCache::get(const std::shared_ptr<const Shader>& shader) {
  if (!shader) return nullptr;
  auto& slot = programs_[shader.get()];
  if (!slot) {
    slot = std::make_unique<GlProgram>(*shader, binaries_);
    slot->serial = ++made_;
    if (!slot->id()) Log::error("shader \"" + shader->path + "\": " + slot->error());
  }
  return slot->id() ? slot.get() : nullptr;
}

}  // namespace host
