#include "host/render/shader.h"

#include <map>
#include <optional>
#include <string_view>

#include "host/engine.h"
#include "host/log.h"
#include "host/regular_file.h"
#include "host/resources.h"

namespace host {
namespace {

// Replaces each line `#include "FILE"` with FILE's text, FILE being beside the shader (GLSL has no
// includes; the stages of several shaders share their lighting this way). One level deep: an
// included file includes nothing. Empty, with an error line, when FILE cannot be read.
std::optional<std::string> expandIncludes(const std::string& source, const std::filesystem::path& folder,
                                          const std::string& path) {
  static constexpr std::string_view kDirective = "#include \"";
  std::string out;
  std::size_t lineStart = 0;
  while (lineStart < source.size()) {
    std::size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = source.size();
    const std::string_view line(source.data() + lineStart, lineEnd - lineStart);
    const std::size_t close = line.rfind('"');
    if (line.starts_with(kDirective) && close >= kDirective.size()) {
      const std::string file(line.substr(kDirective.size(), close - kDirective.size()));
      try {
        out += readRegularFile(folder / file, kMaxShaderFileBytes);
      } catch (const FileReadError& e) {
        Log::error("shader \"" + path + "\": cannot read the included file \"" + file + "\" (" + (folder / file).string() +
                   ": " + e.what() + ")");
        return std::nullopt;
      }
    } else {
      out += line;
    }
    if (lineEnd < source.size()) out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

}  // namespace

std::shared_ptr<const Shader> loadShader(const std::string& path) {
  const std::filesystem::path base = Engine::current().resources().root() / path;
  struct ShaderCache {
    std::map<std::string, std::shared_ptr<const Shader>> byFile;  // by file, so asset roots never mix
  };
  auto& cache = Engine::current().runState().get<ShaderCache>().byFile;
  const std::string key = base.string();
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  std::optional<std::string> vertex, fragment;
  for (auto [stage, text] : {std::pair{".vert", &vertex}, std::pair{".frag", &fragment}}) {
    try {
      *text = readRegularFile(base.string() + stage, kMaxShaderFileBytes);
    } catch (const FileReadError& e) {
      Log::error("shader \"" + path + "\": cannot read " + base.string() + stage + " (" + e.what() + ")");
      return nullptr;
    }
  }
  vertex = expandIncludes(*vertex, base.parent_path(), path);
  fragment = vertex ? expandIncludes(*fragment, base.parent_path(), path) : std::nullopt;
  if (!vertex || !fragment) return nullptr;
  auto shader = std::make_shared<const Shader>(Shader{path, std::move(*vertex), std::move(*fragment)});
  cache.emplace(key, shader);
  return shader;
}

}  // namespace host
