/*
 * Checks where Assets takes its sprites and clips from: a file of that name in the assets folder,
 * or else the installed maker, with a magenta picture or silent clip standing in for unknown
 * names. Results are cached by name for the whole process, so a test that changes the folder or
 * the makers clears the cache before and after. LogCapture counts the messages an unknown name
 * gives.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "assets/sound/sound.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "render_fixture.hpp"
#include "scenes/engine_content.hpp"

using namespace qy;

namespace {
// Points the assets folder somewhere else for one test, and back.
struct AssetsDir {
  // Members are initialised before the constructor body runs, so these hold the folders as they
  // were before Configure changes them.
  std::string user = Folders::persistentData(), assets = Folders::assets(), data = Folders::dataFileOverride();
  std::string dir = (std::filesystem::temp_directory_path() / ("qy-assets-" + std::to_string(::getpid()))).string();
  AssetsDir() {
    std::filesystem::create_directories(dir);
    Folders::Configure(user, dir, data);
    // Without this a sprite cached earlier would be returned and the new folder never looked at.
    Assets::ClearCache();
  }
  ~AssetsDir() {
    Folders::Configure(user, assets, data);
    Assets::ClearCache();
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

TEST(Assets, GeneratedSpritesAreCachedAtOneHundredPixelsPerUnit) {
  Assets::ClearCache();
  SpriteRef a = Assets::Sprite("candy_red");
  ASSERT_TRUE(a);
  EXPECT_GT(a->width, 0);
  EXPECT_FLOAT_EQ(a->pixelsPerUnit, 100);
  EXPECT_EQ(a->pixels()->size(), static_cast<size_t>(a->width * a->height));
  // The same pointer, not just an equal picture.
  EXPECT_EQ(Assets::Sprite("candy_red"), a);
}

TEST(Assets, UnknownSpriteIsAMagentaPlaceholderReportedOnce) {
  Assets::ClearCache();
  LogCapture log;
  SpriteRef a = Assets::Sprite("no_such_sprite");
  SpriteRef b = Assets::Sprite("no_such_sprite");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ((*a->rgba)[32], 0xFF00FFFFu);  // off the dark cross
  // The placeholder is cached like a real sprite, so the second request finds it and logs nothing
  // more.
  EXPECT_EQ(log.Count("no_such_sprite"), 1u);
}

TEST(Assets, APngInTheAssetsFolderReplacesTheGeneratedSprite) {
  sdl::Init(false);
  AssetsDir dir;
  DrawList l;
  l.background = Color::FromBytes(0, 0, 255);
  // A screenshot of a list with no commands is just the blue background, which makes a 3 by 2 PNG
  // without needing a file in the repository.
  ASSERT_TRUE(sdl::SaveScreenshot(l, 3, 2, Files::Join(dir.dir, "candy_red.png")).ok);
  SpriteRef s = Assets::Sprite("candy_red");
  EXPECT_EQ(s->width, 3);
  EXPECT_EQ(s->height, 2);
  // Index 4 is the middle pixel of the second row, 1 * 3 + 1, and reads as opaque blue.
  EXPECT_EQ((*s->rgba)[4], 0x0000FFFFu);
}

TEST(Assets, ClipsHaveTheirLengthAndUnknownOnesAreSilent) {
  Assets::ClearCache();
  LogCapture log;
  // Never null: callers get a clip of length 0 they can use like any other.
  auto c = Assets::Clip("no_such_clip");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->length, 0);
  EXPECT_TRUE(log.Contains("no_such_clip", LogLevel::error));
  if (sound::ClipNames().empty()) GTEST_SKIP();
  auto k = Assets::Clip(sound::ClipNames().front());
  EXPECT_GT(k->length, 0);
  EXPECT_EQ(Assets::Clip(sound::ClipNames().front()), k);
}

TEST(Assets, AWavInTheAssetsFolderReplacesTheGeneratedClip) {
  if (sound::ClipNames().empty()) GTEST_SKIP();
  AssetsDir dir;
  sound::Pcm pcm;
  pcm.sampleRate = 8000;
  pcm.channels = 1;
  // 4000 samples at 8000 a second, one channel.
  pcm.samples.assign(4000, 0);  // half a second
  auto wav = sound::EncodeWav(pcm);
  std::string name = sound::ClipNames().front();
  ASSERT_TRUE(Files::WriteAllText(Files::Join(dir.dir, name + ".wav"), std::string(wav.begin(), wav.end())));
  auto c = Assets::Clip(name);
  EXPECT_NEAR(c->length, 0.5, 1e-6);
  // SourceOf tells where a clip came from; the path is filled in when that was a file.
  EXPECT_FALSE(Assets::SourceOf(name)->wavPath.empty());
}

TEST(Assets, SpritesAndClipsComeFromWhatTheGameInstalled) {
  // Another painter and synthesiser for one test; the game's come back afterwards.
  struct Swap {
    Swap() {
      Assets::SetSpriteMaker({{"dot"},
                              [](const std::string& n) {
                                // Throwing is how a maker says it doesn't know a name. Assets
                                // turns that into the placeholder and one log line.
                                if (n != "dot") throw std::invalid_argument("not painted here");
                                return Picture{2, 1, {0xFF0000FFu, 0x00FF00FFu}};
                              },
                              50});
      Assets::SetClipMaker({{"beep"}, [](const std::string& n) {
                              if (n != "beep") throw std::invalid_argument("not made here");
                              // 500 samples at 1000 a second, again half a second.
                              return Pcm{1000, 1, std::vector<int16_t>(500, 0)};
                            }});
      Assets::ClearCache();
    }
    // A destructor puts the game's makers back even if an assertion ends the test early. The cache
    // has to go too, or "candy_red" would stay magenta for later tests.
    ~Swap() {
      game::InstallEngineContent();
      Assets::ClearCache();
    }
  } swap;
  SpriteRef dot = Assets::Sprite("dot");
  EXPECT_EQ(dot->width, 2);
  EXPECT_EQ((*dot->rgba)[1], 0x00FF00FFu);
  EXPECT_FLOAT_EQ(dot->pixelsPerUnit, 50);
  EXPECT_NEAR(Assets::Clip("beep")->length, 0.5, 1e-9);
  LogCapture log;
  SpriteRef other = Assets::Sprite("candy_red");  // the game's painter is not installed now
  EXPECT_EQ((*other->rgba)[32], 0xFF00FFFFu);
  // The installed maker's 50 pixels per unit applies to the placeholder as well.
  EXPECT_FLOAT_EQ(other->pixelsPerUnit, 50);
  EXPECT_EQ(Assets::Clip("swipe")->length, 0);
  EXPECT_EQ(log.Count("candy_red"), 1u);
}
