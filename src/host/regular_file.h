#pragma once
// Whole files read by the game (scenes, templates, sprites, sounds, keyword tables, fonts, pointer
// scripts, shaders), each kind within a stated size. A path that names a folder, a pipe, a socket
// or a device is refused before anything is read from it: a pipe nobody writes to would hang the
// start, /dev/zero would never end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// Largest file of each kind, in bytes: far beyond what the game ships (its largest scene is some
// 60 KB, its music 650 KB, the CJK font 19 MB), small enough that a wrong path cannot exhaust memory.
constexpr std::uintmax_t kMaxSceneFileBytes = 16u << 20;     // scenes and templates (.json)
constexpr std::uintmax_t kMaxSpriteFileBytes = 16u << 20;    // PNG sprites
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;     // WAV sounds and music
constexpr std::uintmax_t kMaxTextFileBytes = 4u << 20;       // keyword tables and other texts
constexpr std::uintmax_t kMaxFontFileBytes = 128u << 20;     // the UI font collection
constexpr std::uintmax_t kMaxShaderFileBytes = 1u << 20;     // GLSL sources
constexpr std::uintmax_t kMaxPointerScriptBytes = 16u << 20;  // hundreds of thousands of events

class FileReadError : public std::runtime_error {
 public:
  enum class Kind { Missing, NotRegular, TooLarge, Unreadable };
  FileReadError(Kind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The whole file. Throws FileReadError whose message is the reason alone ("no such file", "it is
// a FIFO, not a regular file", "it is larger than 16 MiB"): the caller names the file as its
// readers know it. A file that grows while it is read is cut off at the bound, not followed.
std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// The same checks without reading, for files a library opens by name. Throws FileReadError.
void checkRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// A whole file mapped read-only, for readers of a large file's scattered pieces (the UI font
// collection's faces; a sound file's headers, checked before the music streams from the file):
// its pages come in as they are read. Every mapping of a file counts the pages it touches once
// more in the process's memory, so the readers of one file share one mapping.
class MappedFile {
 public:
  // The checks of readRegularFile, then the mapping. Throws FileReadError with the reason.
  MappedFile(const std::filesystem::path& file, std::uintmax_t maxBytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Unmaps the pages read so far from the process; they stay in the system's file cache, and a
  // later read of them maps them again from there (the mapping is read-only: nothing is lost).
  // For a reader that is done for a while: the pages stop counting in the process's memory.
  void releasePages() const;

 private:
  const std::uint8_t* data_ = nullptr;  // null for an empty file
  std::size_t size_ = 0;
};

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` as the whole of `file`: under a temporary name beside it (FILE.part-PID), then
// renamed over it, so a reader never finds half a file and two processes never mix theirs.
// Throws FileWriteError whose message is the reason alone; the temporary file is gone then.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// "16 MiB": a limit as the messages and the README give it.
std::string describeByteLimit(std::uintmax_t bytes);

}  // namespace host
