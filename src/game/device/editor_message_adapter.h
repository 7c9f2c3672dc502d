#pragma once
// The carrier for runs without a native side: messages become log lines and are dismissed at
// once, so an alert's callback runs before ShowAlert returns.

#include "game/device/native_message_adapter.h"

namespace game::NativeUtils {

class EditorMessageAdapter : public NativeMessageAdapter {
 public:
  void ShowToast(const std::string& message) override;
  void ShowAlert(const std::string& message, std::function<void()> callback) override;
  std::string_view typeName() const override { return "EditorMessageAdapter"; }
};

}  // namespace game::NativeUtils
