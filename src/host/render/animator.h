#pragma once
// Animation parameters of a model: named bools and triggers that motion code switches and reads.
// There is no skeletal animation behind them; the parameters are what game code relies on.
// Scene data lists the parameter names: {"type": "Animator", "bools": ["Sample"], "triggers": ["Sample"]}.
// Asking for a name that is not listed (or is listed as the other kind) writes an error line and
// changes nothing; reading it gives false.

#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"

namespace host {

class Animator final : public Component {
 public:
  std::string_view typeName() const override { return "Animator"; }
  void describeFields(FieldVisitor& v) override;

  // Declares a parameter from code, as the scene data's lists do; it starts false.
  void addBool(std::string name);
  void addTrigger(std::string name);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // A trigger stays set until resetTrigger: nothing here consumes it.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getTrigger(std::string_view name) const;

 private:
  enum class Kind { Bool, Trigger };
  struct Parameter {
    std::string name;
    Kind kind;
    bool value;
  };
  void rebuildParameters();
  Parameter* find(std::string_view name, Kind kind, bool reportMissing);
  const Parameter* find(std::string_view name, Kind kind) const;

  std::vector<std::string> boolNames_;
  std::vector<std::string> triggerNames_;
  std::vector<Parameter> parameters_;
};

}  // namespace host
