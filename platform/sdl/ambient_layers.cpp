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

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  Box Cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  Box Join(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where an ambient picture may put pixels: its box, cut to its command's clip.
struct Placed {
  Executor::Picture pic;
  Box box;
};

std::optional<Placed> Place(Executor& ex, const DrawCmd& c, int w, int h) {
  auto pic = ex.PictureOf(c, w, h);
  if (!pic) return std::nullopt;
  Box box{pic->x, pic->y, pic->x + pic->w, pic->y + pic->h};
  box = box.Cut({0, 0, w, h});
  if (c.clip.w > 0) {
    // The renderer clips to whole pixels, its edges cut towards zero.
    Box clip{static_cast<int>(c.clip.x), static_cast<int>(c.clip.y), static_cast<int>(c.clip.x) + static_cast<int>(c.clip.w),
             static_cast<int>(c.clip.y) + static_cast<int>(c.clip.h)};
    box = box.Cut(clip);
  }
  return Placed{std::move(*pic), box};
}

bool Blendable(uint32_t format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }

// A changed ambient picture: where it was drawn and where it is now (either may be none).
struct Move {
  std::optional<Placed> was, is;
  Box box;  // both places
};

// A part of the window to compose: only where pictures changed, or whole.
struct Area {
  Box box;
  bool whole = false;
};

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
  const uint32_t* At(int x) const { return px + base + x; }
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

}  // namespace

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
      if (v != left) br.at.push_back(x);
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
  // Where only one of the two places reaches, anything may change.
  if (ab.x0 < bb.x1 && bb.x0 < ab.x1) {
    spans.push_back({std::min(ab.x0, bb.x0), std::max(ab.x0, bb.x0)});
    spans.push_back({std::min(ab.x1, bb.x1), std::max(ab.x1, bb.x1)});
  } else {
    spans.push_back({ab.x0, ab.x1});
    spans.push_back({bb.x0, bb.x1});
    return true;
  }
  const int lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
  const int both0 = std::max(ab.x0, bb.x0), both1 = std::min(ab.x1, bb.x1);
  const size_t r = static_cast<size_t>(y - b.y), mine = spans.size();
  for (uint32_t k = br.rowStart[r]; k < br.rowStart[r + 1]; ++k) {
    const int x0 = std::max(both0, br.at[k] + lo), x1 = std::min(both1, br.at[k] + hi);
    if (x1 <= x0) continue;
    // The columns come in order: one that touches the span before extends it.
    if (spans.size() > mine && x0 <= spans.back().x1) spans.back().x1 = std::max(spans.back().x1, x1);
    else spans.push_back({x0, x1});
  }
  return true;
}

}  // namespace

bool AmbientLayers::Refresh(SDL_Renderer* renderer, Executor& executor, const DrawList& now, const DrawList& before) {
  size_t nowEnd = 0, wasEnd = 0;
  if (!made() || !(now.background == before.background) || !Fits(now, nowEnd) || !Fits(before, wasEnd)) return false;
  const auto& cmds = now.commands();
  const auto& was = before.commands();
  // Where a command may put pixels: its box, with room for rounding and for text that wraps.
  auto reach = [&](const DrawCmd& c) {
    const float m = c.kind == DrawCmd::label ? static_cast<float>(c.fontSize) * 2 : 2;
    return Box{static_cast<int>(std::floor(c.dst.x - m)), static_cast<int>(std::floor(c.dst.y - m)),
               static_cast<int>(std::ceil(c.dst.x + c.dst.w + m)), static_cast<int>(std::ceil(c.dst.y + c.dst.h + m))}
        .Cut({0, 0, w_, h_});
  };
  std::vector<Box> parts;
  auto compare = [&](size_t k, size_t j) {
    if (SameCommand(cmds[k], was[j])) return;
    Box b = reach(cmds[k]).Join(reach(was[j]));
    if (!b.empty()) parts.push_back(b);
  };
  for (size_t k = 0; k < first_; ++k) compare(k, k);
  for (size_t j = 0; nowEnd + j < cmds.size(); ++j) compare(nowEnd + j, wasEnd + j);
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i)
      for (size_t j = i + 1; j < parts.size() && !merged; ++j)
        if (parts[i].Overlaps(parts[j])) {
          parts[i] = parts[i].Join(parts[j]);
          parts.erase(parts.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  long long area = 0;
  for (const Box& b : parts) area += static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
  // A change over much of the window is drawn the ordinary way, and the layers made anew.
  if (area * 4 > static_cast<long long>(w_) * h_) return false;
  if (parts.empty()) return true;
  SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
  bool ok = layer && SDL_SetRenderTarget(renderer, layer) == 0;
  for (const Box& b : parts) {
    if (!ok) break;
    const SDL_Rect px{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    const Rect region{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(px.w), static_cast<float>(px.h)};
    const size_t at = static_cast<size_t>(b.y0) * static_cast<size_t>(w_) + static_cast<size_t>(b.x0);
    executor.RunPart(now, w_, h_, &region, 0, first_);
    ok = SDL_RenderReadPixels(renderer, &px, format_, under_.data() + at, w_ * 4) == 0;
    if (!ok) break;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &px);
    executor.RunPart(now, w_, h_, &region, nowEnd, cmds.size());
    ok = SDL_RenderReadPixels(renderer, &px, SDL_PIXELFORMAT_ARGB8888, over_.data() + at, w_ * 4) == 0;
    for (int y = b.y0; y < b.y1; ++y) FindOver(y);
  }
  if (layer) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(layer);
  }
  if (!ok) return false;
  for (const Box& b : parts) redo_.push_back({b.x0, b.y0, b.x1, b.y1});
  count_ = count_ - (wasEnd - first_) + (nowEnd - first_);
  end_ = nowEnd;
  return true;
}

