// The draw-list executor.
//   [SECTION] Fonts (shared by every executor)
//   [SECTION] Sprite textures
//   [SECTION] Text
//   [SECTION] Running a list
#include "platform/sdl/executor.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <atomic>
#include <future>
#include <list>
#include <system_error>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/log.hpp"
#include "platform/render/clip.hpp"
#include "platform/render/draw_list.hpp"

namespace qy::sdl {
namespace {

// [SECTION] Fonts (shared by every executor)

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Fonts {
  std::map<std::pair<int, bool>, TTF_Font*> open;
  bool failed[2] = {false, false};
};
Fonts& F() {
  static Fonts f;
  return f;
}

TTF_Font* FontFor(int px, bool bold) {
  px = std::clamp(px, 4, 400);
  auto& f = F();
  if (f.failed[bold]) return nullptr;
  auto key = std::make_pair(px, bold);
  if (auto it = f.open.find(key); it != f.open.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
    f.failed[0] = f.failed[1] = true;
    return nullptr;
  }
  const char* path = bold ? kFontBold : kFontRegular;
  TTF_Font* font = TTF_OpenFont(path, px);
  if (!font) {
    Log::Error(std::string("Text is not drawn: the font ") + path + " could not be opened (" + TTF_GetError() +
               "); install fonts-dejavu-core");
    f.failed[bold] = true;
    return nullptr;
  }
  // Fonts outlive every executor; a process that never shuts rendering down still closes them.
  if (f.open.empty()) {
    static bool registered = false;
    if (!registered) {
      registered = true;
      std::atexit(CloseFonts);
    }
  }
  f.open[key] = font;
  return font;
}

// [SECTION] Sprite textures

// A copy of (a region of) a sprite at the size it is drawn, for renderers that scale slowly.
struct ScaledTexture {
  SDL_Rect src{};
  int w = 0, h = 0;
  SDL_Rect part{};           // the part of the w x h copy it holds (all of it, or what the view shows)
  uint32_t tint = 0xFFFFFF;  // 0xRRGGBB baked in: untinted blits take the renderer's fast path
  uint8_t alpha = 255;       // baked in too: blits without an alpha modulation are faster
  SDL_Texture* tex = nullptr;
  long long used = 0;
  bool opaque = false;  // every pixel fully opaque: copied without blending
};
constexpr size_t kScaledPerSprite = 4;

struct SpriteTexture {
  SpriteRef keep;  // the cache holds the sprite, so the key never names a freed one
  SDL_Texture* tex = nullptr;  // at the sprite's own size, made when first drawn so
  bool failed = false;         // reported once
  bool moves = false;          // drawn at another place since: its copies are made whole
  std::vector<ScaledTexture> scaled;
  // Premultiplied pixels for a compositor that blends ambient motion itself: at its own size,
  // and copies at the sizes it was drawn (made without a texture; a flickering sparkle has many).
  std::shared_ptr<const std::vector<uint32_t>> premultiplied;
  struct Copy {
    uint32_t tint;
    uint8_t alpha;
    int w, h;
    SDL_Rect src;
    std::shared_ptr<const std::vector<uint32_t>> px;
    long long used;
  };
  std::vector<Copy> copies;
};
constexpr size_t kCopiesPerSprite = 64;

// A pixel's alpha modulated as the blit modulates it, for a copy with the alpha baked in.
uint32_t BakeAlpha(uint32_t argb, uint8_t alpha) { return ((argb >> 24) * alpha / 255) << 24 | (argb & 0xFFFFFF); }

// 0xAARRGGBB with straight alpha to premultiplied, rounded as the blend rounds.
uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto mul = [a](uint32_t c) { uint32_t t = c * a + 128; return (t + (t >> 8)) >> 8; };
  return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

// Pictures at least this large (backgrounds, map tiles, panels) give their pixels back once they
// are textures, in a window; smaller ones keep them for the next copy at another size.
constexpr long long kForgetPixelsFrom = 256 * 256;

// Weights of the source pixels that cover each target pixel (area averaging: smooth when
// shrinking, a soft nearest when growing).
struct Tap {
  int first = 0;
  std::vector<float> w;
};
std::vector<Tap> Taps(int srcLen, int dstLen) {
  std::vector<Tap> taps(static_cast<size_t>(dstLen));
  double scale = static_cast<double>(srcLen) / dstLen;
  for (int i = 0; i < dstLen; ++i) {
    double a = i * scale, b = (i + 1) * scale;
    if (scale < 1) {  // growing: one source pixel, or a blend of two at the seam
      a = (i + 0.5) * scale - 0.5;
      int f = static_cast<int>(std::floor(a));
      double t = a - f;
      Tap& tp = taps[static_cast<size_t>(i)];
      int f0 = std::clamp(f, 0, srcLen - 1), f1 = std::clamp(f + 1, 0, srcLen - 1);
      tp.first = f0;
      if (f1 == f0) tp.w = {1.0f};
      else tp.w = {static_cast<float>(1 - t), static_cast<float>(t)};
      continue;
    }
    int f = static_cast<int>(std::floor(a)), l = std::min(srcLen, static_cast<int>(std::ceil(b)));
    Tap& tp = taps[static_cast<size_t>(i)];
    tp.first = f;
    for (int k = f; k < l; ++k) tp.w.push_back(static_cast<float>((std::min<double>(b, k + 1) - std::max<double>(a, k)) / scale));
  }
  return taps;
}

// Each channel of n pixels (0xAARRGGBB) becomes (channel * ia + c) >> 8, where c already holds
// the colour's share and the rounding; alpha stays.
void BlendRow(uint32_t* px, int n, uint32_t ia, uint32_t cb, uint32_t cg, uint32_t cr) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const short m = static_cast<short>(ia);
  const __m128i mul = _mm_setr_epi16(m, m, m, 256, m, m, m, 256);
  const __m128i add = _mm_setr_epi16(static_cast<short>(cb), static_cast<short>(cg), static_cast<short>(cr), 0,
                                     static_cast<short>(cb), static_cast<short>(cg), static_cast<short>(cr), 0);
  for (; x + 4 <= n; x += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), mul), add), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), mul), add), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    uint32_t p = px[x];
    uint32_t b = ((p & 0xFF) * ia + cb) >> 8, g = (((p >> 8) & 0xFF) * ia + cg) >> 8, r = (((p >> 16) & 0xFF) * ia + cr) >> 8;
    px[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
}

