#include "host/render/animator.h"

#include "host/field_visitor.h"
#include "host/log.h"
#include "host/node.h"

namespace host {

void Animator::describeFields(FieldVisitor& v) {
  v.field("bools", boolNames_);
  v.field("triggers", triggerNames_);
  rebuildParameters();
}

void Animator::addBool(std::string name) {
  boolNames_.push_back(std::move(name));
  rebuildParameters();
}

void Animator::addTrigger(std::string name) {
  triggerNames_.push_back(std::move(name));
  rebuildParameters();
}

void Animator::rebuildParameters() {
  std::vector<Parameter> next;
  auto add = [&](const std::string& name, Kind kind) {
    const Parameter* old = find(name, kind);
    next.push_back({name, kind, old && old->value});  // a value set before a field change survives it
  };
  for (const std::string& name : boolNames_) add(name, Kind::Bool);
  for (const std::string& name : triggerNames_) add(name, Kind::Trigger);
  parameters_ = std::move(next);
}

const Animator::Parameter* Animator::find(std::string_view name, Kind kind) const {
  for (const Parameter& p : parameters_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}

Animator::Parameter* Animator::find(std::string_view name, Kind kind, bool reportMissing) {
  auto* p = const_cast<Parameter*>(std::as_const(*this).find(name, kind));
  if (!p && reportMissing)
    Log::error("Animator on \"" + node().name() + "\": no " + (kind == Kind::Bool ? "bool" : "trigger") +
               " parameter \"" + std::string(name) + "\"");
  return p;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = find(name, Kind::Bool, true)) p->value = value;
}

bool Animator::getBool(std::string_view name) const {
  const Parameter* p = find(name, Kind::Bool);
  return p && p->value;
}

void Animator::setTrigger(std::string_view name) {
  if (Parameter* p = find(name, Kind::Trigger, true)) p->value = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = find(name, Kind::Trigger, true)) p->value = false;
}

bool Animator::getTrigger(std::string_view name) const {
  const Parameter* p = find(name, Kind::Trigger);
  return p && p->value;
}

}  // namespace host
