#include "host/component_registry.h"

#include "host/component.h"

namespace host {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::add(std::string name, Factory factory) {
  for (Entry& e : entries_)
    if (e.name == name) {
      e.factory = std::move(factory);
      return;
    }
  entries_.push_back(Entry{std::move(name), std::move(factory)});
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.factory();
  return nullptr;
}

}  // namespace host
