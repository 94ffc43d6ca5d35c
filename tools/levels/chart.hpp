// The difficulty curve: the win rate of every level along the map, with its 95 % interval as
// whiskers, gridlines, axis labels, a title and, past 15 levels, a separator at each world.
// Written as SVG text or as a PNG drawn by the game's renderer (labels in the game's font) over
// a picture rasterised here; the file's extension picks which.
#pragma once
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace levels {

// One level's figures, as the chart needs them.
struct ChartLevel {
  int level = 0;
  int games = 0;  // a level with none has no point
  int wins = 0;
  double low = 0, high = 0;  // the 95 % interval of the win rate, 0 to 1
};

inline constexpr int kLevelsPerWorld = 15;
// The colour of a level's point, 0xRRGGBB.
inline constexpr unsigned kChartPointRgb = 0x1F4E9C;

// Where things land on the chart, the same in both formats.
struct ChartFrame {
  int width = 1200, height = 600;
  qy::Rect plot;  // the plotting area, pixels from the top-left corner
  int firstLevel = 1, lastLevel = 1;
  // The centre of a level's slot along the x axis.
  float X(double level) const;
  // The height of a win rate from 0 to 1.
  float Y(double rate) const;
};
ChartFrame ChartLayout(const std::vector<ChartLevel>& levels);

// The chart as SVG text: one circle of class "level" per level with games, one line of class
// "world" per world boundary.
std::string ChartSvg(const std::vector<ChartLevel>& levels, const std::string& title);

// True for a path ending in .png or .svg (either case).
bool IsChartPath(const std::string& path);
// Why the chart couldn't be written at `path` (its extension, its folder), checked before a long
// run; empty when it looks writable.
std::string ChartPathProblem(const std::string& path);

// Writes the chart to `path`, SVG or PNG by its extension; false with *error on failure.
bool WriteChart(const std::string& path, const std::vector<ChartLevel>& levels, const std::string& title,
                std::string* error);

}  // namespace levels
