/*
 * Keeps the registries behind the automation protocol: commands by name, and state members as
 * functions called each time their value is asked for. Snapshot order comes from the installed
 * list of names, followed by unlisted members in the order they were first set. The run-state
 * entry clears commands, members and hooks, while the installed list stays.
 */
#include "platform/automation.hpp"

#include <algorithm>

#include "platform/run_state.hpp"

namespace qy {
namespace {

std::vector<std::string>& Listed() {
  static std::vector<std::string> l;
  return l;
}

std::map<std::string, Automation::Command>& Commands() {
  static std::map<std::string, Automation::Command> c;
  return c;
}
std::vector<std::pair<std::string, std::function<json::Value()>>>& Members() {
  static std::vector<std::pair<std::string, std::function<json::Value()>>> m;
  return m;
}

}  // namespace

std::function<json::Value()> Automation::uiState;
std::function<std::optional<Vec2>(const std::string&)> Automation::controlCenter;
std::function<ScreenshotResult(const std::string&)> Automation::screenshot;

void Automation::AddCommand(const std::string& name, Command c) { Commands()[name] = std::move(c); }

// The pointer stays good while other commands are added, since map entries don't move;
// ResetForTests ends it.
const Automation::Command* Automation::FindCommand(const std::string& name) {
  auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second;
}

void Automation::SetStateMember(const std::string& name, std::function<json::Value()> fn) {
  // Setting a known name swaps its function in place and so keeps its position in the order.
  for (auto& [n, f] : Members())
    if (n == name) { f = std::move(fn); return; }
  Members().emplace_back(name, std::move(fn));
}

json::Value Automation::StateMember(const std::string& name) {
  // A member whose function is empty falls through to null, like an unknown name.
  for (auto& [n, f] : Members())
    if (n == name && f) return f();
  return nullptr;
}

void Automation::ListStateMembers(std::vector<std::string> names) { Listed() = std::move(names); }

std::vector<std::string> Automation::StateMemberNames() {
  std::vector<std::string> out = Listed();
  for (auto& n : ExtraStateMembers()) out.push_back(n);
  return out;
}

std::vector<std::string> Automation::ExtraStateMembers() {
  std::vector<std::string> out;
  const auto& listed = Listed();
  for (auto& [n, f] : Members())
    if (std::find(listed.begin(), listed.end(), n) == listed.end()) out.push_back(n);
  return out;
}

namespace {
const RunState::Entry kRunState{"Automation", [] { Automation::ResetForTests(); }};
}  // namespace

void Automation::ResetForTests() {
  Commands().clear();
  Members().clear();
  uiState = nullptr;
  controlCenter = nullptr;
  screenshot = nullptr;
}

}  // namespace qy