// Rounds a non-negative value to the nearest whole number (ties up), without a libm call.
inline uint32_t Round255(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Taps laid out flat: output i reads `count[i]` source pixels from `first[i]`, weights from `at[i]`.
struct FlatTaps {
  std::vector<int> first, count, at;
  std::vector<float> w;
  size_t widest = 1;
  explicit FlatTaps(const std::vector<Tap>& taps) {
    for (const Tap& t : taps) {
      first.push_back(t.first);
      count.push_back(static_cast<int>(t.w.size()));
      at.push_back(static_cast<int>(w.size()));
      w.insert(w.end(), t.w.begin(), t.w.end());
      widest = std::max(widest, t.w.size());
    }
  }
};

// Output rows [y0, y1) of Resample. Source rows are resampled across once each and kept only
// while an output row still needs them: a few rows of floats, not a float copy of the picture.
void ResampleRows(const std::vector<uint32_t>& px, int pitch, SDL_Rect src, int w, const FlatTaps& tx,
                  const FlatTaps& ty, const float (&mul)[3], int y0, int y1, uint32_t* out, int outPitch) {
  const size_t slots = ty.widest;
  std::vector<float> rows(slots * static_cast<size_t>(w) * 4);
  std::vector<int> held(slots, -1);
  auto across = [&](int y) -> const float* {
    const size_t slot = static_cast<size_t>(y) % slots;
    float* o = rows.data() + slot * static_cast<size_t>(w) * 4;
    if (held[slot] == y) return o;
    held[slot] = y;
    const uint32_t* row = px.data() + static_cast<size_t>(src.y + y) * pitch + src.x;
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      const uint32_t* p = row + tx.first[static_cast<size_t>(x)];
      const float* wk = tx.w.data() + tx.at[static_cast<size_t>(x)];
      for (int k = 0, n = tx.count[static_cast<size_t>(x)]; k < n; ++k) {
        const uint32_t v = p[k];
        const float pa = static_cast<float>(v & 0xFF) * wk[k];
        r += static_cast<float>(v >> 24) * pa;
        g += static_cast<float>((v >> 16) & 0xFF) * pa;
        b += static_cast<float>((v >> 8) & 0xFF) * pa;
        a += pa;
      }
      float* d = o + static_cast<ptrdiff_t>(x) * 4;
      d[0] = r, d[1] = g, d[2] = b, d[3] = a;
    }
    return o;
  };
  std::vector<float> acc(static_cast<size_t>(w) * 4);
  for (int y = y0; y < y1; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const float* wk = ty.w.data() + ty.at[static_cast<size_t>(y)];
    for (int k = 0, n = ty.count[static_cast<size_t>(y)]; k < n; ++k) {
      const float* r = across(ty.first[static_cast<size_t>(y)] + k);
      const float f = wk[k];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += r[i] * f;
    }
    uint32_t* o = out + static_cast<size_t>(y) * outPitch;
    for (int x = 0; x < w; ++x) {
      const float* p = &acc[static_cast<size_t>(x) * 4];
      uint32_t a = Round255(p[3]);
      uint32_t rgb[3] = {0, 0, 0};
      if (p[3] > 0) {
        const float inv = 1.0f / p[3];
        for (int c = 0; c < 3; ++c) rgb[c] = Round255(p[c] * inv * mul[c]);
      }
      o[x] = (a << 24) | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
  }
}

// Resamples a region of 0xRRGGBBAA pixels to w x h, as 0xAARRGGBB rows `outPitch` pixels apart
// in `out` (a locked texture), with premultiplied averaging so transparent edges don't darken.
// A large picture (a background) is cut into bands of rows made side by side on a few threads.
// Only the `part` of the w x h result is made, its pixels the same as in the whole.
struct Resampling {
  std::shared_ptr<const std::vector<uint32_t>> px;
  int pitch;
  SDL_Rect src;
  int w, h;  // of the part made
  FlatTaps tx, ty;
  float mul[3];
  uint32_t* out;
  int outPitch;
  int bands;

  Resampling(std::shared_ptr<const std::vector<uint32_t>> pixels, int pitch_, SDL_Rect src_, int fullW, int fullH,
             SDL_Rect part, uint32_t tint, uint32_t* out_, int outPitch_)
      : px(std::move(pixels)), pitch(pitch_), src(src_), w(part.w), h(part.h),
        tx(Slice(Taps(src_.w, fullW), part.x, part.w)), ty(Slice(Taps(src_.h, fullH), part.y, part.h)),
        mul{static_cast<float>(tint >> 16) / 255.0f, static_cast<float>((tint >> 8) & 0xFF) / 255.0f,
            static_cast<float>(tint & 0xFF) / 255.0f},
        out(out_), outPitch(outPitch_) {
    constexpr long long kBandPixels = 32 * 1024;
    bands = static_cast<int>(std::min<long long>(
        {static_cast<long long>(w) * h / kBandPixels + 1, std::max(1u, std::thread::hardware_concurrency()), 8, h}));
  }
  void Band(int b) const {
    ResampleRows(*px, pitch, src, w, tx, ty, mul, h * b / bands, h * (b + 1) / bands, out, outPitch);
  }
  static std::vector<Tap> Slice(std::vector<Tap> taps, int first, int count) {
    return std::vector<Tap>(taps.begin() + first, taps.begin() + first + count);
  }
};

// Makes every band of every resampling, side by side on a few threads.
void RunBands(const std::vector<const Resampling*>& work) {
  std::vector<std::pair<const Resampling*, int>> bands;
  for (const Resampling* r : work)
    for (int b = 0; b < r->bands; ++b) bands.emplace_back(r, b);
  const size_t n = std::min<size_t>({bands.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t k; (k = next++) < bands.size();) bands[k].first->Band(bands[k].second);
  };
  std::vector<std::thread> helpers;
  try {
    for (size_t t = 1; t < n; ++t) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // Fewer helpers: the bands are made all the same.
  }
  run();
  for (auto& t : helpers) t.join();
}

// [SECTION] Text

struct TextTexture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;  // output pixels
};

