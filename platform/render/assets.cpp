// Assets: sprites and clips by name, generated or replaced from the assets folder.
//   [SECTION] Caches
//   [SECTION] Sprites
//   [SECTION] Clips
#include "platform/render/assets.hpp"

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace qy {
namespace {

// [SECTION] Caches

struct Store {
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const ClipSource>, std::less<>> sources;
  Assets::ImageLoader loader;
  Assets::SpriteMaker painter;
  Assets::ClipMaker synth;
};

Store& S() {
  static Store s;
  return s;
}

// [SECTION] Sprites

SpriteRef Placeholder(const std::string& name) {
  // Magenta with a dark cross: impossible to miss, never mistaken for real art.
  constexpr int n = 64;
  std::vector<uint32_t> px(n * n, 0xFF00FFFFu);
  for (int i = 0; i < n; ++i) {
    for (int t = -2; t <= 2; ++t) {
      int j1 = i + t, j2 = n - 1 - i + t;
      if (j1 >= 0 && j1 < n) px[static_cast<size_t>(i * n + j1)] = 0x400040FFu;
      if (j2 >= 0 && j2 < n) px[static_cast<size_t>(i * n + j2)] = 0x400040FFu;
    }
  }
  return Assets::FromPixels(name, n, n, std::move(px), S().painter.pixelsPerUnit);
}

SpriteRef LoadSprite(const std::string& name) {
  Store& s = S();
  std::string png = Files::Join(Folders::assets(), name + ".png");
  if (s.loader && Files::Exists(png)) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string err;
    if (s.loader(png, w, h, px, err) && w > 0 && h > 0 && px.size() == static_cast<size_t>(w) * h)
      return Assets::FromPixels(name, w, h, std::move(px), s.painter.pixelsPerUnit);
    Log::Error("Sprite \"" + name + "\": " + png + " could not be read (" + err + "); using the generated one");
  }
  if (s.painter.make && s.painter.size) {
    auto [w, h] = s.painter.size(name);
    if (w > 0 && h > 0) {
      auto sp = std::make_shared<qy::Sprite>();
      sp->name = name;
      sp->width = w;
      sp->height = h;
      sp->pixelsPerUnit = s.painter.pixelsPerUnit;
      sp->paint = [make = s.painter.make, name, w, h]() -> std::vector<uint32_t> {
        try {
          Picture pm = make(name);
          if (pm.width == w && pm.height == h) return std::move(pm.rgba);
          Log::Error("Sprite \"" + name + "\" was painted at another size than announced; it is not drawn");
        } catch (const std::exception& e) {
          Log::Error("Sprite \"" + name + "\" could not be painted (" + e.what() + ")");
        }
        return {};
      };
      return sp;
    }
  }
  try {
    if (!s.painter.make) throw std::invalid_argument("no painter installed");
    Picture pm = s.painter.make(name);
    return Assets::FromPixels(name, pm.width, pm.height, std::move(pm.rgba), s.painter.pixelsPerUnit);
  } catch (const std::exception& e) {
    Log::Error("Unknown sprite \"" + name + "\" (" + e.what() + "); drawing a placeholder");
    return Placeholder(name);
  }
}

// [SECTION] Clips

// Seconds of audio in a RIFF/WAVE file, or a negative value when it isn't one.
double WavLength(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char riff[12];
  if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  for (;;) {
    unsigned char hdr[8];
    if (!f.read(reinterpret_cast<char*>(hdr), 8)) return -1;
    uint32_t len = hdr[4] | (hdr[5] << 8) | (hdr[6] << 16) | (static_cast<uint32_t>(hdr[7]) << 24);
    if (std::memcmp(hdr, "fmt ", 4) == 0 && len >= 16) {
      unsigned char fmt[16];
      if (!f.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      byteRate = fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (static_cast<uint32_t>(fmt[11]) << 24);
      f.seekg(static_cast<std::streamoff>(len - 16 + (len & 1)), std::ios::cur);
    } else if (std::memcmp(hdr, "data", 4) == 0) {
      return byteRate ? static_cast<double>(len) / byteRate : -1;
    } else {
      f.seekg(static_cast<std::streamoff>(len + (len & 1)), std::ios::cur);
    }
  }
}

double PcmLength(const Pcm& p) {
  if (p.sampleRate <= 0 || p.channels <= 0) return 0;
  return static_cast<double>(p.samples.size()) / p.channels / p.sampleRate;
}

}  // namespace

SpriteRef Assets::FromPixels(std::string name, int width, int height, std::vector<uint32_t> rgba, float ppu) {
  auto sp = std::make_shared<qy::Sprite>();
  sp->name = std::move(name);
  sp->width = width;
  sp->height = height;
  sp->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
  sp->rgba = std::make_shared<const std::vector<uint32_t>>(std::move(rgba));
  return sp;
}

SpriteRef Assets::Sprite(const std::string& name) {
  auto& cache = S().sprites;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  SpriteRef sp = LoadSprite(name);
  cache.emplace(name, sp);
  return sp;
}

std::shared_ptr<const Pcm> Assets::Generate(const std::string& clipName) {
  auto& synth = S().synth;
  if (!synth.make) return nullptr;
  try {
    return std::make_shared<const Pcm>(synth.make(clipName));
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<AudioClip> Assets::Clip(const std::string& name) {
  Store& s = S();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  auto src = std::make_shared<ClipSource>();
  std::string wav = Files::Join(Folders::assets(), name + ".wav");
  double len = Files::Exists(wav) ? WavLength(wav) : -1;
  double known = len < 0 && s.synth.make && s.synth.length ? s.synth.length(name) : -1;
  if (len >= 0) {
    src->wavPath = wav;
    clip->length = len;
  } else if (known >= 0) {
    // The backend makes the samples when it first plays the clip.
    if (Files::Exists(wav)) Log::Error("Clip \"" + name + "\": " + wav + " is not a WAV file; using the generated one");
    clip->length = known;
  } else {
    if (Files::Exists(wav)) Log::Error("Clip \"" + name + "\": " + wav + " is not a WAV file; using the generated one");
    auto pcm = Generate(name);
    if (!pcm) {
      Log::Error("Unknown clip \"" + name + "\"; it will be silent");
    } else {
      clip->length = PcmLength(*pcm);
      // Without a backend nobody plays the samples; the length is all that's needed.
      if (Audio::backend()) src->pcm = std::move(pcm);
    }
  }
  s.sources[name] = std::move(src);
  s.clips.emplace(name, clip);
  return clip;
}

std::shared_ptr<const ClipSource> Assets::SourceOf(const std::string& clipName) {
  auto& m = S().sources;
  auto it = m.find(clipName);
  return it == m.end() ? nullptr : it->second;
}

std::shared_ptr<const std::vector<uint32_t>> Assets::PixelsOf(const SpriteRef& sprite) {
  return sprite ? sprite->pixels() : nullptr;
}

void Assets::Preload() {
  for (auto& n : S().painter.names) PixelsOf(Sprite(n));
  for (auto& n : S().synth.names) Clip(n);
}

void Assets::SetSpriteMaker(SpriteMaker maker) {
  if (maker.pixelsPerUnit <= 0) maker.pixelsPerUnit = 100.0f;
  S().painter = std::move(maker);
}

void Assets::SetClipMaker(ClipMaker maker) { S().synth = std::move(maker); }

void Assets::SetImageLoader(ImageLoader loader) { S().loader = std::move(loader); }

void Assets::ClearCache() {
  Store& s = S();
  s.sprites.clear();
  s.clips.clear();
  s.sources.clear();
}

}  // namespace qy
