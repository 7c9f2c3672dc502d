#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The interpolation and type of each of a stage's `storage` ("in" or "out") declarations, in file
// order: "vec3", "flat vec4", ... Vertex attributes (declared with a layout) and the fragment
// output (fragColor) are left out.
std::vector<std::string> varyings(const std::filesystem::path& file, const std::string& storage) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::regex declaration("^(flat |smooth )?" + storage + " (\\w+) (\\w+);", std::regex::multiline);
  std::vector<std::string> found;
  const std::string source = text.str();
  for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator(); ++it) {
    if ((*it)[3] == "fragColor") continue;
    found.push_back((*it)[1].str() + (*it)[2].str());
  }
  return found;
}

// The software renderer generates triangle set-up code per layout of the fragment inputs on every
// launch; the programs of the start screen and of play share one layout so that it compiles once.
// A varying added to one program only would bring back a compile per program.
TEST(ShaderLayout, ProgramsBeforeAndDuringPlayShareOneFragmentInputLayout) {
  const std::filesystem::path shaders = std::filesystem::path(SUSHI_ASSET_DIR) / "Shader";
  const std::vector<std::string> layout = {"vec3", "flat vec4"};
  for (const char* program : {"Standard", "Ui", "BlobShadow", "Particle"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(varyings(shaders / (std::string(program) + ".frag"), "in"), layout);
    EXPECT_EQ(varyings(shaders / (std::string(program) + ".vert"), "out"), layout);
  }
}

}  // namespace