constexpr size_t kTextCacheSize = 256;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void CloseFonts() {
  auto& f = F();
  if (TTF_WasInit())
    for (auto& [k, font] : f.open) TTF_CloseFont(font);
  f.open.clear();
  f.failed[0] = f.failed[1] = false;
}

struct Executor::Impl {
  SDL_Renderer* r;
  float pixelScale = 1.0f;
  Stats stats;
  long long runs = 0;
  std::unordered_map<const Sprite*, SpriteTexture> sprites;
  // Least recently used at the back.
  std::list<std::pair<std::string, TextTexture>> textLru;
  std::unordered_map<std::string, std::list<std::pair<std::string, TextTexture>>::iterator> textIndex;
  std::vector<Rect> pieces;

  ~Impl() {
    if (veil.tex) SDL_DestroyTexture(veil.tex);
    for (auto& [k, t] : sprites) Release(t);
    for (auto& [k, t] : textLru) SDL_DestroyTexture(t.tex);
  }

  bool prescale = false;  // the software renderer: blits at 1:1 are several times cheaper
  long long copyUses = 0;  // picture copies handed out, for their least recently used
  bool lastOpaque = false;  // of the texture ScaledOf gave last

  static void Release(SpriteTexture& t) {
    SDL_DestroyTexture(t.tex);
    for (auto& sc : t.scaled) SDL_DestroyTexture(sc.tex);
    t.scaled.clear();
    t.copies.clear();
    t.premultiplied.reset();
  }

  // The cache entry of a sprite, made empty on first sight.
  SpriteTexture& EntryOf(const SpriteRef& sp) {
    auto [it, fresh] = sprites.try_emplace(sp.get());
    if (fresh) it->second.keep = sp;
    return it->second;
  }

  bool forgetPixels = false;
  std::vector<const Sprite*> uploaded;  // this run, for Forget at its end

  static bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  // A pre-scaled copy: the sprite's region at w x h output pixels, tinted and with its alpha
  // baked in; at least its part `shown` is wanted.
  struct ScaleKey {
    SDL_Rect src;
    int w, h;
    SDL_Rect shown;
    uint32_t tint;
    uint8_t alpha;
    bool Same(const ScaledTexture& sc) const { return Same(sc.src, sc.w, sc.h, sc.tint, sc.alpha); }
    bool Same(const ScaleKey& k) const { return Same(k.src, k.w, k.h, k.tint, k.alpha); }
    bool Same(const SDL_Rect& s, int sw, int sh, uint32_t st, uint8_t sa) const {
      return sw == w && sh == h && st == tint && sa == alpha && s.x == src.x && s.y == src.y && s.w == src.w && s.h == src.h;
    }
  };

  // The copy made already, or none; then `part` is what a new one is to hold. A picture reaching
  // past the view on every side (a backdrop) is made only where it shows, until it is drawn
  // elsewhere: from then on it is made whole, so moving (a scrolling map) never makes it again.
  ScaledTexture* FindScaled(SpriteTexture& entry, const ScaleKey& key, SDL_Rect& part) {
    const SDL_Rect whole{0, 0, key.w, key.h};
    bool elsewhere = false;
    for (auto& sc : entry.scaled)
      if (key.Same(sc)) {
        if (!Holds(sc.part, key.shown)) {
          elsewhere = true;
          continue;
        }
        part = sc.part;
        return &sc;
      }
    if (elsewhere && !entry.moves) {
      entry.moves = true;
      // The part made for the old place is of no use at the new one.
      std::erase_if(entry.scaled, [&](const ScaledTexture& sc) {
        if (!key.Same(sc) || Holds(sc.part, whole)) return false;
        SDL_DestroyTexture(sc.tex);
        return true;
      });
    }
    part = entry.moves ? whole : key.shown;
    return nullptr;
  }

  // A copy being made: its texture is locked and its rows are resampled into it.
  struct Making {
    const SpriteRef* sprite;
    ScaleKey key;
    SDL_Rect part;
    SDL_Texture* tex;
    std::unique_ptr<Resampling> rows;
  };

  std::optional<Making> BeginScaled(const SpriteRef& sp, const ScaleKey& key, SDL_Rect part) {
    auto pixels = sp->pixels();
    if (!pixels || pixels->size() < static_cast<size_t>(sp->width) * static_cast<size_t>(sp->height)) return std::nullopt;
    // Resampled straight into the locked texture: no second copy of a large picture.
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
    void* locked = nullptr;
    int lockedPitch = 0;
    if (!tex) return std::nullopt;
    if (SDL_LockTexture(tex, nullptr, &locked, &lockedPitch) != 0) {
      SDL_DestroyTexture(tex);
      return std::nullopt;
    }
    auto rows = std::make_unique<Resampling>(std::move(pixels), sp->width, key.src, key.w, key.h, part, key.tint,
                                             static_cast<uint32_t*>(locked), lockedPitch / 4);
    return Making{&sp, key, part, tex, std::move(rows)};
  }

