#include "host/component.h"

#include "host/engine.h"
#include "host/node.h"
#include "host/scene.h"
#include "host/sequence_scheduler.h"

namespace host {

// Components outlive their engine only in its last moments (members it drops after its body ran),
// when no sequence runs any more.
Component::~Component() {
  if (ownedSequences_ && Engine::exists()) SequenceScheduler::instance().stopAllOf(id());
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (node_ && node_->scene()) {
    node_->scene()->structureChanged(*this);
    node_->scene()->componentEnabledChanged(*this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

SequenceHandle Component::start(Sequence sequence) { return SequenceScheduler::instance().start(*this, std::move(sequence)); }

void Component::stop(SequenceHandle handle) { SequenceScheduler::instance().stop(handle); }

void Component::stopAll() { SequenceScheduler::instance().stopAllOf(id()); }

void Component::invokeLater(std::string_view name, float seconds) {
  SequenceScheduler::instance().invokeLater(*this, std::string(name), seconds);
}

void Component::exposeOperation(std::string name, std::function<void(std::string_view)> operation) {
  operations_.push_back(NamedOperation{std::move(name), std::move(operation)});
}

bool Component::callOperation(std::string_view name, std::string_view argument) {
  for (const NamedOperation& op : operations_)
    if (op.name == name) {
      op.run(argument);
      return true;
    }
  return false;
}

}  // namespace host
