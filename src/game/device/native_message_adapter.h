#pragma once
// A carrier of one native message: a component on its own scene node, which shows a toast or an
// alert and destroys its node when the message is dismissed. The native side dismisses an alert
// by calling the operation METHOD_NAME on the node by name through the native-to-game channel.

#include <functional>
#include <string>
#include <string_view>

#include "host/component.h"

namespace game::NativeUtils {

class NativeMessageAdapter : public host::Component {
 public:
  // Carrier nodes are named OBJECT_NAME + "_" + their number.
  static constexpr std::string_view OBJECT_NAME = "NativeMessenger";
  // The operation the native side calls back when an alert is closed.
  static constexpr std::string_view METHOD_NAME = "Dismiss";

  NativeMessageAdapter();

  virtual void ShowToast(const std::string& message) = 0;
  virtual void ShowAlert(const std::string& message, std::function<void()> callback) = 0;

  // Runs the callback (once, if set), then destroys this carrier's node.
  void Dismiss();

 protected:
  std::function<void()> callback;
};

}  // namespace game::NativeUtils
