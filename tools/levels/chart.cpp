// [SECTION] Layout: the chart as a list of shapes and texts, shared by both formats
// [SECTION] SVG
// [SECTION] PNG: shapes rasterised here, texts by the game's renderer
#include "chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/assets.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/backend.hpp"

namespace levels {

namespace {

// [SECTION] Layout

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBackground{255, 255, 255}, kPlotFill{248, 247, 252}, kGrid{224, 222, 234}, kAxis{96, 94, 112},
    kWorld{150, 120, 180}, kWorldText{106, 79, 138}, kWhisker{140, 170, 215}, kCurve{53, 103, 181},
    kPoint{uint8_t(kChartPointRgb >> 16), uint8_t(kChartPointRgb >> 8), uint8_t(kChartPointRgb)}, kText{40, 38, 52};

// cls becomes the SVG class attribute and does not affect the PNG. It is a bare pointer, so give
// it text that outlives the drawing, such as a string literal.
struct Line {
  float x1, y1, x2, y2, width;
  Rgb color;
  bool dashed = false;
  const char* cls = "";
};

struct Dot {
  float x, y, r;
};

enum class Anchor { start, middle, end };

struct Label {
  float x, y;  // y is the text's middle
  std::string text;
  int size;
  Anchor anchor;
  Rgb color;
  bool bold = false;
  const char* cls = "";
};

// The groups are kept apart because both writers paint them in a fixed order: grid, worlds,
// whiskers, curve, axes, dots, labels. Later groups cover earlier ones, so a point stays visible
// over its own whisker.
struct Drawing {
  ChartFrame frame;
  std::vector<Line> grid, worlds, whiskers, axes;
  std::vector<std::pair<float, float>> curve;
  std::vector<Dot> dots;
  std::vector<Label> labels;
};

double Rate(const ChartLevel& l) { return l.games > 0 ? double(l.wins) / l.games : 0; }

std::string Percent(double fraction) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", 100 * fraction);
  return buf;
}

// A tick every `step` levels, the step chosen so that about 20 labels fit at most.
int TickStep(int span) {
  // Whole-number division drops the remainder: 41 levels give 41 / 1 = 41, too many, then 41 / 2 =
  // 20, so the step is 2. Steps are tried in ascending order, so the densest one that fits wins.
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500})
    if (span / step <= 20) return step;
  return 1000;
}