void AmbientLayers::FindOver(int y) {
  const uint32_t* row = over_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
  int a = 0, b = w_;
  while (a < w_ && (row[a] >> 24) == 0) ++a;
  while (b > a && (row[b - 1] >> 24) == 0) --b;
  overFrom_[static_cast<size_t>(y)] = a;
  overTo_[static_cast<size_t>(y)] = b;
}

void AmbientLayers::Drop() {
  under_ = {};
  over_ = {};
  overFrom_ = {};
  overTo_ = {};
  count_ = first_ = end_ = 0;
  redo_.clear();
}

bool AmbientLayers::Make(SDL_Renderer* renderer, Executor& executor, const DrawList& list, int w, int h, uint32_t format) {
  Drop();
  if (w <= 0 || h <= 0 || !Blendable(format)) return false;
  const auto& cmds = list.commands();
  size_t first = cmds.size(), end = 0;
  for (size_t k = 0; k < cmds.size(); ++k)
    if (cmds[k].ambient) {
      first = std::min(first, k);
      end = k + 1;
    }
  if (first >= end) return false;
  for (size_t k = first; k < end; ++k)
    if (!cmds[k].ambient || !Place(executor, cmds[k], w, h)) return false;

  SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!layer) return false;
  bool ok = SDL_SetRenderTarget(renderer, layer) == 0;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (ok) {
    under_.resize(n);
    executor.RunPart(list, w, h, nullptr, 0, first);  // from the background up
    ok = SDL_RenderReadPixels(renderer, nullptr, format, under_.data(), w * 4) == 0;
  }
  if (ok) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    over_.resize(n);
    executor.RunPart(list, w, h, nullptr, end, cmds.size());
    ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, over_.data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_DestroyTexture(layer);
  if (!ok) {
    Drop();
    return false;
  }
  w_ = w;
  h_ = h;
  // Most rows have nothing over them where a cloud passes: those columns are skipped.
  overFrom_.assign(static_cast<size_t>(h), 0);
  overTo_.assign(static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) FindOver(y);
  format_ = format;
  count_ = cmds.size();
  first_ = first;
  end_ = end;
  return true;
}

// The ambient run of a frame that fits the layers: its commands [first, end) are all ambient,
// with as many others under them and over them as the layers hold; false when it doesn't fit.
bool AmbientLayers::Fits(const DrawList& frame, size_t& end) const {
  const auto& cmds = frame.commands();
  const size_t others = count_ - (end_ - first_);
  if (cmds.size() < others) return false;
  end = first_ + (cmds.size() - others);
  for (size_t k = 0; k < cmds.size(); ++k)
    if (cmds[k].ambient != (k >= first_ && k < end)) return false;
  return true;
}

