#pragma once
// Native toasts and alerts. Every call numbers a new carrier node at the scene root
// ("NativeMessenger_0", "NativeMessenger_1", ...) that holds the message's adapter; the carrier
// destroys itself when the message is dismissed. Phone runs attach the plug-in adapter, other
// runs the log adapter.

#include <cstdint>
#include <functional>
#include <string>

namespace game::NativeUtils {

class NativeMessageAdapter;

class NativeMessenger {
 public:
  // Number of the next carrier node; counts for the whole program (each thread, where engines run
  // on several) and is never reset.
  static inline thread_local std::int32_t counter = 0;

  static void ShowToast(const std::string& message);
  // `callback` (may be empty) runs when the alert is closed.
  static void ShowAlert(const std::string& message, std::function<void()> callback);

 private:
  // Creates the numbered carrier node and its adapter; never null.
  static NativeMessageAdapter* factory();
};

}  // namespace game::NativeUtils
