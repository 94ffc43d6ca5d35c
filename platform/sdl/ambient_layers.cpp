#include "platform/sdl/ambient_layers.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/render/draw_diff.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/executor.hpp"

namespace qy::sdl {
namespace {

// x / 255 rounded, for x up to 255 * 255 + 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Over(uint32_t d, uint32_t s) {
  const uint32_t ia = 255 - (s >> 24);
  if (ia == 255) return d;
  if (ia == 0) return s;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min<uint32_t>(255, ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * ia)) << shift;
  return out;
}

using Box = PixelBox;

// Cut to a command's clip, as the renderer clips: to whole pixels, its edges cut towards zero.
Box ClipOf(const DrawCmd& c, Box box) {
  if (c.clip.w <= 0) return box;
  const int x = static_cast<int>(c.clip.x), y = static_cast<int>(c.clip.y);
  return box.Cut({x, y, x + static_cast<int>(c.clip.w), y + static_cast<int>(c.clip.h)});
}

// Where an ambient picture may put pixels: its box, cut to its command's clip.
struct Placed {
  Executor::Picture pic;
  Box box;
};

// Where a command's picture lands, made or not: on whole pixels, as the executor places it.
Box BoxOf(const DrawCmd& c, int w, int h) {
  const int x = static_cast<int>(std::round(c.dst.x)), y = static_cast<int>(std::round(c.dst.y));
  Box box{x, y, x + static_cast<int>(std::ceil(c.dst.w - 0.01f)), y + static_cast<int>(std::ceil(c.dst.h - 0.01f))};
  return ClipOf(c, box.Cut({0, 0, w, h}));
}

std::optional<Placed> Place(Executor& ex, const DrawCmd& c, int w, int h) {
  auto pic = ex.PictureOf(c, w, h);
  if (!pic) return std::nullopt;
  Box box{pic->x, pic->y, pic->x + pic->w, pic->y + pic->h};
  return Placed{std::move(*pic), ClipOf(c, box.Cut({0, 0, w, h}))};
}

bool Blendable(uint32_t format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }

// A changed ambient picture: where it was drawn and where it is now (either may be none).
struct Move {
  std::optional<Placed> was, is;
  Box box;             // both places
  bool whole = false;  // pictures came or went, or the old ones aren't at hand: composed whole
};

// A part of the window to compose: only where pictures changed, or whole.
struct Area {
  Box box;
  bool whole = false;
};

// Overlapping areas become one, so no pixel is composed twice; whole if either was.
void MergeOverlapping(std::vector<Area>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size() && !merged; ++j)
        if (areas[i].box.Overlaps(areas[j].box)) {
          areas[i] = {areas[i].box.Join(areas[j].box), areas[i].whole || areas[j].whole};
          areas.erase(areas.begin() + static_cast<long>(j));
          merged = true;
        }
  }
}

// Columns [x0, x1) of a row.
struct Span {
  int x0, x1;
};

// Row y of a placed picture, indexed by window column over [from, to); none off the row.
struct RowOf {
  const uint32_t* px = nullptr;
  ptrdiff_t base = 0;
  int from = 0, to = 0;
  RowOf(const std::optional<Placed>& p, int y) {
    if (!p || y < p->box.y0 || y >= p->box.y1) return;
    px = p->pic.pixels->data();
    base = static_cast<ptrdiff_t>(y - p->pic.y) * p->pic.w - p->pic.x;
    from = p->box.x0;
    to = p->box.x1;
  }
  bool Covers(int x) const { return px && x >= from && x < to; }
  const uint32_t* At(int x) const { return px + (base + x); }
};

// Marks the groups of four columns of [x0, x1) (counted from x0) where a move changed row y.
void MarkRow(const Move& m, int y, int x0, int x1, uint8_t* groups) {
  const RowOf a(m.was, y), b(m.is, y);
  if (!a.px && !b.px) return;
  int cuts[6] = {x0, x1, a.from, a.to, b.from, b.to};
  std::sort(cuts, cuts + 6);
  auto mark = [&](int x, int n) {
    groups[(x - x0) >> 2] = 1;
    groups[(x + n - 1 - x0) >> 2] = 1;
  };
  for (int c = 0; c < 5; ++c) {
    const int s = std::max(x0, cuts[c]), e = std::min(x1, cuts[c + 1]);
    if (e <= s) continue;
    const bool inA = a.Covers(s), inB = b.Covers(s);
    if (!inA && !inB) continue;
    const uint32_t* p = inA ? a.At(s) : b.At(s);
    const uint32_t* q = inA && inB ? b.At(s) : nullptr;  // none: compared with transparent
    int x = s;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= e; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + (x - s)));
      const __m128i w = q ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + (x - s))) : zero;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, w)) != 0xFFFF) mark(x, 4);
    }
