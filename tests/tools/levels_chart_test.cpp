// The difficulty chart from fixed figures: one point per level where its win rate lies, the
// world separators past 15 levels, both formats; and simulate --chart end to end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/sdl/backend.hpp"
#include "tools/levels/chart.hpp"

namespace fs = std::filesystem;
using levels::ChartLevel;

namespace {

// This run's scratch folder goes when the run ends.
const struct ScratchCleanup {
  // Runs when static objects are destroyed, after the last test. The error_code overload keeps a
  // failed removal from throwing out of the destructor, and a folder that was never made is no
  // error. The path has to match the one Scratch builds.
  ~ScratchCleanup() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("qy-chart-" + std::to_string(::getpid())), ec);
  }
} kScratchCleanup;

// Level n won by (100 - n) of 100 games, with an interval of +- 5 points.
std::vector<ChartLevel> Falling(int count) {
  std::vector<ChartLevel> out;
  for (int n = 1; n <= count; ++n) {
    // Level 1 gets 0.99 with an interval of 0.94 to 1.0, cut off at the top; level 60 gets 0.40
    // with 0.35 to 0.45. Counts above 100 would give negative wins.
    const double p = (100 - n) / 100.0;
    out.push_back({n, 100, 100 - n, std::max(0.0, p - 0.05), std::min(1.0, p + 0.05)});
  }
  return out;
}

// Makes the folder but not the file, so the path can be handed to code that is to create the file
// itself.
std::string Scratch(const std::string& name) {
  auto d = fs::temp_directory_path() / ("qy-chart-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return (d / name).string();
}

int Count(const std::string& text, const std::regex& re) {
  // A default-made iterator marks the end of the matches, so the distance is the number of matches
  // that don't overlap.
  return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

struct Circle {
  int level;
  double cx, cy;
};

std::vector<Circle> Circles(const std::string& svg) {
  // The pattern wants class, data-level, cx and cy in just this order; reordering the attributes
  // in the SVG writer would make every circle vanish from these tests.
  static const std::regex re("<circle class=\"level\" data-level=\"(\\d+)\" cx=\"([0-9.]+)\" cy=\"([0-9.]+)\"");
  std::vector<Circle> out;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return out;
}

}  // namespace

TEST(LevelsChart, TheSvgHasOnePointPerLevelWhereItsWinRateLies) {
  const auto figures = Falling(60);
  const std::string svg = levels::ChartSvg(figures, "sixty");
  // The same layout that places the points is asked for the expected positions, so the test ties
  // the drawing to the frame and not to fixed pixel numbers.
  const levels::ChartFrame frame = levels::ChartLayout(figures);
  auto circles = Circles(svg);
  ASSERT_EQ(circles.size(), 60u);
  for (size_t k = 0; k < circles.size(); ++k) {
    // Index k holds level k + 1, whose rate is (100 - (k + 1)) / 100, hence the 99 - k below:
    // index 0 is level 1 at 0.99.
    EXPECT_EQ(circles[k].level, int(k) + 1);
    EXPECT_NEAR(circles[k].cx, frame.X(int(k) + 1), 0.01);
    EXPECT_NEAR(circles[k].cy, frame.Y((99 - int(k)) / 100.0), 0.01);
  }
  // Level 1 sits left of level 2, a higher rate sits higher.
  EXPECT_LT(circles[0].cx, circles[1].cx);
  // SVG's y axis points down, so level 1 at 0.99 has the smaller cy than level 60 at 0.40.
  EXPECT_LT(circles[0].cy, circles[59].cy);
  EXPECT_NE(svg.find(">sixty</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, std::regex("class=\"interval\"")), 3 * 60) << "a whisker and its two caps per level";
}

TEST(LevelsChart, WorldSeparatorsComeEveryFifteenLevelsPastFifteen) {
  struct Case {
    int first, count, separators;
    std::vector<std::string> worlds;
  };
  // Separators and world names appear together or not at all: up to 15 levels there are neither.
  // Sixty levels give three separators, since nothing follows level 60.
  const Case cases[] = {
      {1, 60, 3, {"World 1", "World 2", "World 3", "World 4"}},
      {1, 16, 1, {"World 1", "World 2"}},
      {1, 15, 0, {}},
      {1, 10, 0, {}},
      {10, 31, 2, {"World 1", "World 2", "World 3"}},  // levels 10-40
  };
  for (auto& c : cases) {
    std::vector<ChartLevel> figures;
    for (int n = c.first; n < c.first + c.count; ++n) figures.push_back({n, 10, 5, 0.2, 0.8});
    const std::string svg = levels::ChartSvg(figures, "t");
    const levels::ChartFrame frame = levels::ChartLayout(figures);
    static const std::regex sep("<line class=\"world\" x1=\"([0-9.]+)\"");
    std::vector<double> xs;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), sep); it != std::sregex_iterator(); ++it)
      xs.push_back(std::stod((*it)[1]));
    ASSERT_EQ(int(xs.size()), c.separators) << c.first << "+" << c.count;
    // Between the last level of a world and the first of the next.
    for (size_t k = 0; k < xs.size(); ++k) {
      // The first boundary is the end of the world that holds the first level. Starting at level
      // 10, (10 - 1) / 15 is 0, so the boundaries are 15 and 30 and the lines stand at 15.5 and
      // 30.5.
      const int boundary = (int(k) + (c.first - 1) / 15 + 1) * 15;
      EXPECT_NEAR(xs[k], frame.X(boundary + 0.5), 0.01) << c.first << "+" << c.count;
    }
    // Counting the names rules out extra ones; the loop after it only proves that the expected
    // ones are present.
    EXPECT_EQ(Count(svg, std::regex(">World \\d+</text>")), int(c.worlds.size())) << c.first << "+" << c.count;
    for (auto& w : c.worlds) EXPECT_NE(svg.find(">" + w + "</text>"), std::string::npos) << w;
  }
}

