// The draw-list executor.
//   [SECTION] Fonts (shared by every executor)
//   [SECTION] Sprite textures
//   [SECTION] Text
//   [SECTION] Running a list
#include "platform/sdl/executor.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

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
  f.open[key] = font;
  return font;
}

// [SECTION] Sprite textures

struct SpriteTexture {
  SpriteRef keep;  // the cache holds the sprite, so the key never names a freed one
  SDL_Texture* tex = nullptr;
};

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
    for (auto& [k, t] : sprites) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : textLru) SDL_DestroyTexture(t.tex);
  }

  SDL_Texture* TextureOf(const SpriteRef& sp) {
    if (auto it = sprites.find(sp.get()); it != sprites.end()) return it->second.tex;
    SDL_Texture* tex = nullptr;
    if (sp->rgba && sp->width > 0 && sp->height > 0 &&
        sp->rgba->size() >= static_cast<size_t>(sp->width) * static_cast<size_t>(sp->height)) {
      tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, sp->width, sp->height);
      if (tex) {
        SDL_UpdateTexture(tex, nullptr, sp->rgba->data(), sp->width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      } else {
        Log::Error("Sprite \"" + sp->name + "\" could not become a texture: " + SDL_GetError());
      }
    }
    sprites[sp.get()] = {sp, tex};  // a failed one is remembered too, so it is reported once
    return tex;
  }

  // Sprites nobody but this cache holds any more give their textures back.
  void Sweep() {
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.keep.use_count() == 1) {
        SDL_DestroyTexture(it->second.tex);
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
          int tw = 0, th = 0;
          TTF_SizeUTF8(font, trial.c_str(), &tw, &th);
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

  void SetClip(const Rect* piece) {
    if (!piece) {
      SDL_RenderSetClipRect(r, nullptr);
      return;
    }
    SDL_Rect c{static_cast<int>(piece->x), static_cast<int>(piece->y), static_cast<int>(piece->w), static_cast<int>(piece->h)};
    SDL_RenderSetClipRect(r, &c);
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
      SetClip(&p);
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
    SDL_Texture* tex = TextureOf(c.sprite);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.color.a));
    SDL_Rect src{0, 0, c.sprite->width, c.sprite->height};
    if (c.src.w > 0 && c.src.h > 0) {
      src = {static_cast<int>(std::lround(c.src.x)), static_cast<int>(std::lround(c.src.y)),
             std::max(1, static_cast<int>(std::lround(c.src.w))), std::max(1, static_cast<int>(std::lround(c.src.h)))};
    }
    SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    ++stats.images;
    ForPieces(c, w, h, [&] { SDL_RenderCopyF(r, tex, &src, &dst); });
  }

  void Fill(const DrawCmd& c, int w, int h) {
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
    std::vector<std::string> lines = Wrap(c.text, font, c.dst.w);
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

Executor::Executor(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) { impl_->r = renderer; }
Executor::~Executor() = default;

void Executor::SetPixelScale(float s) { impl_->pixelScale = s > 0 ? s : 1.0f; }
const Executor::Stats& Executor::stats() const { return impl_->stats; }

void Executor::Run(const DrawList& list, int w, int h) {
  Impl& m = *impl_;
  m.stats = {};
  SDL_RenderSetClipRect(m.r, nullptr);
  const Color& bg = list.background;
  SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(m.r);
  for (const DrawCmd& c : list.commands()) {
    switch (c.kind) {
      case DrawCmd::image: m.Image(c, w, h); break;
      case DrawCmd::fill: m.Fill(c, w, h); break;
      case DrawCmd::label: m.Label(c, w, h); break;
    }
  }
  if (++m.runs % 600 == 0) m.Sweep();
  m.stats.textures = m.sprites.size();
  m.stats.textTextures = m.textLru.size();
}

}  // namespace qy::sdl
