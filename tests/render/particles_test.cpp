/*
 * Plays bursts in an Engine stepped by hand at 60 steps a second and checks how particles start,
 * move, fade and end. Fx seeds the random numbers before it adds the system, so a burst comes out
 * the same on each run. A test adds sprites and sets burstCount before Play, which makes the
 * particles at once; Step then ages and moves them. The last test passes one burst to both
 * draw-list builders to see which of them takes it.
 */
#include <gtest/gtest.h>

#include "platform/random.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_system.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {
constexpr double kDt = 1.0 / 60.0;
struct Fx {
  Engine e;
  Ref<ParticleSystem> ps;
  SpriteRef a = Assets::FromPixels("a", 4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
  SpriteRef b = Assets::FromPixels("b", 4, 4, std::vector<uint32_t>(16, 0x00FF00FF));
  Fx() {
    Random::Seed(7);
    auto o = e.CreateObject("fx");
    o->SetPosition({1, 2, -12});
    ps = o->AddComponent<ParticleSystem>();
  }
};
}  // namespace

TEST(ParticleSystem, PlayBurstsFromTheObjectAndFadesOut) {
  Fx f;
  f.ps->AddSprite(f.a);
  f.ps->burstCount = 8;
  f.ps->Play();
  ASSERT_TRUE(f.ps->isPlaying());
  ASSERT_EQ(f.ps->particles().size(), 8u);
  for (auto& p : f.ps->particles()) EXPECT_EQ(p.position, Vec3(1, 2, -12));
  f.e.Step(kDt);
  float before = f.ps->AlphaOf(f.ps->particles()[0]);
  for (auto& p : f.ps->particles()) EXPECT_NE(p.position, Vec3(1, 2, -12));
  for (int k = 0; k < 10; ++k) f.e.Step(kDt);
  EXPECT_LT(f.ps->AlphaOf(f.ps->particles()[0]), before);
  // The bound of 120 steps, two seconds, makes a burst that never ends fail the test instead of
  // hanging it.
  for (int k = 0; k < 120 && f.ps->isPlaying(); ++k) f.e.Step(kDt);
  EXPECT_FALSE(f.ps->isPlaying());
}

TEST(ParticleSystem, PlayRestartsAndStopEnds) {
  Fx f;
  f.ps->AddSprite(f.a);
  f.ps->Play();
  for (int k = 0; k < 20; ++k) f.e.Step(kDt);
  f.ps->Play();
  for (auto& p : f.ps->particles()) EXPECT_FLOAT_EQ(p.age, 0);
  // Playing again in the middle of a burst replaces its particles and does not add to them.
  EXPECT_EQ(static_cast<int>(f.ps->particles().size()), f.ps->burstCount);
  f.ps->Stop();
  EXPECT_FALSE(f.ps->isPlaying());
}

TEST(ParticleSystem, SpriteListEditsDecideWhatABurstShows) {
  Fx f;
  f.ps->Play();
  EXPECT_FALSE(f.ps->isPlaying()) << "no sprites, nothing to show";
  f.ps->AddSprite(f.a);
  f.ps->AddSprite(f.b);
  // Index 0 takes out the first sprite and leaves the second; 5 and -1 are outside the list and
  // must change nothing.
  f.ps->RemoveSprite(0);
  f.ps->RemoveSprite(5);
  f.ps->RemoveSprite(-1);
  ASSERT_EQ(f.ps->spriteCount(), 1);
  f.ps->burstCount = 20;
  f.ps->Play();
  for (auto& p : f.ps->particles()) EXPECT_EQ(p.sprite, f.b);
}

TEST(ParticleSystem, SameSeedSameBurst) {
  auto burst = [] {
    Fx f;
    f.ps->AddSprite(f.a);
    f.ps->AddSprite(f.b);
    f.ps->Play();
    f.e.Step(kDt);
    std::vector<float> xs;
    // Adding 100 for one of the sprites folds the choice of sprite and the position into one
    // number, so equal lists mean that both agree.
    for (auto& p : f.ps->particles()) xs.push_back(p.position.x + (p.sprite == f.a ? 100.0f : 0.0f));
    return xs;
  };
  EXPECT_EQ(burst(), burst());
}

// A burst over a pop-up: drawn above the interface, and only there.
TEST(ParticleSystem, OverInterfaceDrawsAboveTheUiLayerInsteadOfTheWorld) {
  Fx f;
  test::MakeCamera(f.e);
  f.ps->AddSprite(f.a);
  f.ps->burstCount = 5;
  f.ps->overInterface = true;
  f.ps->Play();
  DrawList world, over;
  BuildWorldLayer(f.e, world);
  BuildOverlayParticles(f.e, over);
  EXPECT_EQ(world.size(), 0u);
  EXPECT_EQ(over.size(), 5u);
  // No new Play is needed: the flag is read when the layers are built, so the same five particles
  // move to the world layer.
  f.ps->overInterface = false;
  DrawList world2, over2;
  BuildWorldLayer(f.e, world2);
  BuildOverlayParticles(f.e, over2);
  EXPECT_EQ(world2.size(), 5u);
  EXPECT_EQ(over2.size(), 0u);
}
