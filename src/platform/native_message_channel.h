#pragma once
// The native-to-game message channel: the native side posts "call OPERATION on the node named
// NODE" from wherever it runs; the frame loop delivers the posts in order on the main thread, to
// every component of the first active node of that name that exposes the operation. A post to a
// node that no longer exists is dropped.

#include <string>
#include <vector>

namespace host {
class Scene;
}

namespace platform {

class NativeMessageChannel {
 public:
  void post(std::string nodeName, std::string operation, std::string payload = {});
  void deliver(host::Scene& scene);
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Message {
    std::string nodeName;
    std::string operation;
    std::string payload;
  };
  std::vector<Message> pending_;
  std::vector<Message> delivering_;
};

}  // namespace platform
