// The art and sound the build exported are read instead of painted and synthesised, and give
// exactly the painter's pixels and the synthesiser's samples; a folder from other sources or a
// damaged file is never trusted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "assets/art/art.hpp"
#include "assets/sound/sound.hpp"
#include "assets/stamp.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/render/assets.hpp"
#include "scenes/engine_content.hpp"

using namespace qy;

namespace {

// Raised by the lambdas in CountingMakers and set back to zero by its constructor, so a count
// covers only what was made since the latest CountingMakers. They are atomic so that a maker
// called off the test's thread still counts correctly.
std::atomic<int> gPainted{0}, gMade{0};

// The game's painter and synthesiser, counting what they make; the game's own come back after.
struct CountingMakers {
  // The order matters. The makers and the folder go in first, then the cache is emptied so that an
  // asset kept from an earlier test cannot hide a read or a paint, and the counters are zeroed
  // last so that nothing made during the set-up is counted.
  explicit CountingMakers(const std::string& folder, const std::string& stamp = assets::SourceStamp()) {
    Assets::SetSpriteMaker({art::SpriteNames(),
                            [](const std::string& n) {
                              ++gPainted;
                              art::Pixmap pm = art::MakeSprite(n);
                              return Picture{pm.width, pm.height, std::move(pm.rgba)};
                            },
                            float(art::PixelsPerUnit()), [](const std::string& n) { return art::SpriteSize(n); }});
    Assets::SetClipMaker({sound::ClipNames(), [](const std::string& n) {
                            ++gMade;
                            sound::Pcm p = sound::MakeClip(n);
                            return Pcm{p.sampleRate, p.channels, std::move(p.samples)};
                          },
                          [](const std::string& n) { return sound::ClipSeconds(n); }});
    Assets::SetExported(stamp, folder);
    Assets::ClearCache();
    gPainted = gMade = 0;
  }
  // The cache is emptied again here, or a later test could be handed a picture or clip that came
  // from this test's folder.
  ~CountingMakers() {
    game::InstallEngineContent();
    Assets::ClearCache();
  }
};

// A folder that lives as long as the object: the destructor removes it with all it holds, so
// nothing written for one test or case is left for the next.
struct TempDir {
  std::string path = (std::filesystem::temp_directory_path() / ("qy-exported-" + std::to_string(::getpid()))).string();
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
  // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed and
  // closed by the end of the statement and can be read straight after.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Files::Join(path, name), std::ios::binary) << bytes;
  }
};

// A well-formed RGBA picture of one colour: the text header, then four bytes a pixel, so 96 x 96
// gives 36864 bytes after ENDHDR.
std::string Pam(int w, int h, uint32_t rgba) {
  std::string s = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                  "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  // Shifting from the top byte down writes red first and alpha last on a machine of either byte
  // order: 0x11223344 becomes the bytes 11 22 33 44.
  for (int i = 0; i < w * h; ++i)
    for (int k = 3; k >= 0; --k) s += static_cast<char>(rgba >> (8 * k));
  return s;
}

const char* const kSprites[] = {"candy_red", "cell_mask", "popup_panel", "background_3", "star_on"};
const char* const kClips[] = {"swipe", "coins", "music_1"};

// The folder's candy is refused: the sprite is painted, once, with the painter's pixels.
void ExpectCandyPainted(const TempDir& dir) {
  // The folder must be complete, stamp included, before this call, since the makers are pointed at
  // it here and the sprite is asked for at once.
  CountingMakers makers(dir.path);
  auto px = Assets::PixelsOf(Assets::Sprite("candy_red"));
  ASSERT_TRUE(px);
  // The expected pixels come straight from art::MakeSprite and not through the counting lambda,
  // which is why the count below is 1 and not 2.
  EXPECT_EQ(*px, art::MakeSprite("candy_red").rgba);
  EXPECT_EQ(gPainted, 1);
}

}  // namespace

