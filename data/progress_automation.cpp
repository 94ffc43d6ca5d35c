/*
 * Publishes parts of the save store through callbacks that capture nothing and look up the shared
 * pointers on each call, so a record replaced by a reload is picked up without registering again.
 */
#include "data/progress_automation.hpp"

#include "data/energy.hpp"
#include "data/progress.hpp"
#include "platform/automation.hpp"
#include "platform/json.hpp"

namespace game {

void RegisterProgressAutomation() {
  using qy::json::Value;
  qy::Automation::SetStateMember("save", []() -> Value {
    return Save::saveData ? qy::json::ToValue(*Save::saveData) : Value(nullptr);
  });
  qy::Automation::SetStateMember("coins", []() -> Value {
    return Save::saveData ? Value(Save::saveData->Coins()) : Value(nullptr);
  });
  qy::Automation::SetStateMember("energy", []() -> Value {
    if (!Save::saveData) return nullptr;
    Value e;
    e["count"] = Save::EnergyCount();
    // Without a renewal timer the interval is null, while isRunning below becomes false.
    e["interval"] = Save::EnergyRenewal ? Value(Save::EnergyRenewal->Interval()) : Value(nullptr);
    e["isRunning"] = Save::EnergyRenewal && Save::EnergyRenewal->IsRunning();
    return e;
  });
}

}  // namespace game