#endif
    for (; x < e; ++x)
      if (p[x - s] != (q ? q[x - s] : 0u)) mark(x, 1);
  }
}

// Blends n premultiplied 0xAARRGGBB pixels over n others, in place.
void BlendOver(uint32_t* dst, const uint32_t* src, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi32(255), half = _mm_set1_epi16(128);
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i sa = _mm_and_si128(s, alpha);
    // Nothing over these four, or only opaque pixels: no arithmetic.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    __m128i ia = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
    ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 8));
    ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
    auto scale = [&](__m128i dw, __m128i iw) {
      __m128i m = _mm_add_epi16(_mm_mullo_epi16(dw, iw), half);
      return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
    };
    const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(ia, zero));
    const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(ia, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
  }
#endif
  for (; x < n; ++x) dst[x] = Over(dst[x], src[x]);
}

}  // namespace

const PictureBreaks& AmbientLayers::BreaksOf(const Executor::Picture& pic) {
  auto it = breaks_.find(pic.pixels.get());
  if (it != breaks_.end()) return it->second;
  if (breaks_.size() >= 16) breaks_.clear();  // pictures of clouds long gone
  PictureBreaks br;
  br.keep = pic.pixels;
  br.rowStart.reserve(static_cast<size_t>(pic.h) + 1);
  for (int y = 0; y < pic.h; ++y) {
    br.rowStart.push_back(static_cast<uint32_t>(br.at.size()));
    const uint32_t* row = pic.pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(pic.w);
    uint32_t left = 0;  // transparent beyond the picture
    for (int x = 0; x <= pic.w; ++x) {
      const uint32_t v = x < pic.w ? row[x] : 0u;
      if (v != left) {
        // Columns in a row that each differ from the one before (a soft rim) make one run.
        if (br.at.size() > br.rowStart.back() && br.at.back() == x) ++br.at.back();
        else br.at.insert(br.at.end(), {x, x + 1});
      }
      left = v;
    }
  }
  br.rowStart.push_back(static_cast<uint32_t>(br.at.size()));
  return breaks_.emplace(pic.pixels.get(), std::move(br)).first->second;
}

namespace {

// The columns of row y that a picture sliding sideways changed: around each place where the
// picture's row changes from one pixel to the next, as far as it slid. False when the move
// isn't such a slide.
bool SlideSpans(const Move& m, int y, const PictureBreaks& br, std::vector<Span>& spans) {
  const Executor::Picture &a = m.was->pic, &b = m.is->pic;
  const Box &ab = m.was->box, &bb = m.is->box;
  if (a.pixels != b.pixels || a.y != b.y || a.w != b.w || a.h != b.h || a.x == b.x || ab.y0 != bb.y0 || ab.y1 != bb.y1)
    return false;
  if (y < ab.y0 || y >= ab.y1) return true;
  // Where only one of the two places reaches, anything may change (given in order, left to right).
  if (ab.x1 <= bb.x0 || bb.x1 <= ab.x0) {
    spans.push_back({std::min(ab.x0, bb.x0), std::min(ab.x1, bb.x1)});
    spans.push_back({std::max(ab.x0, bb.x0), std::max(ab.x1, bb.x1)});
    return true;
  }
  spans.push_back({std::min(ab.x0, bb.x0), std::max(ab.x0, bb.x0)});
  const int lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
  const int both0 = std::max(ab.x0, bb.x0), both1 = std::min(ab.x1, bb.x1);
  const size_t r = static_cast<size_t>(y - b.y), mine = spans.size();
  for (uint32_t k = br.rowStart[r]; k < br.rowStart[r + 1]; k += 2) {
    const int x0 = std::max(both0, br.at[k] + lo), x1 = std::min(both1, br.at[k + 1] - 1 + hi);
    if (x1 <= x0) continue;
    // The columns come in order: one that touches the span before extends it.
    if (spans.size() > mine && x0 <= spans.back().x1) spans.back().x1 = std::max(spans.back().x1, x1);
    else spans.push_back({x0, x1});
  }
  spans.push_back({std::min(ab.x1, bb.x1), std::max(ab.x1, bb.x1)});
  return true;
}

}  // namespace

