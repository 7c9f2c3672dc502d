#pragma once
// The phone's native message plug-in: a native class whose static methods are reached by name.
// The game uses two: "showToast" (the text) and "showAlert" (the text, the name of the scene node
// to answer, the name of the operation to call there when the alert is closed). Nothing is
// returned; a failing call only means the message does not appear.

#include <span>
#include <string>
#include <string_view>

namespace platform {

class NativeMessagePlugin {
 public:
  virtual ~NativeMessagePlugin() = default;
  virtual void callStatic(std::string_view method, std::span<const std::string> arguments) = 0;
};

}  // namespace platform
