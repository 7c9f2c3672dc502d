#include "platform/simulated_native_messages.h"

#include <algorithm>

namespace platform {

void SimulatedNativeMessages::callStatic(std::string_view method, std::span<const std::string> arguments) {
  calls_.push_back(Call{std::string(method), {arguments.begin(), arguments.end()}});
  // An alert call without its reply address is malformed; the native side shows nothing for it.
  if (method == "showAlert" && arguments.size() >= 3) open_.push_back(Alert{arguments[1], arguments[2]});
}

std::vector<std::string> SimulatedNativeMessages::openAlerts() const {
  std::vector<std::string> names;
  for (const Alert& a : open_) names.push_back(a.replyNode);
  return names;
}

bool SimulatedNativeMessages::closeAlert(const std::string& nodeName) {
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const Alert& a) { return a.replyNode == nodeName; });
  if (it == open_.end()) return false;
  channel_.post(it->replyNode, it->replyOperation);
  open_.erase(it);
  return true;
}

}  // namespace platform