bool AmbientLayers::Compose(const DrawList& now, const DrawList& before, Executor& executor, SDL_Surface* target,
                            std::vector<SDL_Rect>& changed) {
  if (!made() || !target || target->w != w_ || target->h != h_ || target->format->format != format_) return false;
  size_t nowEnd = 0, wasEnd = 0;
  if (!Fits(now, nowEnd) || !Fits(before, wasEnd)) return false;
  const auto& cmds = now.commands();
  const auto& was = before.commands();
  std::vector<Placed> placed;
  placed.reserve(nowEnd - first_);
  for (size_t k = first_; k < nowEnd; ++k) {
    auto p = Place(executor, cmds[k], w_, h_);
    if (!p) return false;
    placed.push_back(std::move(*p));
  }
  // A pixel changes only where an ambient picture was or is that isn't the same as before.
  // Pictures that came or went leave no pairs to match: all their places are redrawn then.
  std::vector<Move> moves;
  const bool paired = nowEnd - first_ == wasEnd - first_;
  for (size_t i = 0; first_ + i < std::max(nowEnd, wasEnd); ++i) {
    const size_t k = first_ + i;
    if (paired && SameCommand(cmds[k], was[k])) continue;
    Move m;
    if (k < nowEnd) m.is = placed[i];
    if (k < wasEnd) {
      m.was = Place(executor, was[k], w_, h_);
      if (!m.was) return false;
    }
    m.box = (m.is ? m.is->box : Box{}).Join(m.was ? m.was->box : Box{});
    if (!m.box.empty()) moves.push_back(std::move(m));
  }
  // Overlapping places become one box, so no pixel is composed twice.
  // Parts of the layers drawn again since the last frame are composed whole.
  std::vector<Area> boxes;
  for (const Move& m : moves) boxes.push_back({m.box, !paired});
  for (const Part& p : redo_) boxes.push_back({Box{p.x0, p.y0, p.x1, p.y1}, true});
  redo_.clear();
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
        if (boxes[i].box.Overlaps(boxes[j].box)) {
          boxes[i] = {boxes[i].box.Join(boxes[j].box), boxes[i].whole || boxes[j].whole};
          boxes.erase(boxes.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  if (boxes.empty()) return true;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  std::vector<uint8_t> groups;
  std::vector<Span> spans;
  for (const auto& [b, whole] : boxes) {
    for (int y = b.y0; y < b.y1; ++y) {
      // Only the columns that change: a drifting cloud's inside looks the same a pixel on.
      spans.clear();
      if (whole) spans.push_back({b.x0, b.x1});
      for (const Move& m : moves) {
        if (whole || m.box.x0 < b.x0 || m.box.x1 > b.x1 || y < m.box.y0 || y >= m.box.y1) continue;
        if (!m.was || !m.is || !SlideSpans(m, y, BreaksOf(m.is->pic), spans)) {
          groups.assign(static_cast<size_t>((b.x1 - b.x0 + 3) / 4) + 1, 0);
          MarkRow(m, y, b.x0, b.x1, groups.data());
          for (int g = 0, n = (b.x1 - b.x0 + 3) / 4; g < n; ++g)
            if (groups[static_cast<size_t>(g)]) spans.push_back({b.x0 + 4 * g, std::min(b.x1, b.x0 + 4 * g + 4)});
        }
      }
      if (spans.empty()) continue;
      std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.x0 < q.x0; });
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w_);
      for (size_t i = 0; i < spans.size();) {
        // Spans a few pixels apart are composed as one: fewer, longer runs.
        int r0 = spans[i].x0, r1 = spans[i].x1;
        for (++i; i < spans.size() && spans[i].x0 <= r1 + 8; ++i) r1 = std::max(r1, spans[i].x1);
        r0 = std::max(r0, b.x0);
        r1 = std::min(r1, b.x1);
        if (r1 <= r0) continue;
        std::memcpy(row + r0, under_.data() + at + r0, static_cast<size_t>(r1 - r0) * sizeof(uint32_t));
        for (const Placed& p : placed) {
          if (y < p.box.y0 || y >= p.box.y1) continue;
          const int x0 = std::max(r0, p.box.x0), x1 = std::min(r1, p.box.x1);
          if (x1 <= x0) continue;
          const uint32_t* src = p.pic.pixels->data() + static_cast<size_t>(y - p.pic.y) * static_cast<size_t>(p.pic.w) + (x0 - p.pic.x);
          BlendOver(row + x0, src, x1 - x0);
        }
        const int o0 = std::max(r0, overFrom_[static_cast<size_t>(y)]), o1 = std::min(r1, overTo_[static_cast<size_t>(y)]);
        if (o1 > o0) BlendOver(row + o0, over_.data() + at + o0, o1 - o0);
      }
    }
    changed.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

}  // namespace qy::sdl
