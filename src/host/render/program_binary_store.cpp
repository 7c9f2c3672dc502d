#include "host/render/program_binary_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "host/log.h"
#include "host/regular_file.h"

namespace host {
namespace {

// A file: the magic line, the binary's format, the key's and the binary's sizes (host order: the
// files never leave the machine that wrote them), then the key and the binary.
constexpr std::string_view kMagic = "sushi gl program 1\n";
struct Header {
  std::uint32_t format;
  std::uint32_t keyBytes;
  std::uint32_t binaryBytes;
};
constexpr std::size_t kHeaderBytes = kMagic.size() + sizeof(Header);
// Far beyond a program's binary (5-8 KB on Mesa), small enough that a wrong file costs nothing.
constexpr std::uintmax_t kMaxProgramFileBytes = 4u << 20;

std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

bool driverKeepsProgramBinaries() {
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  bool listed = false;
  for (GLint i = 0; i < extensions && !listed; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    listed = name && std::strcmp(name, "GL_ARB_get_program_binary") == 0;
  }
  if (!listed) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// 64-bit FNV-1a: a file name, not a check; the file's own copy of the key is the check.
std::uint64_t hashOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

std::filesystem::path defaultProgramCacheDir() {
#if defined(__EMSCRIPTEN__)
  return {};
#else
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "sushi" / "gl-programs";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "sushi" / "gl-programs";
  return {};
#endif
}

ProgramBinaryStore::ProgramBinaryStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty() || !driverKeepsProgramBinaries()) return;
  driver_ = glString(GL_VENDOR) + '\n' + glString(GL_RENDERER) + '\n' + glString(GL_VERSION) + '\n';
  enabled_ = true;
}

std::string ProgramBinaryStore::key(const std::string& vertexSource, const std::string& fragmentSource) const {
  std::string k = driver_;
  k += vertexSource;
  k += '\0';
  k += fragmentSource;
  return k;
}

std::filesystem::path ProgramBinaryStore::fileFor(const std::string& key) const {
  char name[24];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hashOf(key)));
  return folder_ / name;
}

GLuint ProgramBinaryStore::load(const std::string& vertexSource, const std::string& fragmentSource) {
  if (!enabled_) return 0;
  const std::string k = key(vertexSource, fragmentSource);
  const std::filesystem::path file = fileFor(k);
  std::string bytes;
  try {
    bytes = readRegularFile(file, kMaxProgramFileBytes);
  } catch (const FileReadError& e) {
    if (e.kind() != FileReadError::Kind::Missing)
      Log::error("program cache: cannot read " + file.string() + " (" + e.what() + "); the shader is compiled again");
    return 0;
  }
  Header header{};
  if (bytes.size() >= kHeaderBytes) std::memcpy(&header, bytes.data() + kMagic.size(), sizeof header);
  if (bytes.size() < kHeaderBytes || !bytes.starts_with(kMagic) ||
      bytes.size() != kHeaderBytes + std::uintmax_t{header.keyBytes} + header.binaryBytes) {
    Log::error("program cache: " + file.string() + " is damaged; the shader is compiled again");
    return 0;
  }
  if (std::string_view(bytes).substr(kHeaderBytes, header.keyBytes) != k) return 0;  // another program's file

  const GLuint program = glCreateProgram();
  glProgramBinary(program, header.format, bytes.data() + kHeaderBytes + header.keyBytes,
                  static_cast<GLsizei>(header.binaryBytes));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {  // a binary of another driver build: it is written again once the program is linked
    glDeleteProgram(program);
    return 0;
  }
  ++loaded_;
  return program;
}

void ProgramBinaryStore::prepareLink(GLuint program) const {
  if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramBinaryStore::save(GLuint program, const std::string& vertexSource, const std::string& fragmentSource) {
  if (!enabled_ || writeFailed_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  const std::string k = key(vertexSource, fragmentSource);
  std::string bytes(kHeaderBytes + k.size() + static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, bytes.data() + kHeaderBytes + k.size());
  if (written <= 0) return;
  bytes.resize(kHeaderBytes + k.size() + static_cast<std::size_t>(written));
  const Header header{format, static_cast<std::uint32_t>(k.size()), static_cast<std::uint32_t>(written)};
  std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
  std::memcpy(bytes.data() + kMagic.size(), &header, sizeof header);
  std::memcpy(bytes.data() + kHeaderBytes, k.data(), k.size());

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  try {
    if (ec) throw FileWriteError(ec.message());
    replaceFile(fileFor(k), bytes);
  } catch (const FileWriteError& e) {
    writeFailed_ = true;
    Log::error("program cache: cannot write to " + folder_.string() + " (" + e.what() +
               "); shaders are compiled again on every start until it can be written");
    return;
  }
  ++saved_;
}

}  // namespace host
