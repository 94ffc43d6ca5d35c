// quimbly-levels preview: one picture per level of a small file, each the board as the player
// has it once the level's opening is over, a contact sheet of them all, and clear refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/sdl/backend.hpp"
#include "tests/tools/tool_run.hpp"
#include "tools/levels/contact_sheet.hpp"

namespace fs = std::filesystem;

namespace {

// This run's scratch folder goes when the run ends.
const struct ScratchCleanup {
  ~ScratchCleanup() {
    std::error_code ec;
    // Removal is recursive, because the tests leave whole output folders in here, and errors are
    // swallowed so that nothing is thrown while the program shuts down.
    fs::remove_all(fs::temp_directory_path() / ("qy-preview-" + std::to_string(::getpid())), ec);
  }
} kScratchCleanup;

// The fixture holds levels 1, 2 and 12; the gap in the numbers shows that pictures are named by
// level number and not by position.
const std::string kThree = std::string(QY_TEST_FIXTURES) + "/preview_three.qy";

using tool_test::Shell;
using tool_test::ToolRun;

ToolRun Preview(const std::string& args) { return Shell(std::string(QY_LEVELS_BINARY) + " preview " + args + " 2>&1"); }

std::string Scratch(const std::string& name) {
  auto d = fs::temp_directory_path() / ("qy-preview-" + std::to_string(::getpid())) / name;
  // Anything left under this name is deleted and only the parent is made, so the tool has to
  // create its own output folder. Tests that need the folder beforehand make it themselves, and
  // asking for the same name twice wipes the first result.
  fs::remove_all(d);
  fs::create_directories(d.parent_path());
  return d.string();
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> rgba;
  // Rows lie one after another from the top. Nothing checks the range, so x must stay below w and
  // y below h.
  uint32_t At(int x, int y) const { return rgba[size_t(y) * size_t(w) + size_t(x)]; }
};

Picture Decode(const std::string& path) {
  Picture p;
  std::string error;
  // A function that returns a value can't use ASSERT, so a failed decode is recorded and the
  // caller still carries on with the picture.
  EXPECT_TRUE(qy::sdl::DecodePng(path, p.w, p.h, p.rgba, error)) << path << ": " << error;
  return p;
}

// How many of the six candy hues show in strong colour over a good patch of the picture.
int CandyHues(const Picture& p) {
  std::vector<int> count(6, 0);
  for (uint32_t px : p.rgba) {
    const int r = int(px >> 24), g = int(px >> 16 & 0xFF), b = int(px >> 8 & 0xFF);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    // Dark and greyish pixels are skipped. The second condition also keeps hi - lo at 110 or more,
    // so the divisions below can't be by zero.
    if (hi < 120 || hi - lo < 110) continue;
    float hue = 0;
    if (hi == r) hue = 60.0f * float(g - b) / float(hi - lo);
    else if (hi == g) hue = 120 + 60.0f * float(b - r) / float(hi - lo);
    else hue = 240 + 60.0f * float(r - g) / float(hi - lo);
    // Reds that lean towards blue come out negative and are turned round to just under 360.
    if (hue < 0) hue += 360;
    // The shift by 30 centres each 60-degree bucket on its hue: 350 becomes 20 and 10 becomes 40,
    // both bucket 0, so red isn't split at the wrap. A hue of 51 becomes 81 and falls into bucket
    // 1.
    ++count[size_t(int(hue + 30) % 360 / 60)];
  }
  return int(std::count_if(count.begin(), count.end(), [](int n) { return n > 300; }));
}

}  // namespace

