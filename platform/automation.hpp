// What the game and the backends plug into the automation protocol: extra commands, members of
// the `state` snapshot, and the renderer's and UI's answers (screenshots, controls). A game module
// registers here and drives frames through `Automation::Context`; it never sees the runner.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/json.hpp"
#include "platform/math.hpp"

namespace qy {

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
  // What a command may do to the running game besides reading it: step frames and feed input.
  class Context {
   public:
    // Advance frames, delivering queued input one frame at a time.
    virtual void StepFrames(int n) = 0;
    // The most frames one command may step: hours of game time, so a typo can't hang a script.
    static constexpr int kMaxFrames = 1'000'000;
    // Queues a pointer event; a press and a release never share a frame.
    virtual void QueuePointer(InputEvent::Type type, Vec2 position) = 0;
    // Press now, release on the next frame, and step both frames.
    virtual void PressAndRelease(Vec2 position) = 0;
    virtual double frameTime() const = 0;

   protected:
    ~Context() = default;
  };

  // A command answers with the members it adds besides "ok" (an object, or null for none).
  using Command = std::function<json::Value(Context&, const std::vector<std::string>& args)>;
  static void AddCommand(const std::string& name, Command c);
  static const Command* FindCommand(const std::string& name);

  // A member of `state`. Unset members read as null.
  static void SetStateMember(const std::string& name, std::function<json::Value()> fn);
  static json::Value StateMember(const std::string& name);
  // The members the protocol lists, in its order: always in the snapshot, null until set.
  // Installed by the game at start-up; kept by ResetForTests.
  static void ListStateMembers(std::vector<std::string> names);
  // The game's members of `state` in snapshot order: the listed ones, then the others in the
  // order they were first set.
  static std::vector<std::string> StateMemberNames();
  // The members set that the protocol does not list, in the order they were first set.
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
