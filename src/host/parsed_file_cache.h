#pragma once
// Scene and template files once parsed, kept for every engine that is handed the cache: a balance
// worker plays game after game on fresh engines, and parsing the same files for each game was most
// of a game's set-up. Only files that read and parsed cleanly are kept, so a missing or broken one
// fails again, with its message, every time it is asked for. The files are taken to stay as they
// were for the cache's life.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

class ParsedFileCache {
 public:
  // The parsed file, read and parsed on first use by `load` (which throws what reading and parsing
  // throw; nothing is kept then).
  template <class Load>
  std::shared_ptr<const nlohmann::json> get(const std::filesystem::path& file, Load&& load) {
    if (auto it = files_.find(file.string()); it != files_.end()) return it->second;
    auto parsed = std::make_shared<const nlohmann::json>(load());
    files_.emplace(file.string(), parsed);
    return parsed;
  }

 private:
  std::map<std::string, std::shared_ptr<const nlohmann::json>> files_;
};

}  // namespace host