bool AmbientLayers::Parse(const DrawList& frame, std::vector<Run>& runs) const {
  const auto& c = frame.commands();
  size_t p = 0;
  runs.clear();
  for (size_t g = 0; g < between_.size(); ++g) {
    for (size_t i = 0; i < between_[g]; ++i, ++p)
      if (p >= c.size() || c[p].ambient) return false;
    if (g + 1 == between_.size()) break;
    Run r{p, p};
    while (p < c.size() && c[p].ambient) ++p;
    r.end = p;
    runs.push_back(r);
  }
  return p == c.size();
}

// The commands of layer g of a frame: from the end of group g's pictures to the next group's.
std::pair<size_t, size_t> AmbientLayers::LayerOf(const std::vector<Run>& runs, size_t g, size_t size) {
  return {runs[g].end, g + 1 < runs.size() ? runs[g + 1].begin : size};
}

bool AmbientLayers::DrawLayers(SDL_Renderer* renderer, Executor& executor, const DrawList& list,
                               const std::vector<Run>& runs, const Box* part) {
  SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
  bool ok = scratch && SDL_SetRenderTarget(renderer, scratch) == 0;
  const Box whole{0, 0, w_, h_};
  const Box& b = part ? *part : whole;
  const SDL_Rect px{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
  const Rect region{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(px.w), static_cast<float>(px.h)};
  const size_t at = static_cast<size_t>(b.y0) * static_cast<size_t>(w_) + static_cast<size_t>(b.x0);
  if (ok) {
    executor.RunPart(list, w_, h_, part ? &region : nullptr, 0, runs[0].begin);  // from the background up
    ok = SDL_RenderReadPixels(renderer, &px, format_, under_.data() + at, w_ * 4) == 0;
  }
  for (size_t g = 0; ok && g < over_.size(); ++g) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &px);
    auto [from, to] = LayerOf(runs, g, list.size());
    executor.RunPart(list, w_, h_, part ? &region : nullptr, from, to);
    ok = SDL_RenderReadPixels(renderer, &px, SDL_PIXELFORMAT_ARGB8888, over_[g].px.data() + at, w_ * 4) == 0;
    for (int y = b.y0; ok && y < b.y1; ++y) FindSpan(over_[g], y);
  }
  if (scratch) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(scratch);
  }
  return ok;
}

bool AmbientLayers::Refresh(SDL_Renderer* renderer, Executor& executor, const DrawList& now, const DrawList& before) {
  std::vector<Run> nowRuns, wasRuns;
  if (!made() || !(now.background == before.background) || !Parse(now, nowRuns) || !Parse(before, wasRuns)) return false;
  const auto& cmds = now.commands();
  const auto& was = before.commands();
  // In whole pixels, as a redraw of the part touches them.
  auto reach = [&](const DrawCmd& c) {
    const Rect r = Reach(c);
    return Box{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.x + r.w)),
               static_cast<int>(std::ceil(r.y + r.h))}
        .Cut({0, 0, w_, h_});
  };
  // The other commands pair up in order: both frames hold as many of them between their groups.
  std::vector<Area> parts;
  for (size_t i = 0, j = 0;; ++i, ++j) {
    while (i < cmds.size() && cmds[i].ambient) ++i;
    while (j < was.size() && was[j].ambient) ++j;
    if (i == cmds.size() || j == was.size()) break;
    if (SameCommand(cmds[i], was[j])) continue;
    Box b = reach(cmds[i]).Join(reach(was[j]));
    if (!b.empty()) parts.push_back({b, true});
  }
  MergeOverlapping(parts);
  long long area = 0;
  for (const Area& a : parts) area += static_cast<long long>(a.box.x1 - a.box.x0) * (a.box.y1 - a.box.y0);
  // A change over much of the window is drawn the ordinary way, and the layers made anew.
  if (area * 4 > static_cast<long long>(w_) * h_) return false;
  for (const Area& a : parts) {
    if (!DrawLayers(renderer, executor, now, nowRuns, &a.box)) return false;
    redo_.push_back(a.box);
  }
  return true;
}

bool AmbientLayers::Next(SDL_Renderer* renderer, Executor& executor, const DrawList& now, const DrawList& before,
                         bool onlyAmbient, SDL_Surface* target, std::vector<SDL_Rect>& changed) {
  if ((!onlyAmbient && !Refresh(renderer, executor, now, before)) || !Compose(now, before, executor, target, changed)) {
    Drop();
    return false;
  }
  return true;
}

