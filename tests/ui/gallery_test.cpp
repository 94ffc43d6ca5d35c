// The gallery scene through the headless runner, a headless screenshot, and the real binary in
// a virtual X display clicked with xdotool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audio.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/headless/runner.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/run_state.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui/ui.hpp"
#include "scenes/gallery.hpp"

using namespace qy;
namespace fs = std::filesystem;

namespace {

// The gallery scene is driven in three ways: by runner commands on an engine in this process, by
// decoding a screenshot and looking at its pixels, and by a script that clicks in the real
// program's window. The fixture builds rendering, UI and scene anew for each of its tests, and
// Status reads back the label that a button press writes. The window test stands outside the
// fixture: it uses an engine just to learn where the button lies, then judges the click by the
// script's exit status and the program's log.
class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // State kept outside the engine is reset before the scene loads, so nothing from an earlier
    // test reaches it. TearDown does the same for the next test.
    RunState::ResetAll();
    InitRendering(engine, false);
    InitUI(engine);
    game::RegisterGallery(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Gallery"));
  }
  void TearDown() override { RunState::ResetAll(); }
  std::string Status() { return engine.Find("#GalleryStatus")->GetComponent<Text>()->text; }
  Engine engine;
};

// The process id separates runs that overlap in time. A directory that already exists is accepted,
// and the caller has to remove it.
fs::path TempDir(const std::string& what) {
  fs::path p = fs::temp_directory_path() / ("qy-" + what + "-" + std::to_string(::getpid()));
  fs::create_directories(p);
  return p;
}

}  // namespace

TEST_F(GalleryTest, SoundButtonPlaysItsClipAndShowsWhatWasPressed) {
  Runner r(engine, 1.0 / 60);
  LogCapture log;
  // Earlier clips are dropped, because the check below compares the whole list with this one
  // press.
  Audio::TakePlayed();
  json::Value a = json::Value::parse(r.Execute("click #Play_swipe"));
  ASSERT_EQ(a["ok"], true) << a.dump();
  EXPECT_EQ(Status(), "Pressed: #Play_swipe");
  EXPECT_TRUE(log.Contains("Gallery: pressed #Play_swipe", LogLevel::info));
  EXPECT_EQ(Audio::TakePlayed(), (std::vector<std::string>{"swipe"}));
  a = json::Value::parse(r.Execute("click #Ok"));
  ASSERT_EQ(a["ok"], true);
  EXPECT_EQ(Status(), "Pressed: #Ok");
  // The previous take emptied the list, so an empty list here means that this button played
  // nothing.
  EXPECT_TRUE(Audio::TakePlayed().empty());
  a = json::Value::parse(r.Execute("click #Disabled"));
  EXPECT_EQ(a["ok"], false);
  // The refused click must not reach the handler, so the label still names the press before it.
  EXPECT_EQ(Status(), "Pressed: #Ok");
}

TEST_F(GalleryTest, ShowsEveryWidgetKindAndAButtonPerClip) {
  Runner r(engine, 1.0 / 60);
  json::Value ui = json::Value::parse(r.Execute("state"))["state"]["ui"];
  std::set<std::string> kinds, names;
  for (auto& e : ui) {
    kinds.insert(e["kind"].get<std::string>());
    names.insert(e["name"].get<std::string>());
  }
  // The whole set is compared, so a new widget kind in the gallery fails this check until it is
  // added here.
  EXPECT_EQ(kinds, (std::set<std::string>{"button", "text", "slider", "image", "scroll"}));
  EXPECT_TRUE(names.count("#GalleryStatus"));
  EXPECT_TRUE(names.count("#Play_music_1"));
  EXPECT_TRUE(names.count("Name_candy_red"));
  EXPECT_EQ(engine.Find("#HalfFill")->GetComponent<Image>()->fillAmount, 0.5f);
}

