// Energy: the count, the renewal step and the catch-up at start.
#include "data/energy.hpp"

#include <algorithm>

#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "platform/datetime.hpp"
#include "platform/log.hpp"

namespace game {

namespace {

constexpr int kFull = Save::GameSave::kMaxEnergy;

// Needs EnergyRenewal to exist: InitEnergy makes it first, and SetEnergyCount checks for it.
void StartCountdown(int seconds) { Save::EnergyRenewal->StartTimer(seconds); }

}  // namespace

int Save::EnergyCount() { return saveData ? saveData->energy : 0; }

void Save::SetEnergyCount(int value) {
  if (value <= kFull - 1) {
    // Going from 5 to 4 starts a countdown; going from 4 to 3 leaves the running one alone, so
    // time already waited is not lost.
    if (EnergyRenewal && !EnergyRenewal->IsRunning()) StartCountdown(RenewalPeriod());
    if (value < 0) {
      qy::Log::Error("[Quimbly Editor] Energy set error");
      return;
    }
  }
  if (saveData) saveData->energy = std::clamp(value, 0, kFull);
}

int32_t Save::RenewalPeriod() {
  auto settings = configuration();
  // Held in 64 bits so that a huge delayEnergy times 60 can't overflow before the clamp. Without
  // settings the period is 15 x 60 = 900 seconds.
  int64_t minutes = settings ? settings->delayEnergy : 15;
  return int32_t(std::clamp<int64_t>(minutes * 60, INT32_MIN, INT32_MAX));
}

int32_t Save::RenewalSecondsLeft() {
  if (EnergyRenewal) return EnergyRenewal->Interval();
  return saveData ? saveData->timeToRenewEnergy : -1;
}

void Save::InitEnergy() {
  if (isCalled) return;
  isCalled = true;
  EnergyRenewal = std::make_shared<Timer>();
  EnergyRenewal->TimerEnd.Add(TimeIsUp);
  // Load saveData before the first call: isCalled is already set here, so a second call would not
  // catch up.
  if (!saveData) return;

  const int64_t T = saveData->timeToRenewEnergy;
  int64_t energy = saveData->energy;
  if (T >= 0 && energy <= kFull - 1) {
    // Instants, not wall-clock readings: a time-zone change between close and start is no time.
    const int64_t ticks = qy::DateTime::Now().utcTicks - saveData->closeTime.utcTicks;
    // A clock set back by less than a second gives 0, not a negative value, and so costs the
    // player nothing.
    const int64_t a = ticks / qy::DateTime::kTicksPerSecond;  // cut towards zero
    if (a < 0) {
      qy::Log::Info("[Quimbly Editor] Time travel incident");
      energy = 0;
      // SetCoins stops at 0, so a balance of 1500 becomes 0 rather than -500.
      saveData->SetCoins(int64_t(saveData->Coins()) - 2000);
      StartCountdown(RenewalPeriod());
    } else if (a == 0) {
      StartCountdown(RenewalPeriod());
    } else if (a < T) {
      StartCountdown(int(T - a));
    } else {
      energy += 1;
      if (a - T > 0) {
        auto settings = configuration();
        // Keeps the division below from dividing by zero. It changes the shared settings, so later
        // periods last a minute too.
        if (settings && settings->delayEnergy == 0) settings->delayEnergy = 1;
        const int64_t D = RenewalPeriod();
        if (D > 0) {
          energy += (a - T) / D;
          // Example: T 300, D 900, a 2500 and energy 1. The pending unit makes 2, the other 2200
          // seconds add 2 more, and 400 are left over, so the countdown gets 500 seconds. Starting
          // it here keeps SetEnergyCount from starting a whole period.
          if (energy <= kFull - 1) StartCountdown(int(D - (a - T) % D));
        }
      }
    }
  }
  SetEnergyCount(int(std::clamp<int64_t>(energy, INT32_MIN, INT32_MAX)));
}

void Save::TimeIsUp() {
  if (EnergyCount() > kFull - 1) return;
  SetEnergyCount(EnergyCount() + 1);
  // Raised after the new count is stored, so a listener that asks EnergyCount sees the added unit.
  energyRenewed.Raise();
}

}  // namespace game