Drawing Draw(std::vector<ChartLevel> levels, const std::string& title) {
  std::sort(levels.begin(), levels.end(), [](const ChartLevel& a, const ChartLevel& b) { return a.level < b.level; });
  Drawing d;
  const ChartFrame& f = d.frame = ChartLayout(levels);
  const qy::Rect& p = f.plot;
  const float left = p.x, right = p.x + p.w, top = p.y, bottom = p.y + p.h;

  d.labels.push_back({float(f.width) / 2, 30, title, 22, Anchor::middle, kText, true, "title"});
  for (int pc = 0; pc <= 100; pc += 10) {
    const float y = f.Y(pc / 100.0);
    d.grid.push_back({left, y, right, y, 1, kGrid, false, "grid"});
    d.labels.push_back({left - 10, y, std::to_string(pc) + " %", 14, Anchor::end, kAxis, false, "tick"});
  }
  const int step = TickStep(f.lastLevel - f.firstLevel + 1);
  for (int n = f.firstLevel; n <= f.lastLevel; ++n) {
    // The first level is labelled even when it is no multiple of the step: levels 7 to 60 make 54
    // slots, a step of 5, and ticks at 7, 10, 15 and so on to 60.
    if (n != f.firstLevel && n % step != 0) continue;
    const float x = f.X(n);
    d.grid.push_back({x, top, x, bottom, 1, kGrid, false, "grid"});
    d.labels.push_back({x, bottom + 18, std::to_string(n), 14, Anchor::middle, kAxis, false, "tick"});
  }
  d.labels.push_back({left + p.w / 2, bottom + 48, "level", 16, Anchor::middle, kText, false, "axis"});
  d.labels.push_back({left - 10, top - 22, "win rate", 16, Anchor::end, kText, false, "axis"});

  // Worlds: a dashed line between the last level of one and the first of the next.
  if (levels.size() > size_t(kLevelsPerWorld)) {
    // Levels count from 1, so one is taken off before dividing: level 15 falls in world index 0
    // and level 16 in index 1.
    const int firstWorld = (f.firstLevel - 1) / kLevelsPerWorld, lastWorld = (f.lastLevel - 1) / kLevelsPerWorld;
    for (int w = firstWorld; w <= lastWorld; ++w) {
      // A world is cut to the levels on the chart. With levels 10 to 40, index 0 covers 10 to 15
      // and index 2 covers 31 to 40, and each name is centred over the part that shows.
      const int from = std::max(f.firstLevel, w * kLevelsPerWorld + 1);
      const int to = std::min(f.lastLevel, (w + 1) * kLevelsPerWorld);
      if (w > firstWorld) {
        // X gives the centre of a slot, so half a level back is the edge shared by two slots, for
        // example 15.5 between levels 15 and 16. The first world shown has no neighbour to its
        // left and gets no line.
        const float x = f.X(from - 0.5);
        d.worlds.push_back({x, top, x, bottom, 1.5f, kWorld, true, "world"});
      }
      d.labels.push_back({(f.X(from - 0.5) + f.X(to + 0.5)) / 2, top - 14, "World " + std::to_string(w + 1), 15,
                          Anchor::middle, kWorldText, true, "world"});
    }
  }

  // Half the length of a whisker's end bar: 30 % of a slot, held between 2 and 8 pixels. On a
  // 1080-pixel plot, 100 levels give 10.8 * 0.3 = 3.24, while 30 levels would give 10.8 and are
  // held at 8.
  const float cap = std::clamp(p.w / float(f.lastLevel - f.firstLevel + 1) * 0.3f, 2.0f, 8.0f);
  for (auto& l : levels) {
    if (l.games <= 0) continue;
    // Pixel y grows downwards, so lo, from the lower bound, is the larger number. The clamp keeps
    // the whisker inside the plot if a bound leaves 0 to 1.
    const float x = f.X(l.level), lo = f.Y(std::clamp(l.low, 0.0, 1.0)), hi = f.Y(std::clamp(l.high, 0.0, 1.0));
    d.whiskers.push_back({x, lo, x, hi, 1.5f, kWhisker, false, "interval"});
    d.whiskers.push_back({x - cap, lo, x + cap, lo, 1.5f, kWhisker, false, "interval"});
    d.whiskers.push_back({x - cap, hi, x + cap, hi, 1.5f, kWhisker, false, "interval"});
    d.curve.push_back({x, f.Y(Rate(l))});
  }
  const float r = std::clamp(p.w / float(f.lastLevel - f.firstLevel + 1) * 0.25f, 2.5f, 5.0f);
  // The same test and order as the loop above. ChartSvg pairs dots with levels by counting, so a
  // change to which levels get a dot must be matched there.
  for (auto& l : levels)
    if (l.games > 0) d.dots.push_back({f.X(l.level), f.Y(Rate(l)), r});

  d.axes.push_back({left, bottom, right, bottom, 1.5f, kAxis, false, "axis"});
  d.axes.push_back({left, top, left, bottom, 1.5f, kAxis, false, "axis"});
  return d;
}

