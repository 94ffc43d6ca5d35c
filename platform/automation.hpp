// What the game and the backends plug into the automation protocol: extra commands, members of
// the `state` snapshot, and the renderer's and UI's answers (screenshots, controls).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/math.hpp"

namespace qy {

class Runner;

// Thrown by a command to answer ok:false with this reason; the game goes on.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScreenshotResult {
  bool ok = false;
  int width = 0, height = 0;
  std::string error;
};

class Automation {
 public:
  // A command answers with the members it adds besides "ok" (an object, or null for none).
  using Command = std::function<json::Value(Runner&, const std::vector<std::string>& args)>;
  static void AddCommand(const std::string& name, Command c);
  static const Command* FindCommand(const std::string& name);

  // A member of `state`; names the protocol lists keep their place, others follow.
  static void SetStateMember(const std::string& name, std::function<json::Value()> fn);
  static json::Value StateMember(const std::string& name);
  static std::vector<std::string> ExtraStateMembers();

  // Filled by the UI canvas: every active control and label in drawing order.
  static std::function<json::Value()> uiState;
  // Filled by the UI canvas: the centre (window pixels) of a visible, clickable control.
  static std::function<std::optional<Vec2>(const std::string& name)> controlCenter;
  // Filled by the renderer: draws the current frame into a PNG file.
  static std::function<ScreenshotResult(const std::string& path)> screenshot;

  static void ResetForTests();
};

}  // namespace qy
