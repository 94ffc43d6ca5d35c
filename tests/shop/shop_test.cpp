// The shop's part in the menu scene's life: the progress stamped on pause and quit, so the
// energy countdown carries on over the time the game spends closed.
#include <gtest/gtest.h>

#include "../menu/menu_fixture.hpp"
#include "platform/datetime.hpp"
#include "shop/shop.hpp"

namespace menu_test {
namespace {

class ShopLife : public MenuTest {
 protected:
  void SetUp() override {
    offset_ = qy::Clock::offset();
    MenuTest::SetUp();
  }
  void TearDown() override {
    qy::Clock::SetOffset(offset_);
    MenuTest::TearDown();
  }
  std::shared_ptr<Save::GameSave> Written() { return Save::ReadSaveText(SaveText()); }
  // The map up with 2 energy and a countdown that has run for five seconds.
  void MapWithCountdown() {
    WriteSave({{1, Status::enabled}}, 2);
    Open();
    ShowMap();
    Step(60 * 5);
    ASSERT_TRUE(Save::EnergyRenewal && Save::EnergyRenewal->IsRunning());
  }

 private:
  double offset_ = 0;
};

TEST_F(ShopLife, QuittingFromTheMapStampsTheCountdownAndTheNextStartCatchesUp) {
  MapWithCountdown();
  ASSERT_TRUE(game::Shop::Instance);
  const int32_t left = Save::RenewalSecondsLeft();
  engine->NotifyQuit();
  auto saved = Written();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->timeToRenewEnergy, left);
  EXPECT_EQ(saved->energy, 2);
  EXPECT_LT(std::abs(qy::DateTime::SecondsBetween(saved->closeTime, qy::DateTime::Now())), 2.0);

  // Started again 1000 s later: the stamped countdown ran out, then 1000 - left more seconds of
  // the next one.
  Fresh();
  qy::Clock::MoveBy(1000);
  Open();
  EXPECT_EQ(Save::EnergyCount(), 3);
  ASSERT_TRUE(Save::EnergyRenewal && Save::EnergyRenewal->IsRunning());
  EXPECT_NEAR(Save::RenewalSecondsLeft(), 900 - (1000 - left), 2);
}

TEST_F(ShopLife, PausingStampsOnTheWayInAndResumingLeavesTheStamp) {
  MapWithCountdown();
  engine->NotifyPause(true);
  auto paused = Written();
  ASSERT_TRUE(paused);
  EXPECT_GE(paused->timeToRenewEnergy, 0);
  Step(60 * 3);
  engine->NotifyPause(false);
  auto resumed = Written();
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->timeToRenewEnergy, paused->timeToRenewEnergy);
  EXPECT_EQ(resumed->closeTime, paused->closeTime);
}

}  // namespace
}  // namespace menu_test