  ScaledTexture& FinishScaled(SpriteTexture& entry, Making& m) {
    uint32_t* out = m.rows->out;
    const int outPitch = m.rows->outPitch, pw = m.part.w, ph = m.part.h;
    const uint8_t alpha = m.key.alpha;
    if (alpha < 255)
      for (int y = 0; y < ph; ++y)
        for (uint32_t* p = out + static_cast<ptrdiff_t>(y) * outPitch, *e = p + pw; p < e; ++p)
          *p = BakeAlpha(*p, alpha);
    bool opaque = true;
    for (int y = 0; y < ph && opaque; ++y)
      opaque = std::all_of(out + static_cast<ptrdiff_t>(y) * outPitch, out + static_cast<ptrdiff_t>(y) * outPitch + pw,
                           [](uint32_t p) { return (p >> 24) == 0xFF; });
    SDL_UnlockTexture(m.tex);
    uploaded.push_back(m.sprite->get());
    SDL_SetTextureBlendMode(m.tex, SDL_BLENDMODE_BLEND);
    auto& list = entry.scaled;
    if (list.size() >= kScaledPerSprite) {
      auto old = std::min_element(list.begin(), list.end(), [](auto& a, auto& b) { return a.used < b.used; });
      SDL_DestroyTexture(old->tex);
      list.erase(old);
    }
    list.push_back({m.key.src, m.key.w, m.key.h, m.part, m.key.tint, m.key.alpha, m.tex, runs, opaque});
    return list.back();
  }

  // The copy for this key, made now if it isn't yet; `part` says what it holds.
  SDL_Texture* ScaledOf(const SpriteRef& sp, const ScaleKey& key, SDL_Rect& part) {
    SpriteTexture& entry = EntryOf(sp);
    if (entry.failed) return nullptr;
    ScaledTexture* sc = FindScaled(entry, key, part);
    if (!sc) {
      auto making = BeginScaled(sp, key, part);
      if (!making) return nullptr;
      RunBands({making->rows.get()});
      sc = &FinishScaled(entry, *making);
    }
    sc->used = runs;
    lastOpaque = sc->opaque;
    return sc->tex;
  }

  // The copy an image command is drawn through, when it is drawn through one, and where.
  struct Prescaled {
    ScaleKey key;
    int x, y;  // of the whole copy
  };
  std::optional<Prescaled> PrescaledOf(const DrawCmd& c, int w, int h) const {
    if (!prescale || pixelScale != 1.0f || !c.sprite || c.sprite->width <= 0 || c.sprite->height <= 0) return std::nullopt;
    const SDL_Rect src = SourceOf(c);
    // Whole pixels at the drawn size, so the blit doesn't scale.
    // The size comes from the drawn size alone, not from rounded edges: the same sprite at the
    // same size anywhere on screen then shares one pre-scaled copy. Rounding up never leaves
    // a seam between neighbours (masks cut any overlap).
    float x0 = std::round(c.dst.x), y0 = std::round(c.dst.y);
    int tw = static_cast<int>(std::ceil(c.dst.w - 0.01f)), th = static_cast<int>(std::ceil(c.dst.h - 0.01f));
    if (tw <= 0 || th <= 0) return std::nullopt;
    uint32_t tint = (uint32_t{Byte(c.color.r)} << 16) | (uint32_t{Byte(c.color.g)} << 8) | Byte(c.color.b);
    // Ambient motion keeps its alpha (a see-through cloud drifting): it goes into the copy.
    const uint8_t baked = c.ambient ? Byte(c.color.a) : uint8_t{255};
    if (!((tw != src.w || th != src.h || tint != 0xFFFFFF || baked < 255) && tw * th <= 1 << 20 && !c.transient))
      return std::nullopt;
    // What the view shows of a picture that covers all of it; otherwise the whole.
    SDL_Rect shown{0, 0, tw, th};
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    if (ix <= 0 && iy <= 0 && ix + tw >= w && iy + th >= h) shown = {-ix, -iy, w, h};
    return Prescaled{{src, tw, th, shown, tint, baked}, ix, iy};
  }

