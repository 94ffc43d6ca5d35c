// A countdown in whole seconds of frame-loop time, run on the routine host so that it goes on
// across scene loads.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/event.hpp"
#include "platform/routine.hpp"

namespace game {

// Make it with std::make_shared: the countdown routine holds its timer alive.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  // Seconds left on the countdown.
  int32_t Interval() const { return interval_; }
  void SetInterval(int32_t seconds) { interval_ = seconds; }
  bool IsRunning() const { return isRunning_; }
  void SetIsRunning(bool on) { isRunning_ = on; }

  // Raised once a second with the seconds left: N, N - 1, ..., 0.
  qy::Event<int32_t> Tick;
  // Raised one second after the Tick with 0.
  qy::Event<> TimerEnd;

  // IsRunning, Interval = time, and the countdown routine on the routine host. A countdown
  // already running is stopped first, so two never tick at once.
  void StartTimer(int time);
  // The countdown routine: Tick(N) at once, then one Tick a second down to 0, then TimerEnd.
  qy::Routine Loop();
  // Stops the countdown without TimerEnd.
  void BreakTimer();

 private:
  static qy::Routine Countdown(std::shared_ptr<Timer> self);
  int32_t interval_ = 0;
  bool isRunning_ = false;
  qy::RoutineHandle routine_;
};

}  // namespace game
