#pragma once
// A broken scene, template or other data file: says which file, where in it, and what is wrong.

#include <stdexcept>
#include <string>

namespace host {

class SceneDataError : public std::runtime_error {
 public:
  // `where` is a JSON pointer ("/nodes/0/components/1/mass") or "line N".
  SceneDataError(const std::string& file, const std::string& where, const std::string& what)
      : std::runtime_error(file + (where.empty() ? "" : ": " + where) + ": " + what) {}
};

// A `--set Type.field=value` that names no such field or gives it a value it cannot take: the
// command line's fault, not the data's.
class FieldOverrideError : public SceneDataError {
 public:
  FieldOverrideError(const std::string& label, const std::string& what) : SceneDataError("--set", label, what) {}
};

}  // namespace host
