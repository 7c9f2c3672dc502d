#include "platform/native_message_channel.h"

#include "host/component.h"
#include "host/node.h"
#include "host/scene.h"

namespace platform {

void NativeMessageChannel::post(std::string nodeName, std::string operation, std::string payload) {
  pending_.push_back(Message{std::move(nodeName), std::move(operation), std::move(payload)});
}

void NativeMessageChannel::deliver(host::Scene& scene) {
  // What an operation posts in turn waits for the next frame.
  delivering_.swap(pending_);
  for (const Message& m : delivering_) {
    host::Node* node = scene.findByName(m.nodeName);
    if (!node) continue;
    // Index loop: an operation may add components to its node.
    for (std::size_t i = 0; i < node->components().size(); ++i)
      node->components()[i]->callOperation(m.operation, m.payload);
  }
  delivering_.clear();
}

}  // namespace platform