TEST_F(GalleryTest, ScreenshotShowsSpritesAndText) {
  for (int k = 0; k < 3; ++k) engine.Step(1.0 / 60);
  // The backend installs its hook once per process; an earlier test may have reset it.
  if (!Automation::screenshot)
    Automation::screenshot = [this](const std::string& p) { return sdl::SaveEngineScreenshot(engine, p); };
  fs::path dir = TempDir("gallery-shot");
  std::string path = (dir / "g.png").string();
  ScreenshotResult shot = Automation::screenshot(path);
  ASSERT_TRUE(shot.ok) << shot.error;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string err;
  ASSERT_TRUE(sdl::DecodePng(path, w, h, px, err)) << err;
  fs::remove_all(dir);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  std::set<uint32_t> colours(px.begin(), px.end());
  EXPECT_GT(colours.size(), 200u) << "a blank or flat picture";
  // Pixels lie row by row: at width 540, the point (10, 2) is index 1090.
  auto at = [&](int x, int y) { return px[size_t(y) * w + x]; };
  // Red is the top byte, followed by green and blue, with the lowest byte unused here: 0xFF8040FF
  // gives 255, 128 and 64.
  auto red = [](uint32_t c) { return c >> 24; };
  auto green = [](uint32_t c) { return (c >> 16) & 0xff; };
  auto blue = [](uint32_t c) { return (c >> 8) & 0xff; };
  // The title's letters: white pixels in its band over the dark background.
  int white = 0;
  for (int y = 4; y < 44; ++y)
    for (int x = 0; x < w; ++x)
      if (red(at(x, y)) > 220 && green(at(x, y)) > 220 && blue(at(x, y)) > 220) ++white;
  EXPECT_GT(white, 300) << "the title did not draw";
  // The red candy, first in the sprite sheet.
  Rect cell = engine.Find("Sprite_candy_red")->GetComponent<RectTransform>()->ScreenRect();
  uint32_t c = at(int(cell.center().x), int(cell.center().y));
  EXPECT_GT(red(c), 150u);
  EXPECT_LT(green(c), 110u);
}

namespace {

// The shell's `command -v` exits with 0 when it finds the tool, so a missing tool leads to a
// skipped test and not a failed one.
bool Have(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A file that can't be opened gives an empty string, so a program that never wrote its log fails
// the text check below without an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The real binary in a virtual display: a click of the mouse on a button runs its handler.
TEST(GalleryWindow, ClickingAButtonInTheWindowRunsItsHandler) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing";
  // Where the button lies in a 540 x 960 window, from the scene itself.
  Vec2 centre;
  {
    RunState::ResetAll();
    Engine engine;
    // This size must match the virtual screen's 540x960 below, or the computed centre would miss
    // the button in the window.
    engine.SetScreenSize(540, 960);
    InitUI(engine);
    game::RegisterGallery(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Gallery"));
    auto c = UiControlCenter(engine, "#Play_swipe");
    ASSERT_TRUE(c);
    centre = *c;
    RunState::ResetAll();
  }
  fs::path dir = TempDir("gallery-window");
  fs::path script = dir / "drive.sh";
  {
    // The inner scope closes the script before it is run. The script waits up to 10 seconds for
    // the window and up to 5 for the log line, and its status starts at 1, so a window that never
    // appears counts as a failure. The program is killed in either case.
    std::ofstream s(script);
    // Inside the display: start the game, wait for its window, click, wait for the log line.
    s << "#!/bin/sh\n"
      << "'" << QY_BINARY << "' --scene Gallery --user-dir '" << dir.string() << "' >/dev/null 2>&1 &\n"
      << "game=$!\n"
      << "win=''\n"
      << "for i in $(seq 1 100); do win=$(xdotool search --name '^Quimbly$' 2>/dev/null | head -n 1); "
      << "[ -n \"$win\" ] && break; sleep 0.1; done\n"
      << "rc=1\n"
      << "if [ -n \"$win\" ]; then\n"
      << "  sleep 0.5\n"
      << "  xdotool mousemove --window \"$win\" " << int(centre.x) << " " << int(centre.y) << " click 1\n"
      << "  for i in $(seq 1 50); do grep -q 'Gallery: pressed #Play_swipe' '" << (dir / "quimbly.log").string()
      << "' 2>/dev/null && { rc=0; break; }; sleep 0.1; done\n"
      << "fi\n"
      << "kill $game 2>/dev/null; wait $game 2>/dev/null\n"
      << "exit $rc\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  // The script's own waits add up to well under the 60 seconds allowed; a run that hangs is ended
  // then, and killed outright 5 seconds later if it ignores that. The -a option picks a free
  // display number, so parallel runs don't collide.
  std::string cmd = "timeout -k 5 60 xvfb-run -a -s '-screen 0 540x960x24' sh '" + script.string() + "'";
  int rc = std::system(cmd.c_str());
  // The log is read before its directory is removed, because both failure messages print it.
  std::string log = ReadAll(dir / "quimbly.log");
  fs::remove_all(dir);
  EXPECT_EQ(rc, 0) << "the click did not reach the button; log:\n" << log;
  EXPECT_NE(log.find("Gallery: pressed #Play_swipe"), std::string::npos) << log;
}