// [SECTION] SVG

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Hex(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void SvgLine(std::string& out, const Line& l) {
  // The dash pattern of 6 on and 4 off repeats dash and gap in Stroke; change both together so the
  // two formats agree. The class is written without escaping, so it must be plain text.
  out += "<line class=\"" + std::string(l.cls) + "\" x1=\"" + Num(l.x1) + "\" y1=\"" + Num(l.y1) + "\" x2=\"" +
         Num(l.x2) + "\" y2=\"" + Num(l.y2) + "\" stroke=\"" + Hex(l.color) + "\" stroke-width=\"" + Num(l.width) +
         "\"" + (l.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
}

// [SECTION] PNG

// An opaque picture that shapes are blended into with their coverage of each pixel.
class Canvas {
 public:
  Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w) * size_t(h), fill) {}

  void FillRect(const qy::Rect& r, Rgb c) {
    for (int y = std::max(0, int(r.y)); y < std::min(h_, int(r.y + r.h)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w_, int(r.x + r.w)); ++x) px_[size_t(y) * size_t(w_) + size_t(x)] = c;
  }

  // A segment with round ends, its edges smoothed over one pixel.
  void Segment(float x1, float y1, float x2, float y2, float width, Rgb c) {
    const float half = width / 2, dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    const int xa = int(std::floor(std::min(x1, x2) - half - 1)), xb = int(std::ceil(std::max(x1, x2) + half + 1));
    const int ya = int(std::floor(std::min(y1, y2) - half - 1)), yb = int(std::ceil(std::max(y1, y2) + half + 1));
    for (int y = std::max(0, ya); y <= std::min(h_ - 1, yb); ++y)
      for (int x = std::max(0, xa); x <= std::min(w_ - 1, xb); ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // t is where the pixel centre projects onto the segment, 0 at the first end and 1 at the
        // second. Clamping it measures pixels past an end from that end, which makes the round
        // cap. A zero length would divide by zero, so t stays 0 and the result is the circle Disc
        // relies on.
        const float t = len2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
        // Coverage falls from 1 to 0 over the pixel around the edge: for width 2, a distance of
        // 0.5 is full, 1 is half and 1.5 is nothing.
        Blend(x, y, c, std::clamp(half + 0.5f - d, 0.0f, 1.0f));
      }
  }

  void Disc(float cx, float cy, float r, Rgb c) { Segment(cx, cy, cx, cy, 2 * r, c); }

  std::vector<uint32_t> Rgba() const {
    std::vector<uint32_t> out(px_.size());
    for (size_t k = 0; k < px_.size(); ++k)
      out[k] = uint32_t(px_[k].r) << 24 | uint32_t(px_[k].g) << 16 | uint32_t(px_[k].b) << 8 | 0xFFu;
    return out;
  }

 private:
  void Blend(int x, int y, Rgb c, float a) {
    if (a <= 0) return;
    Rgb& p = px_[size_t(y) * size_t(w_) + size_t(x)];
    auto mix = [a](uint8_t under, uint8_t over) { return uint8_t(std::lround(under + (over - under) * a)); };
    p = {mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b)};
  }

  int w_, h_;
  std::vector<Rgb> px_;
};

// A thin line along a row or a column sits on pixel centres, so it stays sharp.
float Snap(float v) { return std::floor(v) + 0.5f; }

void Stroke(Canvas& c, const Line& l) {
  float x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
  // Exact comparison is enough because upright and level lines are built with the very same value
  // at both ends. At y = 300 a 1-pixel line would half-cover two rows; at 300.5 it fills one row
  // fully.
  if (x1 == x2) x1 = x2 = Snap(x1);
  if (y1 == y2) y1 = y2 = Snap(y1);
  if (!l.dashed) {
    c.Segment(x1, y1, x2, y2, l.width, l.color);
    return;
  }
  const float len = std::hypot(x2 - x1, y2 - y1), dash = 6, gap = 4;
  // Dashes start every 10 pixels and the last is cut at the end of the line. A zero length skips
  // the loop, which also keeps the divisions by len from running.
  for (float s = 0; s < len; s += dash + gap) {
    const float e = std::min(len, s + dash);
    c.Segment(x1 + (x2 - x1) * s / len, y1 + (y2 - y1) * s / len, x1 + (x2 - x1) * e / len, y1 + (y2 - y1) * e / len,
              l.width, l.color);
  }
}

qy::Color ColorOf(Rgb c) { return qy::Color::FromBytes(c.r, c.g, c.b); }