void AmbientLayers::FindSpan(Layer& layer, int y) const {
  const uint32_t* row = layer.px.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
  int a = 0, b = w_;
  while (a < w_ && (row[a] >> 24) == 0) ++a;
  while (b > a && (row[b - 1] >> 24) == 0) --b;
  layer.from[static_cast<size_t>(y)] = a;
  layer.to[static_cast<size_t>(y)] = b;
}

void AmbientLayers::Drop() {
  under_ = {};
  over_ = {};
  between_.clear();
  redo_.clear();
}

bool AmbientLayers::Make(SDL_Renderer* renderer, Executor& executor, const DrawList& list, int w, int h, uint32_t format) {
  Drop();
  if (w <= 0 || h <= 0 || !Blendable(format)) return false;
  // The runs of ambient commands, and how many others lie before, between and after them.
  const auto& cmds = list.commands();
  std::vector<size_t> between{0};
  std::vector<Run> runs;
  for (size_t k = 0; k < cmds.size(); ++k) {
    if (!cmds[k].ambient) {
      ++between.back();
      continue;
    }
    if (!Place(executor, cmds[k], w, h)) return false;
    if (runs.empty() || runs.back().end != k) {
      runs.push_back({k, k});
      between.push_back(0);
    }
    runs.back().end = k + 1;
  }
  if (runs.empty() || runs.size() > kMostGroups) return false;
  w_ = w;
  h_ = h;
  format_ = format;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  under_.resize(n);
  over_.resize(runs.size());
  for (Layer& l : over_) {
    l.px.resize(n);
    l.from.assign(static_cast<size_t>(h), 0);
    l.to.assign(static_cast<size_t>(h), 0);
  }
  between_ = std::move(between);
  if (!DrawLayers(renderer, executor, list, runs, nullptr)) {
    Drop();
    return false;
  }
  return true;
}

