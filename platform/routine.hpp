// Routines: C++20 coroutines resumed by the frame loop.
//
//   Routine Blink() { while (true) { Toggle(); co_await Wait::Seconds(0.5f); } }
//   StartRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait, so a routine that never waits ends
// inside the call that starts it. Every routine belongs to a host component and ends with it
// (and with its scene). A failure thrown inside a routine is logged and ends that routine only.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qy {

class Component;
struct Life;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // Awaiting a routine from inside another starts it on the same host and waits for its end.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  void Reset() { if (h_) h_.destroy(); h_ = {}; }
  Handle h_;
};

enum class WaitKind { none, nextFrame, endOfFrame, seconds, until, whileTrue, routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle handle;
  Component* host = nullptr;
  std::shared_ptr<Life> hostLife;
  std::string name;
  WaitKind wait = WaitKind::none;
  long long waitFrame = 0;   // the frame on which the wait began
  double deadline = 0;       // for seconds
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> child;  // the routine being waited on
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

// A started routine: ask whether it has ended, stop it, or await it from another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool done() const { return !s_ || s_->done; }
  bool running() const { return !done(); }
  void Stop();
  const std::shared_ptr<RoutineState>& state() const { return s_; }

  struct Awaiter {
    std::shared_ptr<RoutineState> target;
    bool await_ready() const noexcept { return !target || target->done; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{s_}; }

 private:
  std::shared_ptr<RoutineState> s_;
};

struct Routine::Awaiter {
  Routine child;
  std::shared_ptr<RoutineState> started;
  bool await_ready() noexcept { return false; }
  bool await_suspend(Routine::Handle h);  // false when the child ended at once
  void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// The waits a routine can co_await.
namespace Wait {
struct Simple {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
// Resumes in the routine step of the next frame.
inline Simple NextFrame() { return {WaitKind::nextFrame, 0, {}}; }
// Resumes after this frame has been drawn.
inline Simple EndOfFrame() { return {WaitKind::endOfFrame, 0, {}}; }
// Resumes once this many seconds of frame-loop time have passed.
inline Simple Seconds(double s) { return {WaitKind::seconds, s, {}}; }
// Checked once a frame from the next frame on; resumes when it holds.
inline Simple Until(std::function<bool()> c) { return {WaitKind::until, 0, std::move(c)}; }
// Checked once a frame from the next frame on; resumes when it no longer holds.
inline Simple While(std::function<bool()> c) { return {WaitKind::whileTrue, 0, std::move(c)}; }
}  // namespace Wait

}  // namespace qy
