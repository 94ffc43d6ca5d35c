#include "platform/render/assets.hpp"
#include "platform/ui/image.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

class Media : public BoardFixture {
 protected:
  qy::Ref<qy::AudioSource> Music() { return engine->Find("Background Music")->GetComponent<qy::AudioSource>(); }
  qy::SpriteRef Back() { return engine->Find("back")->GetComponent<qy::SpriteRenderer>()->sprite; }
  void LoadLevel(int num) {
    Save::Level l = MakeLevel({"R G B", "G B R", "B R G"});
    l.levelNum = num;
    Load(l, {"R G B", "G B R", "B R G"});
  }
};

TEST_F(Media, TheLevelsRangePicksMusicAndPicture) {
  LoadLevel(20);  // the scene's worlds: 1-15, 16-30, 31-45, 46+
  EXPECT_EQ(Music()->clip, gc().worldMedias[1].BackgroundMusic);
  EXPECT_EQ(Back(), gc().worldMedias[1].BackgroundImage);
  EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(Media, EachWorldOfFifteenLevelsHasItsOwnPictureAndMusic) {
  // The first and last level of every world, and one past the packaged sixty.
  const std::pair<int, int> cases[] = {{1, 1}, {15, 1}, {16, 2}, {30, 2}, {31, 3}, {45, 3}, {46, 4}, {60, 4}, {61, 4}};
  for (auto [level, world] : cases) {
    SCOPED_TRACE("level " + std::to_string(level));
    LoadLevel(level);
    const std::string n = std::to_string(world);
    ASSERT_TRUE(Music()->clip);
    EXPECT_EQ(Music()->clip->name, "music_" + n);
    ASSERT_TRUE(Back());
    EXPECT_EQ(Back()->name, "background_" + n);
    EXPECT_TRUE(Music()->isPlaying());
  }
}

TEST_F(Media, RulesOfTheRangeWalk) {
  LoadLevel(2);
  auto clipA = std::make_shared<qy::AudioClip>(), clipB = std::make_shared<qy::AudioClip>();
  clipA->name = "a";
  clipB->name = "b";
  auto pic = qy::Assets::Sprite("background_3");
  auto before = Back();
  // Outside every range: nothing changes.
  gc().worldMedias = {{10, 20, clipA, pic}};
  auto clip = Music()->clip;
  gc().changeMedia();
  EXPECT_EQ(Music()->clip, clip);
  EXPECT_EQ(Back(), before);
  // Overlapping ranges: the first in order decides; a range without a picture changes the music only.
  gc().worldMedias = {{1, 5, clipA, nullptr}, {1, 5, clipB, pic}};
  gc().changeMedia();
  EXPECT_EQ(Music()->clip, clipA);
  EXPECT_EQ(Back(), before);
  // The music already playing is the range's: the picture is not set either.
  gc().worldMedias = {{1, 5, clipA, pic}};
  gc().changeMedia();
  EXPECT_EQ(Back(), before);
}

TEST_F(Media, MusicSwitchedOffStaysOff) {
  // The player turned music off earlier; a level start never plays it.
  qy::Settings::SetString("music", "dis");
  LoadLevel(20);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_EQ(Music()->clip, gc().worldMedias[1].BackgroundMusic);
}

TEST_F(Media, PartialFadeDarkensToItsValueAndStays) {
  LoadLevel(1);
  Step(20);  // the fade-in has ended and the greeting has started its darkening
  gc().faderValue = 0;
  gc().InitializeVariables();  // faderValue_ becomes 0.2
  auto overlay = GC::fader_;
  gc().StartRoutine(GC::GameSceneFader(nullptr, GC::FaderFunctions::imperfectBlack));
  Step(30);
  auto alpha = overlay->GetComponent<qy::Image>()->color.a;
  EXPECT_GE(alpha, 0.2f);
  EXPECT_LT(alpha, 0.3f);
  EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(Media, ToBlackUsesTheSecondOverlayAndCallsBack) {
  LoadLevel(1);
  Step(20);  // after the greeting has taken the overlay for its darkening
  bool called = false;
  gc().StartRoutine(GC::GameSceneFader([&] { called = true; }, GC::FaderFunctions::toBlack));
  EXPECT_EQ(GC::fader, GC::faderGlobal_);
  Step(15);
  EXPECT_TRUE(called);
  EXPECT_EQ(GC::fader, GC::fader_);
  EXPECT_TRUE(GC::faderGlobal_->activeSelf());  // stays black until the scene is left
}

}  // namespace
}  // namespace game::test
