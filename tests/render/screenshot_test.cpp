/*
 * Takes pictures through Automation::screenshot, which has to be set once InitRendering has run.
 * One test steps a scene, writes a PNG and decodes it to look at its pixels; the other writes to
 * paths that must fail and reads the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "platform/automation.hpp"
#include "platform/random.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "render_fixture.hpp"

using namespace qy;

TEST(Screenshot, HeadlessScreenshotOfTheSandboxIsAPictureOfTheBoard) {
  Engine e;
  InitRendering(e, false);
  ASSERT_TRUE(Automation::screenshot);
  // Seeded before the scene loads, so that whatever it draws from Random at loading repeats.
  Random::Seed(3);
  ASSERT_TRUE(e.LoadSceneNow("RenderSandbox"));
  for (int k = 0; k < 20; ++k) e.Step(1.0 / 60);
  std::string path = (std::filesystem::temp_directory_path() / ("qy-shot-" + std::to_string(::getpid()) + ".png")).string();
  ScreenshotResult r = Automation::screenshot(path);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.width, 540);
  EXPECT_EQ(r.height, 960);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string err;
  ASSERT_TRUE(sdl::DecodePng(path, w, h, px, err)) << err;
  // Removed before the pixel checks, so a failure there leaves no file behind.
  std::filesystem::remove(path);
  // The pixels below are found as y * 540 + x, which only holds for this width.
  ASSERT_EQ(w, 540);
  std::set<uint32_t> colours(px.begin(), px.end());
  EXPECT_GT(colours.size(), 50u) << "a blank or flat picture";
  // The board's centre is covered; the corner shows the camera's background.
  EXPECT_NE(px[480 * 540 + 270], px[5 * 540 + 5]);
  EXPECT_EQ(px[5 * 540 + 5], 0x281C40FFu);
}

// A write that fails anywhere, at the open, a write or the close, is a failed screenshot.
TEST(Screenshot, AFailedWriteIsReportedNotOk) {
  Engine e;
  InitRendering(e, false);
  ASSERT_TRUE(Automation::screenshot);
  // The first path can be opened and fails once data is written; the second fails at the open, as
  // its directory is missing.
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/full", "No space left on device"},
      {"/nonexistent/dir/shot.png", "No such file or directory"},
  };
  for (auto& [path, reason] : cases) {
    ScreenshotResult r = Automation::screenshot(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
  }
}
