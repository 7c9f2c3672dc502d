#pragma once
// Desktop runs have no native side: the game shows its messages through its own log adapter, and
// a call that reaches the plug-in anyway has no effect, like a failing native call.

#include "platform/native_message_plugin.h"

namespace platform {

class DesktopNativeMessages final : public NativeMessagePlugin {
 public:
  void callStatic(std::string_view, std::span<const std::string>) override {}
};

}  // namespace platform
