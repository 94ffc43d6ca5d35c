// Energy: at most five units, one spent per level, one back each renewal period (delayEnergy
// minutes), also for the time the game was closed.
#pragma once
#include <cstdint>
#include <memory>

#include "data/save.hpp"
#include "data/timer.hpp"
#include "platform/event.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace Save {
  // The one renewal countdown, made by InitEnergy; none before.
  inline std::shared_ptr<Timer> EnergyRenewal;
  // InitEnergy runs once per process.
  inline bool isCalled = false;
  // Raised after a unit has arrived at the end of a countdown: the map redraws on it.
  inline qy::Event<> energyRenewed;
  inline const qy::RunState::Entry kEnergyRunState{"Save energy", [] {
    EnergyRenewal.reset();
    isCalled = false;
    energyRenewed.Clear();
  }};

  // saveData->energy.
  int EnergyCount();
  // 4 or less starts a countdown of a whole period when none runs; a negative value is refused
  // (logged) after that; otherwise stores the value clamped to 0..5.
  void SetEnergyCount(int value);

  // The renewal period D in seconds: delayEnergy x 60.
  int32_t RenewalPeriod();
  // Seconds left on the running countdown, for the pause/quit stamp.
  int32_t RenewalSecondsLeft();

  // Makes the timer and catches up on the time since the last stamp; once per process.
  void InitEnergy();
  // A countdown has run out: one unit more, and the next countdown when still below full.
  void TimeIsUp();
}  // namespace Save

}  // namespace game