TEST(ExportedAssets, TheBuildsFilesGiveThePaintersPixelsAndTheSynthesisersSamples) {
  // Without an export the sprites would be painted and only the counts would fail, so a missing
  // stamp stops the test here with a clearer message.
  ASSERT_TRUE(Files::Exists(Files::Join(QY_EXPORTED_DIR, "stamp"))) << "the build exports into " << QY_EXPORTED_DIR;
  CountingMakers makers(QY_EXPORTED_DIR);
  for (const char* name : kSprites) {
    SCOPED_TRACE(name);
    SpriteRef s = Assets::Sprite(name);
    auto px = Assets::PixelsOf(s);
    ASSERT_TRUE(px);
    EXPECT_EQ(*px, art::MakeSprite(name).rgba);
  }
  EXPECT_EQ(gPainted, 0) << "read, not painted";
  for (const char* name : kClips) {
    SCOPED_TRACE(name);
    sound::Pcm want = sound::MakeClip(name);
    auto clip = Assets::Clip(name);
    // The samples of all channels lie in one vector, so its size is divided by the channels to get
    // frames and by the rate to get seconds.
    EXPECT_DOUBLE_EQ(clip->length, static_cast<double>(want.samples.size()) / want.channels / want.sampleRate);
    auto pcm = Assets::Generate(name);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, want.sampleRate);
    EXPECT_EQ(pcm->channels, want.channels);
    EXPECT_EQ(pcm->samples, want.samples);
  }
  EXPECT_EQ(gMade, 0) << "read, not synthesised";
}

TEST(ExportedAssets, AFolderFromOtherSourcesIsIgnoredAndTheSpriteIsPainted) {
  TempDir dir;
  // The picture itself is well formed and of the right size, so only the stamp can be the reason
  // for refusing it. Its plain green also differs from the painted candy, which makes a wrong read
  // show up.
  dir.Write("candy_red.pam", Pam(96, 96, 0x00FF00FFu));
  dir.Write("stamp", "from-an-older-painter\n");
  // Capturing has to start before the folder is used, or the message would be missed.
  LogCapture log;
  ExpectCandyPainted(dir);
  EXPECT_TRUE(log.Contains("from other sources"));
}

TEST(ExportedAssets, AMatchingFolderIsReadAsItIs) {
  // What the file holds is what is drawn: the stamp is the only check of where it came from.
  TempDir dir;
  dir.Write("candy_red.pam", Pam(96, 96, 0x00FF00FFu));
  // Written with a line end here and without one in the test of damaged files; both must count as
  // a match.
  dir.Write("stamp", std::string(assets::SourceStamp()) + "\n");
  CountingMakers makers(dir.path);
  auto px = Assets::PixelsOf(Assets::Sprite("candy_red"));
  ASSERT_TRUE(px);
  EXPECT_EQ(px->size(), 96u * 96u);
  EXPECT_EQ((*px)[0], 0x00FF00FFu);
  EXPECT_EQ(gPainted, 0);
}

TEST(ExportedAssets, ADamagedOrMisSizedFileIsReportedAndPaintedInstead) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each bad case departs from this picture in one respect. The first loses its last 100 bytes,
  // which is 25 pixels; the second agrees with its own header but is 50 wide where the sprite is
  // 96.
  const std::string good = Pam(96, 96, 0x00FF00FFu);
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() - 100)},
      {"another size", Pam(50, 96, 0x00FF00FFu)},
      {"not a PAM", "P6\n96 96\n255\n" + std::string(96 * 96 * 3, '\0')},
      {"grey, not RGBA", "P7\nWIDTH 96\nHEIGHT 96\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + std::string(96 * 96, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("candy_red.pam", c.bytes);
    // The stamp matches, so the folder is accepted and the refusal has to come from the file.
    dir.Write("stamp", assets::SourceStamp());
    LogCapture log;
    ExpectCandyPainted(dir);
    EXPECT_TRUE(log.Contains("candy_red", LogLevel::error));
  }
}

TEST(ExportedAssets, AReplacementInTheAssetsFolderStillComesFirst) {
  TempDir exported, replaced;
  exported.Write("stamp", assets::SourceStamp());
  exported.Write("swipe.wav", "");  // never opened: the replacement wins
  sound::Pcm pcm;
  pcm.sampleRate = 8000;
  pcm.channels = 1;
  pcm.samples.assign(2000, 0);  // a quarter of a second
  auto wav = sound::EncodeWav(pcm);
  replaced.Write("swipe.wav", std::string(wav.begin(), wav.end()));
  // Copies are taken before Configure changes the folders, so that the assets folder can be put
  // back at the end.
  std::string user = Folders::persistentData(), assetsDir = Folders::assets(), data = Folders::dataFileOverride();
  Folders::Configure(user, replaced.path, data);
  {
    CountingMakers makers(exported.path);
    // The synthesised swipe lasts 0.28 seconds, so a length of 0.25 shows that the replacement was
    // used.
    EXPECT_NEAR(Assets::Clip("swipe")->length, 0.25, 1e-9);
    EXPECT_EQ(Assets::SourceOf("swipe")->wavPath, Files::Join(replaced.path, "swipe.wav"));
  }
  // The makers have already gone with the inner scope. The cache is emptied once the old folder is
  // back, so that later tests do not get the replaced clip.
  Folders::Configure(user, assetsDir, data);
  Assets::ClearCache();
}
