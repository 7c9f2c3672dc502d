#pragma once
// Linked GL programs kept on disk between runs, so that a later run hands the driver the program it
// linked before instead of compiling and linking its sources again.
//
// Why: the first shader a Mesa context compiles makes it build the intermediate code of every GLSL
// built-in function (some 8 MiB of heap, kept while the context lives) even when its own shader
// cache already holds the result; a program made from a binary compiles nothing. On the software
// renderer that is about a quarter of the start screen's heap and a few milliseconds of its start.
//
// A file per program, named by a hash of its key: the driver's vendor, renderer and version
// strings and the two sources as compiled. The file holds the whole key, so a hash collision or a
// file of another program under this name is a miss, not a wrong shader. A binary the driver
// refuses (a driver update) is a miss too; the program is then compiled and its file written
// again. Files are written whole under a temporary name and renamed, so a run that stops halfway,
// or two runs at once, never leave a torn file.

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/render/gl.h"

namespace host {

// The per-user cache folder's "sushi/gl-programs" ($XDG_CACHE_HOME, else ~/.cache); empty where
// there is none, and in the browser build, whose WebGL has no program binaries.
std::filesystem::path defaultProgramCacheDir();

class ProgramBinaryStore {
 public:
  // Reads the driver's strings from the current context. An empty folder, or a context without
  // program binaries, gives a store that keeps nothing.
  explicit ProgramBinaryStore(std::filesystem::path folder);

  bool enabled() const { return enabled_; }

  // A linked program made from the binary kept for these sources, or 0: none kept, or one that is
  // damaged (an error line names the file) or that the driver refuses.
  GLuint load(const std::string& vertexSource, const std::string& fragmentSource);
  // Before glLinkProgram: asks the driver to keep what glGetProgramBinary needs.
  void prepareLink(GLuint program) const;
  // Keeps the binary of the linked `program`. A folder that cannot be written costs one error
  // line per store; the run goes on compiling.
  void save(GLuint program, const std::string& vertexSource, const std::string& fragmentSource);

  // Programs this store made from binaries, and binaries it wrote.
  int loaded() const { return loaded_; }
  int saved() const { return saved_; }

 private:
  std::string key(const std::string& vertexSource, const std::string& fragmentSource) const;
  std::filesystem::path fileFor(const std::string& key) const;

  std::filesystem::path folder_;
  std::string driver_;  // vendor, renderer and version lines
  bool enabled_ = false;
  bool writeFailed_ = false;
  int loaded_ = 0;
  int saved_ = 0;
};

}  // namespace host