  std::optional<Executor::Picture> PictureOf(const DrawCmd& c, int w, int h) {
    if (c.kind != DrawCmd::image || !c.sprite || c.masked || !prescale || pixelScale != 1.0f) return std::nullopt;
    if (c.sprite->width <= 0 || c.sprite->height <= 0 || std::ceil(c.dst.w - 0.01f) <= 0 || std::ceil(c.dst.h - 0.01f) <= 0)
      return std::nullopt;
    if (auto p = PrescaledOf(c, w, h)) {
      // Its alpha goes into the copy, or it must need no modulation at all.
      if (p->key.alpha == 255 && Byte(c.color.a) != 255) return std::nullopt;
      SpriteTexture& entry = EntryOf(c.sprite);
      const ScaleKey& k = p->key;
      ++copyUses;
      for (auto& cp : entry.copies)
        if (k.Same(cp.src, cp.w, cp.h, cp.tint, cp.alpha)) {
          cp.used = copyUses;
          return Executor::Picture{cp.px, p->x, p->y, k.w, k.h};
        }
      auto pixels = c.sprite->pixels();
      if (!pixels || pixels->size() < static_cast<size_t>(c.sprite->width) * static_cast<size_t>(c.sprite->height))
        return std::nullopt;
      // Made as the texture copy is: the same resampling, then its alpha baked in the same way.
      auto px = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(k.w) * static_cast<size_t>(k.h));
      Resampling rows(std::move(pixels), c.sprite->width, k.src, k.w, k.h, SDL_Rect{0, 0, k.w, k.h}, k.tint, px->data(), k.w);
      RunBands({&rows});
      for (uint32_t& v : *px) {
        v = Premultiply(k.alpha < 255 ? BakeAlpha(v, k.alpha) : v);
      }
      if (entry.copies.size() >= kCopiesPerSprite)
        entry.copies.erase(std::min_element(entry.copies.begin(), entry.copies.end(),
                                            [](const auto& a, const auto& b) { return a.used < b.used; }));
      entry.copies.push_back({k.tint, k.alpha, k.w, k.h, k.src, px, copyUses});
      return Executor::Picture{std::move(px), p->x, p->y, k.w, k.h};
    }
    // Otherwise it is blitted as it is: whole, untinted, unscaled, on whole pixels.
    const SDL_Rect src = SourceOf(c);
    const Sprite& sp = *c.sprite;
    if (src.x != 0 || src.y != 0 || src.w != sp.width || src.h != sp.height || c.dst.w != float(sp.width) ||
        c.dst.h != float(sp.height) || c.dst.x != std::round(c.dst.x) || c.dst.y != std::round(c.dst.y) ||
        Byte(c.color.r) != 255 || Byte(c.color.g) != 255 || Byte(c.color.b) != 255 || Byte(c.color.a) != 255)
      return std::nullopt;
    SpriteTexture& entry = EntryOf(c.sprite);
    if (!entry.premultiplied) {
      auto pixels = sp.pixels();
      if (!pixels || pixels->size() < static_cast<size_t>(sp.width) * static_cast<size_t>(sp.height)) return std::nullopt;
      auto pm = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(sp.width) * static_cast<size_t>(sp.height));
      std::transform(pixels->begin(), pixels->begin() + static_cast<ptrdiff_t>(pm->size()), pm->begin(),
                     [](uint32_t rgba) { return Premultiply((rgba >> 8) | (rgba << 24)); });
      entry.premultiplied = std::move(pm);
    }
    return Executor::Picture{entry.premultiplied, static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), sp.width, sp.height};
  }

  // The region of the sprite a command draws.
  static SDL_Rect SourceOf(const DrawCmd& c) {
    SDL_Rect src{0, 0, c.sprite->width, c.sprite->height};
    if (c.src.w > 0 && c.src.h > 0) {
      src = {static_cast<int>(std::lround(c.src.x)), static_cast<int>(std::lround(c.src.y)),
             std::max(1, static_cast<int>(std::lround(c.src.w))), std::max(1, static_cast<int>(std::lround(c.src.h)))};
    }
    src.x = std::clamp(src.x, 0, c.sprite->width - 1);
    src.y = std::clamp(src.y, 0, c.sprite->height - 1);
    src.w = std::min(src.w, c.sprite->width - src.x);
    src.h = std::min(src.h, c.sprite->height - src.y);
    return src;
  }

  // Makes the copies a run will need that aren't made yet, all side by side: a first frame
  // waits for the largest, not for each in turn.
  void ScaleTogether(const std::vector<const DrawCmd*>& images, int w, int h) {
    std::vector<Making> making;
    for (const DrawCmd* c : images) {
      auto p = PrescaledOf(*c, w, h);
      if (!p) continue;
      SpriteTexture& entry = EntryOf(c->sprite);
      SDL_Rect part{};
      if (entry.failed || FindScaled(entry, p->key, part)) continue;
      // Drawn twice this run (a tile repeated): made once.
      bool twice = std::any_of(making.begin(), making.end(), [&](const Making& m) {
        return m.sprite->get() == c->sprite.get() && m.key.Same(p->key) && Holds(m.part, p->key.shown);
      });
      if (twice) continue;
      if (auto m = BeginScaled(c->sprite, p->key, part)) making.push_back(std::move(*m));
    }
    if (making.empty()) return;
    std::vector<const Resampling*> work;
    for (auto& m : making) work.push_back(m.rows.get());
    RunBands(work);
    for (auto& m : making) FinishScaled(EntryOf(*m.sprite), m);
  }

  SDL_Texture* TextureOf(const SpriteRef& sp) {
    SpriteTexture& entry = EntryOf(sp);
    if (entry.tex || entry.failed) return entry.tex;
    SDL_Texture* tex = nullptr;
    auto pixels = sp->pixels();
    if (pixels && sp->width > 0 && sp->height > 0 &&
        pixels->size() >= static_cast<size_t>(sp->width) * static_cast<size_t>(sp->height)) {
      // ARGB8888: the software renderer has fast blitters for it, none for RGBA8888 targets.
      tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sp->width, sp->height);
      if (tex) {
        // Converted a band of rows at a time, so a large picture needs no second copy.
        constexpr int kBand = 64;
        std::vector<uint32_t> argb(static_cast<size_t>(sp->width) * std::min(kBand, sp->height));
        for (int y0 = 0; y0 < sp->height; y0 += kBand) {
          const int rows = std::min(kBand, sp->height - y0);
          const uint32_t* from = pixels->data() + static_cast<size_t>(y0) * sp->width;
          for (size_t i = 0, n = static_cast<size_t>(sp->width) * rows; i < n; ++i) argb[i] = (from[i] >> 8) | (from[i] << 24);
          SDL_Rect band{0, y0, sp->width, rows};
          SDL_UpdateTexture(tex, &band, argb.data(), sp->width * 4);
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        uploaded.push_back(sp.get());
      } else {
        Log::Error("Sprite \"" + sp->name + "\" could not become a texture: " + SDL_GetError());
      }
    }
    entry.tex = tex;
    entry.failed = !tex;  // a failed one is remembered too, so it is reported once
    return tex;
  }

  // Large pictures made into textures this run let their pixels go (they can be made again).
  void ForgetUploaded() {
    if (forgetPixels)
      for (const Sprite* s : uploaded)
        if (static_cast<long long>(s->width) * s->height >= kForgetPixelsFrom) s->Forget();
    uploaded.clear();
  }

  bool HasTexture(const Sprite* s) const {
    auto it = sprites.find(s);
    return it != sprites.end() && (it->second.tex || !it->second.scaled.empty());
  }

  // Sprites nobody but this cache holds any more give their textures back.
  void Sweep() {
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.keep.use_count() == 1) {
        Release(it->second);
        it = sprites.erase(it);
      } else {
        ++it;
      }
    }
  }

  const TextTexture* TextOf(const std::string& line, int px, bool bold, SDL_Color col) {
    std::string key = line;
    key += '\x1f';
    key += std::to_string(px);
    key += bold ? 'b' : 'r';
    key.append(reinterpret_cast<const char*>(&col), sizeof col);
    if (auto it = textIndex.find(key); it != textIndex.end()) {
      textLru.splice(textLru.begin(), textLru, it->second);
      return &it->second->second;
    }
    TTF_Font* font = FontFor(px, bold);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{col.r, col.g, col.b, 255});
    if (!s) return nullptr;
    TextTexture t;
    t.tex = SDL_CreateTextureFromSurface(r, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!t.tex) return nullptr;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    textLru.emplace_front(key, t);
    textIndex[key] = textLru.begin();
    while (textLru.size() > kTextCacheSize) {
      SDL_DestroyTexture(textLru.back().second.tex);
      textIndex.erase(textLru.back().first);
      textLru.pop_back();
    }
    return &textLru.front().second;
  }

  // Wrapped lines by text, font and width: measuring a line shapes it, and a label is drawn
  // again whenever a moving cloud passes it.
  std::unordered_map<std::string, std::vector<std::string>> wraps;

  const std::vector<std::string>& WrapOf(const std::string& text, TTF_Font* font, int px, bool bold, float maxW) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px);
    key += bold ? 'b' : 'r';
    key.append(reinterpret_cast<const char*>(&maxW), sizeof maxW);
    key.append(reinterpret_cast<const char*>(&pixelScale), sizeof pixelScale);
    if (auto it = wraps.find(key); it != wraps.end()) return it->second;
    if (wraps.size() >= kTextCacheSize) wraps.clear();
    return wraps.emplace(std::move(key), Wrap(text, font, maxW)).first->second;
  }

  // Greedy word wrap to the width (logical pixels); explicit newlines always break.
  std::vector<std::string> Wrap(const std::string& text, TTF_Font* font, float maxW) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
      size_t nl = text.find('\n', start);
      std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (maxW <= 0) {
        lines.push_back(para);
      } else {
        std::string cur;
        size_t p = 0;
        while (p <= para.size()) {
          size_t sp = para.find(' ', p);
          std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
          std::string trial = cur.empty() ? word : cur + " " + word;
          // A line's first word stays on it whatever its width: no need to measure.
          int tw = 0, th = 0;
          if (!cur.empty()) TTF_SizeUTF8(font, trial.c_str(), &tw, &th);
          if (!cur.empty() && tw / pixelScale > maxW) {
            lines.push_back(cur);
            cur = word;
          } else {
            cur = trial;
          }
          if (sp == std::string::npos) break;
          p = sp + 1;
        }
        lines.push_back(cur);
      }
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return lines;
  }

  // [SECTION] Running a list

  // The part of the window this run may touch; none means all of it.
  bool hasRegion = false;
  SDL_Rect region{};

  static SDL_Rect ToSdl(const Rect& p) {
    return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h)};
  }

  // False when the piece lies wholly outside the region: nothing to draw.
  bool SetClip(const Rect* piece) {
    if (!piece) {
      SDL_RenderSetClipRect(r, hasRegion ? &region : nullptr);
      return true;
    }
    SDL_Rect c = ToSdl(*piece);
    if (hasRegion) {
      SDL_Rect both;
      if (!SDL_IntersectRect(&c, &region, &both)) return false;
      c = both;
    }
    SDL_RenderSetClipRect(r, &c);
    return true;
  }

  // Calls draw once per visible piece, with the clip set to it (or once, unclipped).
  template <class Draw>
  void ForPieces(const DrawCmd& c, int w, int h, Draw&& draw) {
    if (!c.masked && c.clip.w <= 0) {
      draw();
      return;
    }
    pieces = DrawPieces(c, static_cast<float>(w), static_cast<float>(h));
    for (const Rect& p : pieces) {
      if (!SetClip(&p)) continue;
      draw();
      ++stats.pieces;
    }
    if (!pieces.empty()) SetClip(nullptr);
  }

  void Image(const DrawCmd& c, int w, int h) {
    if (!c.sprite) {  // an image without a picture is a plain tinted rectangle
      Fill(c, w, h);
      return;
    }
    if (c.sprite->width <= 0 || c.sprite->height <= 0) return;
    const SDL_Rect src = SourceOf(c);
    SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    ++stats.images;
    if (prescale && pixelScale == 1.0f) {
      if (std::ceil(c.dst.w - 0.01f) <= 0 || std::ceil(c.dst.h - 0.01f) <= 0) return;
      if (auto p = PrescaledOf(c, w, h)) {
        SDL_Rect part{};
        if (SDL_Texture* sc = ScaledOf(c.sprite, p->key, part)) {
          SDL_SetTextureAlphaMod(sc, p->key.alpha < 255 ? 255 : Byte(c.color.a));
          // Opaque pictures (backgrounds, panels) skip the per-pixel blend.
          SDL_SetTextureBlendMode(sc, lastOpaque && c.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_Rect d{p->x + part.x, p->y + part.y, part.w, part.h};
          ForPieces(c, w, h, [&] { SDL_RenderCopy(r, sc, nullptr, &d); });
          return;
        }
      }
    }
    SDL_Texture* tex = TextureOf(c.sprite);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.color.a));
    ForPieces(c, w, h, [&] { SDL_RenderCopyF(r, tex, &src, &dst); });
  }

  // A large see-through fill (a pop-up's darkening) as a texture with the alpha in its pixels:
  // the software renderer blends those several times faster than a translucent fill.
  struct Veil {
    int w = 0, h = 0;
    uint32_t argb = 0;
    SDL_Texture* tex = nullptr;
  } veil;

  SDL_Texture* VeilOf(int w, int h, uint32_t argb) {
    if (veil.tex && veil.w == w && veil.h == h && veil.argb == argb) return veil.tex;
    if (!veil.tex || veil.w != w || veil.h != h) {
      if (veil.tex) SDL_DestroyTexture(veil.tex);
      veil.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!veil.tex) return nullptr;
      SDL_SetTextureBlendMode(veil.tex, SDL_BLENDMODE_BLEND);
    }
    veil.w = w;
    veil.h = h;
    veil.argb = argb;
    // Filled a band of rows at a time: the colour is all the veil needs to remember.
    std::vector<uint32_t> band(static_cast<size_t>(w) * std::min(h, 64), argb);
    for (int y0 = 0; y0 < h; y0 += 64) {
      SDL_Rect rows{0, y0, w, std::min(64, h - y0)};
      SDL_UpdateTexture(veil.tex, &rows, band.data(), w * 4);
    }
    return veil.tex;
  }

  SDL_Surface* target = nullptr;

  // Blends a see-through colour straight into the target's pixels, inside the command's clip and
  // the redraw region; false when that isn't possible here.
  bool BlendIntoTarget(const DrawCmd& c, int w, int h) {
    // Not while it draws into a texture (a layer of the window's picture): the pixels are there.
    if (SDL_GetRenderTarget(r)) return false;
    SDL_Surface* target = this->target;
    // A software renderer in a window draws on the window's surface.
    if (!target && prescale)
      if (SDL_Window* win = SDL_RenderGetWindow(r)) target = SDL_GetWindowSurface(win);
    if (!target || c.masked || pixelScale != 1.0f || target->format->BytesPerPixel != 4 ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888))
      return false;
    float x0 = std::max(0.0f, c.dst.x), y0 = std::max(0.0f, c.dst.y);
    float x1 = std::min(static_cast<float>(w), c.dst.x + c.dst.w), y1 = std::min(static_cast<float>(h), c.dst.y + c.dst.h);
    if (c.clip.w > 0) {
      x0 = std::max(x0, c.clip.x);
      y0 = std::max(y0, c.clip.y);
      x1 = std::min(x1, c.clip.x + c.clip.w);
      y1 = std::min(y1, c.clip.y + c.clip.h);
    }
    if (hasRegion) {
      x0 = std::max(x0, static_cast<float>(region.x));
      y0 = std::max(y0, static_cast<float>(region.y));
      x1 = std::min(x1, static_cast<float>(region.x + region.w));
      y1 = std::min(y1, static_cast<float>(region.y + region.h));
    }
    // Whole pixels, as the renderer's own fill covers them.
    int ix0 = static_cast<int>(std::round(x0)), iy0 = static_cast<int>(std::round(y0));
    int ix1 = static_cast<int>(std::round(x1)), iy1 = static_cast<int>(std::round(y1));
    ++stats.fills;
    if (ix1 <= ix0 || iy1 <= iy0) return true;
    // Everything queued so far must be in the pixels first.
    SDL_RenderFlush(r);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const uint32_t a = Byte(c.color.a), ia = 255 - a;
    const uint32_t cb = Byte(c.color.b) * a + 128, cg = Byte(c.color.g) * a + 128, cr = Byte(c.color.r) * a + 128;
    for (int y = iy0; y < iy1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
      BlendRow(row + ix0, ix1 - ix0, ia, cb, cg, cr);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
  }

  void Fill(const DrawCmd& c, int w, int h) {
    if (c.color.a > 0 && c.color.a < 1 && c.dst.w * c.dst.h >= 65536.0f && BlendIntoTarget(c, w, h)) return;
    if (prescale && pixelScale == 1.0f && c.color.a > 0 && c.color.a < 1 && c.dst.w * c.dst.h >= 65536.0f) {
      int tw = static_cast<int>(std::ceil(c.dst.w - 0.01f)), th = static_cast<int>(std::ceil(c.dst.h - 0.01f));
      uint32_t argb = (uint32_t{Byte(c.color.a)} << 24) | (uint32_t{Byte(c.color.r)} << 16) |
                      (uint32_t{Byte(c.color.g)} << 8) | Byte(c.color.b);
      if (SDL_Texture* v = tw * th <= 1 << 22 ? VeilOf(tw, th, argb) : nullptr) {
        SDL_Rect d{static_cast<int>(std::round(c.dst.x)), static_cast<int>(std::round(c.dst.y)), tw, th};
        ++stats.fills;
        ForPieces(c, w, h, [&] { SDL_RenderCopy(r, v, nullptr, &d); });
        return;
      }
    }
    SDL_SetRenderDrawBlendMode(r, c.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
    SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    ++stats.fills;
    ForPieces(c, w, h, [&] { SDL_RenderFillRectF(r, &dst); });
  }

  void Label(const DrawCmd& c, int w, int h) {
    if (c.text.empty() || c.color.a <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(c.fontSize * pixelScale)));
    TTF_Font* font = FontFor(px, c.bold);
    if (!font) return;
    ++stats.labels;
    SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255};
    const std::vector<std::string>& lines = WrapOf(c.text, font, px, c.bold, c.dst.w);
    float lineH = static_cast<float>(TTF_FontLineSkip(font)) / pixelScale;
    float total = lineH * static_cast<float>(lines.size());
    float y = c.dst.y;
    if (c.valign == TextVAlign::middle) y = c.dst.y + (c.dst.h - total) / 2;
    else if (c.valign == TextVAlign::bottom) y = c.dst.y + c.dst.h - total;
    for (const std::string& line : lines) {
      if (!line.empty()) {
        if (const TextTexture* t = TextOf(line, px, c.bold, col)) {
          float tw = t->w / pixelScale, th = t->h / pixelScale;
          float x = c.dst.x;
          if (c.align == TextAlign::center) x = c.dst.x + (c.dst.w - tw) / 2;
          else if (c.align == TextAlign::right) x = c.dst.x + c.dst.w - tw;
          // Whole pixels keep glyph edges sharp.
          SDL_FRect dst{std::round(x * pixelScale) / pixelScale, std::round(y * pixelScale) / pixelScale, tw, th};
          SDL_SetTextureAlphaMod(t->tex, Byte(c.color.a));
          ForPieces(c, w, h, [&] { SDL_RenderCopyF(r, t->tex, nullptr, &dst); });
        }
      }
      y += lineH;
    }
  }
};

