/*
 * Runs coroutines from the frame loop. StartRoutine wraps a coroutine in a shared state and
 * resumes it up to its first wait; the await_suspend methods write into that state what it waits
 * for, and RunRoutines reads it back to decide whom to resume. ResumeRoutine and StopRoutine
 * destroy an ended coroutine's frame and mark its state done, but the state stays in routines_
 * until the sweep that closes the end-of-frame pass, so raw pointers to it hold during a pass.
 */
#include "platform/routine.hpp"

#include <algorithm>
#include <limits>

#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace qy {

namespace {
RoutineState* StateOf(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) throw std::logic_error("A routine awaited before it was started. Start it with StartRoutine().");
  return s;
}
}  // namespace

void Wait::Simple::await_suspend(Routine::Handle h) {
  RoutineState* s = StateOf(h);
  Engine& e = Engine::Current();
  s->wait = kind;
  // Keeps a wait from ending too early: a NextFrame begun on frame 7 is ready from frame 8, while
  // an EndOfFrame begun on frame 7 can still end on frame 7.
  s->waitFrame = e.frame();
  s->deadline = e.time() + seconds;
  s->condition = std::move(condition);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
  RoutineState* s = StateOf(h);
  s->wait = WaitKind::routine;
  s->child = target;
  // Weak, because the waiter already holds the target through child; a strong link back would make
  // a cycle that could keep both alive.
  target->waiters.push_back(s->weak_from_this());
}

bool Routine::Awaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = StateOf(h);
  Engine& e = Engine::Current();
  Component* host = s->host;
  RoutineHandle started = e.StartRoutine(host, std::move(child), s->name + "/child");
  if (started.done()) return false;  // ended at once: carry on without suspending
  RoutineHandle::Awaiter{started.state()}.await_suspend(h);
  return true;
}

void RoutineHandle::Stop() {
  if (s_ && !s_->done && Engine::HasCurrent()) Engine::Current().StopRoutine(s_);
}

// [SECTION] Scheduling

RoutineHandle Engine::StartRoutine(Component* host, Routine r, std::string name) {
  if (!r.valid()) throw std::logic_error("StartRoutine: the routine is empty (already started or moved from)");
  auto s = std::make_shared<RoutineState>();
  s->handle = r.Release();
  s->handle.promise().state = s.get();
  s->host = host;
  s->hostLife = host ? host->life() : nullptr;
  s->name = name.empty() ? "routine" : std::move(name);
  routines_.push_back(s);
  // With a dead host the body never runs: the frame is destroyed and the returned handle already
  // reports done.
  if (host && !host->alive()) {
    StopRoutine(s);
    return RoutineHandle(s);
  }
  ResumeRoutine(s.get());
  return RoutineHandle(s);
}

void Engine::ResumeRoutine(RoutineState* s) {
  if (s->done || s->running) return;
  if (s->hostLife && !s->hostLife->alive) {
    StopRoutine(s->shared_from_this());
    return;
  }
  s->wait = WaitKind::none;
  s->condition = nullptr;
  s->child.reset();
  s->running = true;
  s->handle.resume();
  s->running = false;
  auto& err = s->handle.promise().error;
  bool finished = s->handle.done() || err || s->stopped;
  if (err) {
    std::string what = "unknown failure";
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::string host = s->hostLife ? s->hostLife->Describe() : std::string("no host");
    Log::Error("Routine " + s->name + " of " + host + " failed: " + what);
  }
  if (!finished) return;
  s->done = true;
  s->handle.destroy();
  s->handle = {};
  routineFinished_ = true;
  auto waiters = std::move(s->waiters);
  // A waiter may have been stopped or resumed since it signed up, so it is resumed only if it
  // still waits on this very routine.
  for (auto& w : waiters)
    if (auto ws = w.lock())
      if (!ws->done && ws->wait == WaitKind::routine && ws->child.get() == s) ResumeRoutine(ws.get());
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->done) return;
  s->stopped = true;
  routineFinished_ = true;
  if (s->running) return;  // ends when it next suspends
  // Set before destroy(), which runs the destructors of the coroutine's locals: if one of them
  // stops this routine again, that call returns at the top.
  s->done = true;
  if (s->handle) s->handle.destroy();
  s->handle = {};
  s->waiters.clear();
}

void Engine::StopRoutinesOf(const Component* host) {
  for (auto& r : routines_)
    if (r->host == host && !r->done) StopRoutine(r);
}

double Engine::SecondsUntilDue() const {
  if (!inputQueue_.empty() || !pendingScene_.empty()) return 0;
  for (const Component* c : beginQueue_)
    if (c->alive() && Stepable(c)) return 0;
  double due = std::numeric_limits<double>::infinity();
  for (auto& r : routines_) {
    if (r->done) continue;
    switch (r->wait) {
      case WaitKind::seconds: due = std::min(due, std::max(0.0, r->deadline - time_)); break;
      case WaitKind::routine:  // its child is in the list too
      case WaitKind::none: break;
      default: return 0;
    }
  }
  return due;
}

void Engine::RunRoutines(bool endOfFrame) {
  if (routines_.empty()) return;
  routineSnapshot_.clear();
  for (auto& r : routines_) routineSnapshot_.push_back(r.get());
  // Resuming may start routines (appended to routines_, not to the snapshot) but never frees one.
  auto snapshot = std::move(routineSnapshot_);
  for (RoutineState* s : snapshot) {
    if (s->done || s->running) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::endOfFrame:
        ready = endOfFrame && s->waitFrame <= frame_;
        break;
      case WaitKind::nextFrame:
        ready = !endOfFrame && s->waitFrame < frame_;
        break;
      case WaitKind::seconds:
        // The tolerance absorbs rounding in summed times; the frame test makes even Seconds(0)
        // wait for a later frame.
        ready = !endOfFrame && s->waitFrame < frame_ && time_ >= s->deadline - 1e-9;
        break;
      case WaitKind::until:
      case WaitKind::whileTrue:
        if (!endOfFrame && s->waitFrame < frame_) {
          bool holds = false;
          try {
            // An empty condition reads as false: While resumes at its first check, Until keeps
            // waiting.
            holds = s->condition && s->condition();
          } catch (const std::exception& e) {
            Log::Error("Routine " + s->name + " condition failed: " + e.what());
            StopRoutine(s->shared_from_this());
            continue;
          }
          ready = s->wait == WaitKind::until ? holds : !holds;
        }
        break;
      case WaitKind::routine:
      case WaitKind::none:
        break;
    }
    if (ready) ResumeRoutine(s);
  }
  routineSnapshot_ = std::move(snapshot);
  if (endOfFrame && routineFinished_) {
    routineFinished_ = false;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done && !r->running; });
  }
}

}  // namespace qy
