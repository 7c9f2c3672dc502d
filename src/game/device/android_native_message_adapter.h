#pragma once
// The phone build's carrier: hands the message to the native message plug-in. A toast is gone at
// once; an alert keeps its node until the native side's "Dismiss" reply arrives.

#include "game/device/native_message_adapter.h"

namespace game::NativeUtils {

class AndroidNativeMessageAdapter : public NativeMessageAdapter {
 public:
  void ShowToast(const std::string& message) override;
  void ShowAlert(const std::string& message, std::function<void()> callback) override;
  std::string_view typeName() const override { return "AndroidNativeMessageAdapter"; }
};

}  // namespace game::NativeUtils