TEST(LevelsChart, ALevelWithoutGamesHasNoPoint) {
  auto figures = Falling(5);
  // Index 2 is level 3. Zero games leave no rate to plot, so its circle has to be missing while
  // the other four stay.
  figures[2].games = figures[2].wins = 0;
  auto circles = Circles(levels::ChartSvg(figures, "t"));
  ASSERT_EQ(circles.size(), 4u);
  for (auto& c : circles) EXPECT_NE(c.level, 3);
}

TEST(LevelsChart, ThePngHasItsSizeAndEachPointWhereExpected) {
  const auto figures = Falling(60);
  const std::string path = Scratch("chart.png");
  std::string error;
  ASSERT_TRUE(levels::WriteChart(path, figures, "Falling", &error)) << error;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(qy::sdl::DecodePng(path, w, h, px, error)) << error;
  const levels::ChartFrame frame = levels::ChartLayout(figures);
  ASSERT_EQ(w, frame.width);
  ASSERT_EQ(h, frame.height);
  // Pixels are packed with red in the top byte and alpha in the lowest, so the shift drops alpha
  // and leaves 0xRRGGBB, the form of kChartPointRgb. Coordinates are cut down to whole pixels.
  auto rgb = [&](float x, float y) { return px[size_t(y) * size_t(w) + size_t(x)] >> 8; };
  // The two ends, both sides of the first world boundary, and one level in the middle of a world.
  for (int n : {1, 15, 16, 37, 60}) {
    // The second probe sits 0.3 lower in rate. Even for level 60 that is 0.10, still on the chart
    // and well under its interval, which ends at 0.35.
    const float x = frame.X(n), y = frame.Y((100 - n) / 100.0);
    EXPECT_EQ(rgb(x, y), levels::kChartPointRgb) << "level " << n;
    // Well below the point and its interval: no point there.
    EXPECT_NE(rgb(x, frame.Y((100 - n) / 100.0 - 0.3)), levels::kChartPointRgb) << "level " << n;
  }
  // The title is drawn: dark pixels in the middle of the top band.
  int dark = 0;
  // The window is 80 by 30 pixels around the centre. After the shift in rgb, another 16 bits leave
  // the red channel alone, and below 100 counts as dark.
  for (int y = 15; y < 45; ++y)
    for (int x = w / 2 - 40; x < w / 2 + 40; ++x) dark += (rgb(float(x), float(y)) >> 16) < 100;
  EXPECT_GT(dark, 30);
}

TEST(LevelsChart, TheExtensionPicksTheFormatAndBadPathsAreNamed) {
  const auto figures = Falling(3);
  std::string error;
  // The upper-case extension must pick SVG as well; the first five bytes show that the file really
  // is XML text.
  const std::string svg = Scratch("chart.SVG");
  ASSERT_TRUE(levels::WriteChart(svg, figures, "t", &error)) << error;
  std::ifstream in(svg);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "<?xml");
  EXPECT_FALSE(levels::WriteChart(Scratch("chart.txt"), figures, "t", &error));
  EXPECT_NE(error.find(".png or .svg"), std::string::npos) << error;
  // ChartPathProblem judges a path without drawing anything. An empty answer means the path is
  // usable, and the file itself need not exist yet.
  EXPECT_NE(levels::ChartPathProblem("/nonexistent/dir/c.png").find("does not exist"), std::string::npos);
  EXPECT_EQ(levels::ChartPathProblem(Scratch("fine.png")), "");
}

TEST(LevelsChart, SimulateDrawsTheChartOfItsRun) {
  const std::string svg = Scratch("run.svg");
  // Error output is joined to the normal output, so a failed run explains itself in the assertion
  // message.
  const std::string cmd =
      std::string(QY_LEVELS_BINARY) + " simulate --levels 1-2 --games 2 --seed 3 --jobs 2 --chart " + svg + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The output has been read to its end by now, so the tool can't be stuck on a full pipe. The
  // result is a wait status and has to be unpacked with WIFEXITED and WEXITSTATUS.
  const int st = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto circles = Circles(text);
  ASSERT_EQ(circles.size(), 2u) << text;
  EXPECT_EQ(circles[0].level, 1);
  EXPECT_EQ(circles[1].level, 2);
  // The command names no policy, so this caption also fixes greedy as the default bot.
  EXPECT_NE(text.find("greedy bot, 2 games a level"), std::string::npos);
}
