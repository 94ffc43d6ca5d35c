#include "data/timer.hpp"

#include "data/coroutine_manager.hpp"

namespace game {

void Timer::StartTimer(int time) {
  if (routine_.running()) routine_.Stop();
  isRunning_ = true;
  interval_ = time;
  routine_ = CoroutineManager::CoroutineStart(Loop(), "Timer.Loop");
}

qy::Routine Timer::Loop() { return Countdown(shared_from_this()); }

qy::Routine Timer::Countdown(std::shared_ptr<Timer> self) {
  self->Tick.Raise(self->interval_);
  while (true) {
    co_await qy::Wait::Seconds(1);
    --self->interval_;
    if (self->interval_ < 0) break;
    self->Tick.Raise(self->interval_);
  }
  self->isRunning_ = false;
  // Let go of this routine first: a TimerEnd handler may start the next countdown at once.
  self->routine_ = {};
  self->TimerEnd.Raise();
}

void Timer::BreakTimer() {
  if (routine_.running()) CoroutineManager::CoroutineStop(routine_);
  isRunning_ = false;
}

}  // namespace game
