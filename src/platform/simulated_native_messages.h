#pragma once
// A stand-in native message plug-in for phone runs and tests: it records every call, keeps the
// alerts it was asked to show open, and answers one when the user (or a test) closes it, by
// posting the reply that the call named through the native-to-game channel.

#include <string>
#include <vector>

#include "platform/native_message_channel.h"
#include "platform/native_message_plugin.h"

namespace platform {

class SimulatedNativeMessages final : public NativeMessagePlugin {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> arguments;
  };

  explicit SimulatedNativeMessages(NativeMessageChannel& channel) : channel_(channel) {}

  void callStatic(std::string_view method, std::span<const std::string> arguments) override;

  const std::vector<Call>& calls() const { return calls_; }
  // Node names of the alerts on screen, oldest first.
  std::vector<std::string> openAlerts() const;
  // Closes the alert that answers to `nodeName`; false when no such alert is open.
  bool closeAlert(const std::string& nodeName);

 private:
  struct Alert {
    std::string replyNode;
    std::string replyOperation;
  };
  NativeMessageChannel& channel_;
  std::vector<Call> calls_;
  std::vector<Alert> open_;
};

}  // namespace platform