Executor::Executor(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
  impl_->r = renderer;
  SDL_RendererInfo info{};
  impl_->prescale = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
  // A window's executor lives as long as the game and keeps its textures; offscreen ones
  // (screenshots) are short-lived and would only make the pixels again.
  impl_->forgetPixels = SDL_RenderGetWindow(renderer) != nullptr;
}
Executor::~Executor() = default;

void Executor::SetTargetSurface(SDL_Surface* surface) { impl_->target = surface; }
void Executor::SetPixelScale(float s) { impl_->pixelScale = s > 0 ? s : 1.0f; }
const Executor::Stats& Executor::stats() const { return impl_->stats; }
std::optional<Executor::Picture> Executor::PictureOf(const DrawCmd& c, int w, int h) { return impl_->PictureOf(c, w, h); }

void Executor::Run(const DrawList& list, int w, int h, const Rect* region) {
  RunPart(list, w, h, region, 0, list.size());
}

void Executor::RunPart(const DrawList& list, int w, int h, const Rect* region, size_t first, size_t end) {
  Impl& m = *impl_;
  m.stats = {};
  m.hasRegion = region != nullptr;
  if (region) m.region = Impl::ToSdl(*region);
  m.SetClip(nullptr);
  end = std::min(end, list.size());
  // Off the target nothing is drawn, and nothing needs a scaled copy or a text texture made
  // (pop-ups parked off screen, for one). Labels may spill past their box.
  const Rect view{0, 0, static_cast<float>(w) / m.pixelScale, static_cast<float>(h) / m.pixelScale};
  std::vector<const Sprite*> unpainted;
  const DrawCmd* cmds = list.commands().data();
  for (const DrawCmd* it = cmds + first; it < cmds + end; ++it)
    if (const DrawCmd& c = *it; c.kind == DrawCmd::image && c.sprite && !c.sprite->painted() && !m.HasTexture(c.sprite.get()) &&
                                c.dst.Overlaps(view))
      unpainted.push_back(c.sprite.get());
  // The pictures are painted (or read) while the target is cleared: the first clear of a
  // window touches all of its fresh pixels, as long as reading a frame's worth of pictures.
  std::future<void> painting;
  if (!unpainted.empty()) {
    try {
      painting = std::async(std::launch::async, [&unpainted] { PaintTogether(unpainted); });
    } catch (const std::system_error&) {
      PaintTogether(unpainted);
    }
  }
  if (first == 0) {
    const Color& bg = list.background;
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    if (region) SDL_RenderFillRect(m.r, &m.region);
    else SDL_RenderClear(m.r);
  }
  if (painting.valid()) painting.get();
  if (m.prescale && m.pixelScale == 1.0f) {
    std::vector<const DrawCmd*> images;
    for (const DrawCmd* it = cmds + first; it < cmds + end; ++it)
      if (it->kind == DrawCmd::image && it->sprite && it->dst.Overlaps(view) && (!region || it->dst.Overlaps(*region)))
        images.push_back(it);
    m.ScaleTogether(images, w, h);
  }
  for (const DrawCmd* it = cmds + first; it < cmds + end; ++it) {
    const DrawCmd& c = *it;
    // Off the view or the region a command has nothing to draw; labels may spill past their box.
    Rect reach = c.dst;
    if (c.kind == DrawCmd::label) {
      float spill = static_cast<float>(c.fontSize) * 2;
      reach = {c.dst.x - spill, c.dst.y - spill, c.dst.w + 2 * spill, c.dst.h + 2 * spill};
    }
    if (!reach.Overlaps(view)) continue;
    if (region && !reach.Overlaps(*region)) continue;
    switch (c.kind) {
      case DrawCmd::image: m.Image(c, w, h); break;
      case DrawCmd::fill: m.Fill(c, w, h); break;
      case DrawCmd::label: m.Label(c, w, h); break;
    }
  }
  m.hasRegion = false;
  SDL_RenderSetClipRect(m.r, nullptr);
  m.ForgetUploaded();
  if (++m.runs % 600 == 0) m.Sweep();
  m.stats.textures = m.sprites.size();
  for (auto& [k, t] : m.sprites)
    for (auto& sc : t.scaled) m.stats.scaledPixels += static_cast<long long>(sc.part.w) * sc.part.h;
  m.stats.textTextures = m.textLru.size();
}

}  // namespace qy::sdl