bool WritePng(const std::string& path, const Drawing& d, std::string* error) {
  const ChartFrame& f = d.frame;
  Canvas canvas(f.width, f.height, kBackground);
  canvas.FillRect(f.plot, kPlotFill);
  for (auto* group : {&d.grid, &d.worlds, &d.whiskers})
    for (auto& l : *group) Stroke(canvas, l);
  for (size_t k = 1; k < d.curve.size(); ++k)
    canvas.Segment(d.curve[k - 1].first, d.curve[k - 1].second, d.curve[k].first, d.curve[k].second, 2, kCurve);
  for (auto& l : d.axes) Stroke(canvas, l);
  for (auto& dot : d.dots) {
    canvas.Disc(dot.x, dot.y, dot.r + 1, kBackground);
    canvas.Disc(dot.x, dot.y, dot.r, kPoint);
  }

  qy::DrawList list;
  list.background = ColorOf(kBackground);
  qy::DrawCmd picture;
  picture.kind = qy::DrawCmd::image;
  picture.sprite = qy::Assets::FromPixels("chart", f.width, f.height, canvas.Rgba());
  picture.src = {0, 0, float(f.width), float(f.height)};
  picture.dst = picture.src;
  list.Add(picture);
  for (auto& t : d.labels) {
    qy::DrawCmd c;
    c.kind = qy::DrawCmd::label;
    c.text = t.text;
    c.fontSize = t.size;
    c.bold = t.bold;
    c.color = ColorOf(t.color);
    c.valign = qy::TextVAlign::middle;
    // The box only needs to be wider than the text, since alignment pins the wanted edge to t.x.
    // An end-anchored label of size 14 at (80, 300) gets a box from x = -480 to 80 and y = 286 to
    // 314, centred on 300.
    const float w = float(t.size) * 40;
    if (t.anchor == Anchor::start) c.align = qy::TextAlign::left, c.dst = {t.x, t.y - t.size, w, 2.0f * t.size};
    else if (t.anchor == Anchor::end) c.align = qy::TextAlign::right, c.dst = {t.x - w, t.y - t.size, w, 2.0f * t.size};
    else c.align = qy::TextAlign::center, c.dst = {t.x - w / 2, t.y - t.size, w, 2.0f * t.size};
    list.Add(std::move(c));
  }
  qy::ScreenshotResult r = qy::sdl::SaveScreenshot(list, f.width, f.height, path);
  if (!r.ok && error) *error = r.error;
  return r.ok;
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t = tail;
  if (s.size() < t.size()) return false;
  // Only the path's characters are lowered, so tail must be given in lower case. The cast to
  // unsigned char is needed because tolower is undefined for most negative values.
  return std::equal(t.begin(), t.end(), s.end() - std::ptrdiff_t(t.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

float ChartFrame::X(double level) const {
  const double slots = lastLevel - firstLevel + 1;
  // With levels 1 to 30 on a plot that starts at 90 and is 1080 wide, a slot is 36 pixels: level 1
  // lands at 108 and level 30 at 1152. Fractional levels are allowed, which the world lines use.
  return float(plot.x + (level - firstLevel + 0.5) / slots * plot.w);
}

// The rate is turned over because y grows downwards: with the plot from 80 to 520, 0.25 lands at
// 410. Nothing is clamped here.
float ChartFrame::Y(double rate) const { return float(plot.y + plot.h - rate * plot.h); }

ChartFrame ChartLayout(const std::vector<ChartLevel>& levels) {
  ChartFrame f;
  f.plot = {90, 80, float(f.width) - 90 - 30, float(f.height) - 80 - 80};
  // Without levels the frame keeps 1 and 1, one empty slot, so X and the tick loop still work. The
  // levels may come in any order.
  if (!levels.empty()) {
    auto [lo, hi] = std::minmax_element(levels.begin(), levels.end(),
                                        [](const ChartLevel& a, const ChartLevel& b) { return a.level < b.level; });
    f.firstLevel = lo->level;
    f.lastLevel = hi->level;
  }
  return f;
}

std::string ChartSvg(const std::vector<ChartLevel>& levels, const std::string& title) {
  // Draw sorts its own copy, so the same sort is done here to walk levels and dots side by side
  // below.
  std::vector<ChartLevel> sorted = levels;
  std::sort(sorted.begin(), sorted.end(), [](const ChartLevel& a, const ChartLevel& b) { return a.level < b.level; });
  const Drawing d = Draw(sorted, title);
  const ChartFrame& f = d.frame;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(f.width) + "\" height=\"" +
         std::to_string(f.height) + "\" viewBox=\"0 0 " + std::to_string(f.width) + " " + std::to_string(f.height) +
         "\" font-family=\"DejaVu Sans, sans-serif\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"" + Hex(kBackground) + "\"/>\n";
  out += "<rect x=\"" + Num(f.plot.x) + "\" y=\"" + Num(f.plot.y) + "\" width=\"" + Num(f.plot.w) + "\" height=\"" +
         Num(f.plot.h) + "\" fill=\"" + Hex(kPlotFill) + "\"/>\n";
  for (auto* group : {&d.grid, &d.worlds, &d.whiskers})
    for (auto& l : *group) SvgLine(out, l);
  if (!d.curve.empty()) {
    out += "<polyline class=\"curve\" fill=\"none\" stroke=\"" + Hex(kCurve) + "\" stroke-width=\"2\" points=\"";
    for (size_t k = 0; k < d.curve.size(); ++k) out += (k ? " " : "") + Num(d.curve[k].first) + "," + Num(d.curve[k].second);
    out += "\"/>\n";
  }
  for (auto& l : d.axes) SvgLine(out, l);
  size_t k = 0;
  for (auto& l : sorted) {
    if (l.games <= 0) continue;
    const Dot& dot = d.dots[k++];
    out += "<circle class=\"level\" data-level=\"" + std::to_string(l.level) + "\" cx=\"" + Num(dot.x) + "\" cy=\"" +
           Num(dot.y) + "\" r=\"" + Num(dot.r) + "\" fill=\"" + Hex(kPoint) + "\" stroke=\"#ffffff\" stroke-width=\"1\">" +
           "<title>level " + std::to_string(l.level) + ": " + Percent(Rate(l)) + " % of " + std::to_string(l.games) +
           " games, 95 % interval " + Percent(l.low) + "-" + Percent(l.high) + " %</title></circle>\n";
  }
  for (auto& t : d.labels) {
    const char* anchor = t.anchor == Anchor::start ? "start" : t.anchor == Anchor::middle ? "middle" : "end";
    out += "<text class=\"" + std::string(t.cls) + "\" x=\"" + Num(t.x) + "\" y=\"" + Num(t.y) +
           "\" dominant-baseline=\"central\" text-anchor=\"" + anchor + "\" font-size=\"" + std::to_string(t.size) +
           "\" fill=\"" + Hex(t.color) + "\"" + (t.bold ? " font-weight=\"bold\"" : "") + ">" + Escape(t.text) +
           "</text>\n";
  }
  out += "</svg>\n";
  return out;
}


bool IsChartPath(const std::string& path) { return EndsWith(path, ".png") || EndsWith(path, ".svg"); }

std::string ChartPathProblem(const std::string& path) {
  if (!IsChartPath(path)) return "--chart wants a .png or .svg file, not " + path;
  std::error_code ec;
  // A bare name such as chart.png has no parent; made absolute first, it yields the current
  // folder.
  const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
  if (ec || !std::filesystem::is_directory(folder, ec)) return "the chart's folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "the chart's folder " + folder.string() + " can't be written";
  if (std::filesystem::is_directory(path, ec)) return "the chart " + path + " is a folder";
  return "";
}

bool WriteChart(const std::string& path, const std::vector<ChartLevel>& levels, const std::string& title,
                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!IsChartPath(path)) return fail("the chart is a .png or .svg file, not " + path);
  if (EndsWith(path, ".png")) return WritePng(path, Draw(levels, title), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fail("could not write " + path + ": " + std::strerror(errno));
  out << ChartSvg(levels, title);
  // Closing flushes what is still buffered, so a full disk may show only now; testing the stream
  // before this would miss it.
  out.close();
  if (!out) return fail("could not write " + path + ": " + std::strerror(errno));
  return true;
}

}  // namespace levels