bool AmbientLayers::Compose(const DrawList& now, const DrawList& before, Executor& executor, SDL_Surface* target,
                            std::vector<SDL_Rect>& changed) {
  if (!made() || !target || target->w != w_ || target->h != h_ || target->format->format != format_) return false;
  std::vector<Run> nowRuns, wasRuns;
  if (!Parse(now, nowRuns) || !Parse(before, wasRuns)) return false;
  const auto& cmds = now.commands();
  const auto& was = before.commands();
  std::vector<std::vector<Placed>> placed(nowRuns.size());
  std::vector<Move> moves;
  for (size_t g = 0; g < nowRuns.size(); ++g) {
    const Run &r = nowRuns[g], &q = wasRuns[g];
    for (size_t k = r.begin; k < r.end; ++k) {
      auto p = Place(executor, cmds[k], w_, h_);
      if (!p) return false;
      placed[g].push_back(std::move(*p));
    }
    // A pixel changes only where an ambient picture was or is that isn't the same as before.
    // Pictures that came or went leave no pairs to match: all their places are redrawn then.
    const bool paired = r.end - r.begin == q.end - q.begin;
    for (size_t i = 0; r.begin + i < r.end || q.begin + i < q.end; ++i) {
      if (paired && SameCommand(cmds[r.begin + i], was[q.begin + i])) continue;
      Move m;
      m.whole = !paired;
      if (r.begin + i < r.end) m.is = placed[g][i];
      Box wasBox;
      if (q.begin + i < q.end) {
        const DrawCmd& old = was[q.begin + i];
        wasBox = BoxOf(old, w_, h_);
        // Its pixels only for a slide, where they are the same picture as now (a size or a
        // look that changes would have a copy made for nothing): anything else is composed whole.
        const DrawCmd* cur = r.begin + i < r.end ? &cmds[r.begin + i] : nullptr;
        if (cur && cur->sprite == old.sprite && cur->dst.w == old.dst.w && cur->dst.h == old.dst.h &&
            cur->color == old.color && cur->src.x == old.src.x && cur->src.y == old.src.y && cur->src.w == old.src.w &&
            cur->src.h == old.src.h)
          m.was = Place(executor, old, w_, h_);
        if (!m.was) m.whole = true;
        else wasBox = m.was->box;
      }
      m.box = (m.is ? m.is->box : Box{}).Join(wasBox);
      if (!m.box.empty()) moves.push_back(std::move(m));
    }
  }
  // Parts of the layers drawn again since the last frame are composed whole.
  std::vector<Area> boxes;
  for (const Move& m : moves) boxes.push_back({m.box, m.whole});
  for (const Box& p : redo_) boxes.push_back({p, true});
  redo_.clear();
  MergeOverlapping(boxes);
  if (boxes.empty()) return true;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  std::vector<uint8_t> groups;
  std::vector<Span> spans;
  spans.reserve(64);
  // What reaches into a box: the pictures in drawing order, with the group each is in, and the
  // moves inside it with where their pictures change from pixel to pixel.
  struct Drawn {
    const Placed* p;
    size_t group;
  };
  std::vector<Drawn> drawn;
  std::vector<std::pair<const Move*, const PictureBreaks*>> inside;
  for (const auto& [b, whole] : boxes) {
    drawn.clear();
    for (size_t g = 0; g < placed.size(); ++g)
      for (const Placed& p : placed[g])
        if (p.box.Overlaps(b)) drawn.push_back({&p, g});
    inside.clear();
    if (!whole)
      for (const Move& m : moves)
        if (m.box.x0 >= b.x0 && m.box.x1 <= b.x1 && m.box.y0 >= b.y0 && m.box.y1 <= b.y1)
          inside.emplace_back(&m, m.was && m.is ? &BreaksOf(m.is->pic) : nullptr);
    for (int y = b.y0; y < b.y1; ++y) {
      // Only the columns that change: a drifting cloud's inside looks the same a pixel on.
      spans.clear();
      if (whole) spans.push_back({b.x0, b.x1});
      for (const auto& [mp, breaks] : inside) {
        const Move& m = *mp;
        if (y < m.box.y0 || y >= m.box.y1) continue;
        if (!breaks || !SlideSpans(m, y, *breaks, spans)) {
          groups.assign(static_cast<size_t>((b.x1 - b.x0 + 3) / 4) + 1, 0);
          MarkRow(m, y, b.x0, b.x1, groups.data());
          for (int g = 0, n = (b.x1 - b.x0 + 3) / 4; g < n; ++g)
            if (groups[static_cast<size_t>(g)]) spans.push_back({b.x0 + 4 * g, std::min(b.x1, b.x0 + 4 * g + 4)});
        }
      }
      if (spans.empty()) continue;
      auto left = [](const Span& p, const Span& q) { return p.x0 < q.x0; };
      if (!std::is_sorted(spans.begin(), spans.end(), left)) std::sort(spans.begin(), spans.end(), left);
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w_);
      for (size_t i = 0; i < spans.size();) {
        // Spans a few pixels apart are composed as one: fewer, longer runs.
        int r0 = spans[i].x0, r1 = spans[i].x1;
        for (++i; i < spans.size() && spans[i].x0 <= r1 + 16; ++i) r1 = std::max(r1, spans[i].x1);
        // Whole groups of four from the box's left edge: the blends then leave no pixels over.
        r0 = b.x0 + (std::max(r0, b.x0) - b.x0) / 4 * 4;
        r1 = std::min(b.x1, b.x0 + (r1 - b.x0 + 3) / 4 * 4);
        if (r1 <= r0) continue;
        std::memcpy(row + r0, under_.data() + at + r0, static_cast<size_t>(r1 - r0) * sizeof(uint32_t));
        size_t d = 0;
        for (size_t g = 0; g < over_.size(); ++g) {
          for (; d < drawn.size() && drawn[d].group == g; ++d) {
            const Placed& p = *drawn[d].p;
            if (y < p.box.y0 || y >= p.box.y1) continue;
            const int x0 = std::max(r0, p.box.x0), x1 = std::min(r1, p.box.x1);
            if (x1 <= x0) continue;
            const uint32_t* src = p.pic.pixels->data() + static_cast<size_t>(y - p.pic.y) * static_cast<size_t>(p.pic.w) + (x0 - p.pic.x);
            BlendOver(row + x0, src, x1 - x0);
          }
          const Layer& l = over_[g];
          const int o0 = std::max(r0, l.from[static_cast<size_t>(y)]), o1 = std::min(r1, l.to[static_cast<size_t>(y)]);
          if (o1 > o0) BlendOver(row + o0, l.px.data() + at + o0, o1 - o0);
        }
      }
    }
    changed.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

}  // namespace qy::sdl