TEST(LevelsPreview, DrawsOnePictureForEveryLevelAndASheetOfThem) {
  const std::string out = Scratch("three");
  ToolRun r = Preview(kThree + " --out " + out + " --jobs 2");
  ASSERT_EQ(r.status, 0) << r.out;

  std::set<std::string> files;
  for (auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
  // Comparing whole sets also fails on stray files. Numbers are padded to three digits, which
  // keeps the names in level order when sorted.
  EXPECT_EQ(files, (std::set<std::string>{"level-001.png", "level-002.png", "level-012.png", "contact-sheet.png"}));
  for (const char* name : {"level-001.png", "level-002.png", "level-012.png"}) {
    EXPECT_NE(r.out.find(out + "/" + name), std::string::npos) << r.out;
    Picture p = Decode(out + "/" + name);
    EXPECT_EQ(p.w, 540) << name;
    EXPECT_EQ(p.h, 960) << name;
    EXPECT_GE(CandyHues(p), 4) << name << ": the board should show candies of most colours";
  }
  Picture sheet = Decode(out + "/contact-sheet.png");
  // The expected size comes from the sheet's own layout function, given the number of pictures and
  // the size of each one.
  const levels::SheetLayout layout = levels::ContactSheetLayout(3, 540, 960);
  EXPECT_EQ(sheet.w, layout.width);
  EXPECT_EQ(sheet.h, layout.height);
  EXPECT_EQ(layout.columns, 3);
  EXPECT_GE(sheet.w, 3 * 540 / 4) << "three thumbnails side by side";
  EXPECT_GE(CandyHues(sheet), 4);
  // Each level's number is written under its picture: light text on the dark sheet.
  for (int k = 0; k < 3; ++k) {
    // Captions are found through the layout too. Only the top byte, red, is tested against 200,
    // which is enough to tell light text from the dark ground.
    const qy::Rect c = layout.Caption(k);
    int light = 0;
    for (int y = int(c.y); y < int(c.y + c.h); ++y)
      for (int x = int(c.x); x < int(c.x + c.w); ++x) light += (sheet.At(x, y) >> 24) > 200;
    EXPECT_GT(light, 40) << "caption " << k;
  }
}

// The picture is what the player sees at rest, long after the fade and the greeting: the same
// pixels as the game's own screenshot a few seconds in, with the same seed.
TEST(LevelsPreview, ThePictureIsTheBoardOnceTheOpeningIsOver) {
  const std::string out = Scratch("rest");
  ToolRun r = Preview(kThree + " --out " + out + " --seed 5");
  ASSERT_EQ(r.status, 0) << r.out;
  // A new user folder keeps progress saved by other runs from changing what the game shows.
  const std::string user = Scratch("rest-user"), shot = Scratch("rest-shot.png");
  // The commands reach the game through its standard input; the doubled backslashes leave \n for
  // printf to expand. The shell reports the status of the last program in the pipe, so the status
  // checked is the game's.
  ToolRun game = Shell("printf 'step 600\\nscreenshot " + shot + "\\nquit\\n' | " + QY_BINARY +
                     " --headless --level 2 --seed 5 --data " + kThree + " --user-dir " + user + " 2>/dev/null");
  ASSERT_EQ(game.status, 0) << game.out;
  Picture a = Decode(out + "/level-002.png"), b = Decode(shot);
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  // Written as EXPECT_TRUE so that a mismatch doesn't print two full pictures of numbers.
  EXPECT_TRUE(a.rgba == b.rgba);
}

TEST(LevelsPreview, BadFilesAndFoldersAreRefusedWithALine) {
  // Scratch leaves the folder unmade, so it is created here to hold the two bad inputs: a plain
  // file where a folder is wanted, and JSON that breaks off.
  const std::string dir = Scratch("refusals");
  fs::create_directories(dir);
  std::ofstream(dir + "/plain-file") << "x";
  std::ofstream(dir + "/broken.qy") << "{\"levels\": [";
  struct Case {
    std::string args;
    const char* says;
  };
  // Most cases name dir/a as the output folder though each has to be refused, so one look for it
  // at the end covers them all.
  const Case cases[] = {
      {kThree, "needs --out DIR"},
      {kThree + " --out", "--out needs a value"},
      {kThree + " --out " + dir + "/a --jobs 0", "--jobs wants a whole number"},
      {kThree + " --out " + dir + "/a --seed -3", "--seed wants a whole number"},
      {kThree + " --out " + dir + "/a --colour", "unknown option --colour"},
      {kThree + " " + kThree + " --out " + dir + "/a", "one file"},
      {"/nonexistent/data.qy --out " + dir + "/a", "no such file"},
      {dir + "/broken.qy --out " + dir + "/a", "broken.qy"},
      {kThree + " --out " + dir + "/plain-file", "is not a folder"},
      {kThree + " --out " + dir + "/plain-file/sub", "could not make the folder"},
  };
  for (auto& c : cases) {
    ToolRun r = Preview(c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  EXPECT_FALSE(fs::exists(dir + "/a")) << "nothing is written on bad usage or a bad file";
}

// A level whose board can't be built gets a line and no picture; the others are still drawn.
TEST(LevelsPreview, ALevelWithNoBoardIsReportedAndTheRestDrawn) {
  const std::string dir = Scratch("unbuildable");
  fs::create_directories(dir);
  std::ifstream in(kThree);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The text has to match the fixture character for character, spaces included; reformatting
  // preview_three.qy means changing this too.
  const std::string marker = "\"levelNum\": 12, \"fieldWidth\": 7";
  // Without this stop, replace would be handed npos as its position and throw.
  ASSERT_NE(text.find(marker), std::string::npos);
  text.replace(text.find(marker), marker.size(), "\"levelNum\": 12, \"fieldWidth\": 0");
  std::ofstream(dir + "/two-good.qy") << text;
  ToolRun r = Preview(dir + "/two-good.qy --out " + dir + "/out");
  // Status 1 stands for a run that did its work but found a bad level, unlike the 2 given for
  // refusals.
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("level 12: its board can't be built"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir + "/out/level-001.png"));
  EXPECT_TRUE(fs::exists(dir + "/out/level-002.png"));
  EXPECT_FALSE(fs::exists(dir + "/out/level-012.png"));
  Picture sheet = Decode(dir + "/out/contact-sheet.png");
  // The sheet is laid out for the two pictures that were drawn, with no empty place kept for level
  // 12.
  EXPECT_EQ(sheet.w, levels::ContactSheetLayout(2, 540, 960).width);
}
