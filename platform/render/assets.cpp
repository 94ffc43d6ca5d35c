// Assets: sprites and clips by name, generated or replaced from the assets folder.
//   [SECTION] Caches
//   [SECTION] Exported files
//   [SECTION] Sprites
//   [SECTION] Clips
#include "platform/render/assets.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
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
  // Placeholders are cached like real sprites, which is why an unknown name logs its error once
  // and not at each lookup.
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  // Filled by Clip() alongside clips, under the same names; SourceOf reads it.
  std::map<std::string, std::shared_ptr<const ClipSource>, std::less<>> sources;
  Assets::ImageLoader loader;
  Assets::SpriteMaker painter;
  Assets::ClipMaker synth;
  std::string exportedStamp, exportedFolder;
  // Whether the exported folder matches the stamp: looked up once, from any thread.
  std::mutex exportedLock;
  int exportedState = 0;  // 0 not looked at, 1 usable, -1 not
  std::string exportedDir;
};

// Built on first use, so the setters work however early they are called. exportedLock covers the
// exported fields alone; the maps and the makers are used without it.
Store& S() {
  static Store s;
  return s;
}

// [SECTION] Exported files

std::string Trimmed(std::string t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  return t;
}

// The exported file of a name made by the game's own painter or synthesiser, or empty.
std::string ExportedFile(const std::string& name, const char* ext) {
  Store& s = S();
  std::string dir;
  {
    std::lock_guard lock(s.exportedLock);
    if (s.exportedState == 0) {
      // Set before the checks, so a missing stamp, a missing file or a mismatch is remembered as
      // "not usable" and the mismatch is logged once, not for each name.
      s.exportedState = -1;
      if (!s.exportedStamp.empty()) {
        s.exportedDir = s.exportedFolder.empty() ? Folders::exported() : s.exportedFolder;
        std::string stampFile = Files::Join(s.exportedDir, "stamp");
        auto text = Files::Exists(stampFile) ? Files::ReadAllText(stampFile, nullptr, 1024) : std::nullopt;
        if (text && Trimmed(*text) == s.exportedStamp) s.exportedState = 1;
        else if (text) Log::Info("The exported art and sound in " + s.exportedDir + " are from other sources; they are made anew");
      }
    }
    if (s.exportedState != 1) return {};
    // Copied under the lock, so the file lookup below can run without holding it.
    dir = s.exportedDir;
  }
  std::string path = Files::Join(dir, name + ext);
  return Files::Exists(path) ? path : std::string();
}

bool Known(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// [SECTION] Sprites

SpriteRef Placeholder(const std::string& name) {
  // Magenta with a dark cross: impossible to miss, never mistaken for real art.
  constexpr int n = 64;
  std::vector<uint32_t> px(n * n, 0xFF00FFFFu);
  for (int i = 0; i < n; ++i) {
    // Each row darkens up to five pixels around each diagonal, clipped at the edges: row 0 gets
    // columns 0 to 2 and 61 to 63.
    for (int t = -2; t <= 2; ++t) {
      int j1 = i + t, j2 = n - 1 - i + t;
      if (j1 >= 0 && j1 < n) px[static_cast<size_t>(i * n + j1)] = 0x400040FFu;
      if (j2 >= 0 && j2 < n) px[static_cast<size_t>(i * n + j2)] = 0x400040FFu;
    }
  }
  return Assets::FromPixels(name, n, n, std::move(px), S().painter.pixelsPerUnit);
}

// Tries the sources in order: a replacement PNG, a lazy sprite when the size is known beforehand,
// an exported picture, painting now, and last the placeholder. A file that can't be read is logged
// and the next source is tried, so a sprite always comes back.
SpriteRef LoadSprite(const std::string& name) {
  Store& s = S();
  std::string png = Files::Join(Folders::assets(), name + ".png");
  if (s.loader && Files::Exists(png)) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string err;
    // The loader's answer is used only if the pixel count matches the size it reports; w is
    // widened first so that the product isn't computed in int.
    if (s.loader(png, w, h, px, err) && w > 0 && h > 0 && px.size() == static_cast<size_t>(w) * h)
      return Assets::FromPixels(name, w, h, std::move(px), s.painter.pixelsPerUnit);
    Log::Error("Sprite \"" + name + "\": " + png + " could not be read (" + err + "); using the generated one");
  }
  // The painter's own pictures, exported at build time: read rather than painted.
  std::string pam = s.painter.make && Known(s.painter.names, name) ? ExportedFile(name, ".pam") : std::string();
  if (s.painter.make && s.painter.size) {
    // A size of 0 x 0 sends the name on to the immediate paths below.
    auto [w, h] = s.painter.size(name);
    if (w > 0 && h > 0) {
      auto sp = std::make_shared<qy::Sprite>();
      sp->name = name;
      sp->width = w;
      sp->height = h;
      sp->pixelsPerUnit = s.painter.pixelsPerUnit;
      // Everything is captured by value because the closure outlives this call. A sprite already
      // looked up therefore keeps its painter even if SetSpriteMaker installs another.
      sp->paint = [make = s.painter.make, name, w, h, pam]() -> std::vector<uint32_t> {
        if (!pam.empty()) {
          int fw = 0, fh = 0;
          std::vector<uint32_t> px;
          // Width and height are already published on the sprite, so a picture of any other size
          // can't stand in; it is painted instead.
          if (Assets::ReadPam(pam, fw, fh, px) && fw == w && fh == h) return px;
          Log::Error("Sprite \"" + name + "\": " + pam + " could not be read at its size; painting it");
        }
        // The painter throws for names it doesn't know. That is caught and logged here, and an
        // empty vector stands for every failed paint.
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
  // Reached when the size wasn't known beforehand, so the file's own header supplies it.
  if (!pam.empty()) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (Assets::ReadPam(pam, w, h, px)) return Assets::FromPixels(name, w, h, std::move(px), s.painter.pixelsPerUnit);
    Log::Error("Sprite \"" + name + "\": " + pam + " could not be read; painting it");
  }
  try {
    // Thrown so that a missing painter takes the same way out as an unknown name: one error and a
    // placeholder.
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
  // Walks the chunks, each with a four-letter id and a little-endian length, until "data" turns
  // up. Running out of file makes a read fail, which ends the loop.
  for (;;) {
    unsigned char hdr[8];
    if (!f.read(reinterpret_cast<char*>(hdr), 8)) return -1;
    uint32_t len = hdr[4] | (hdr[5] << 8) | (hdr[6] << 16) | (static_cast<uint32_t>(hdr[7]) << 24);
    if (std::memcmp(hdr, "fmt ", 4) == 0 && len >= 16) {
      unsigned char fmt[16];
      if (!f.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      byteRate = fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (static_cast<uint32_t>(fmt[11]) << 24);
      // Chunk bodies are padded to an even length. An 18-byte "fmt " has 2 bytes left to skip
      // after the 16 read; an unknown chunk of 3 bytes takes up 4.
      f.seekg(static_cast<std::streamoff>(len - 16 + (len & 1)), std::ios::cur);
    } else if (std::memcmp(hdr, "data", 4) == 0) {
      // Only headers are read: 352800 bytes at 176400 bytes a second are 2 seconds. Data that
      // comes before any "fmt " leaves byteRate at 0 and counts as unreadable.
      return byteRate ? static_cast<double>(len) / byteRate : -1;
    } else {
      f.seekg(static_cast<std::streamoff>(len + (len & 1)), std::ios::cur);
    }
  }
}

// The samples are interleaved, so both divisions are needed: 88200 samples in 2 channels at 44100
// Hz last 1 second. A rate or channel count of zero or less gives 0 instead of a division by zero.
double PcmLength(const Pcm& p) {
  if (p.sampleRate <= 0 || p.channels <= 0) return 0;
  return static_cast<double>(p.samples.size()) / p.channels / p.sampleRate;
}

}  // namespace

// Builds a sprite that has its pixels from the start, with no paint step. The caller must pass
// width * height pixels, as the count isn't checked here; a pixelsPerUnit of zero or less becomes
// 100.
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
  // From here on the name is answered from the cache, so a PNG added to the assets folder later is
  // seen only after ClearCache.
  cache.emplace(name, sp);
  return sp;
}

// Nothing is cached here: each call reads the exported file or runs the synthesiser again. Only
// names the synthesiser lists are looked for among the exported files.
std::shared_ptr<const Pcm> Assets::Generate(const std::string& clipName) {
  auto& synth = S().synth;
  if (!synth.make) return nullptr;
  if (Known(synth.names, clipName)) {
    if (std::string wav = ExportedFile(clipName, ".wav"); !wav.empty()) {
      auto pcm = std::make_shared<Pcm>();
      if (Assets::ReadWav(wav, *pcm)) return pcm;
      Log::Error("Clip \"" + clipName + "\": " + wav + " could not be read; making it");
    }
  }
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
  // len is the length of a replacement file, known a length learnt without making any samples;
  // negative means not found. Each source is asked only when those before it gave nothing, so a
  // valid replacement wins.
  double len = Files::Exists(wav) ? WavLength(wav) : -1;
  double known = len < 0 && s.synth.make && s.synth.length ? s.synth.length(name) : -1;
  if (len < 0 && known < 0 && s.synth.make && Known(s.synth.names, name)) {
    // Exported at build time: its length is in its header, and the samples are read when played.
    if (std::string made = ExportedFile(name, ".wav"); !made.empty()) known = WavLength(made);
  }
  if (len >= 0) {
    src->wavPath = wav;
    clip->length = len;
  } else if (known >= 0) {
    // The backend makes the samples when it first plays the clip.
    if (Files::Exists(wav)) Log::Error("Clip \"" + name + "\": " + wav + " is not a WAV file; using the generated one");
    // src keeps both fields empty here, so the samples have to be fetched by name through
    // Generate.
    clip->length = known;
  } else {
    if (Files::Exists(wav)) Log::Error("Clip \"" + name + "\": " + wav + " is not a WAV file; using the generated one");
    // Last resort: the whole clip is made just to learn its length.
    auto pcm = Generate(name);
    if (!pcm) {
      Log::Error("Unknown clip \"" + name + "\"; it will be silent");
    } else {
      clip->length = PcmLength(*pcm);
      // Without a backend nobody plays the samples; the length is all that's needed.
      if (Audio::backend()) src->pcm = std::move(pcm);
    }
  }
  // Stored for an unknown clip too, so SourceOf then returns a source with no path and no samples
  // rather than null.
  s.sources[name] = std::move(src);
  s.clips.emplace(name, clip);
  return clip;
}

// Finds only what Clip() has stored and loads nothing itself. The shared pointer keeps the source
// alive past a ClearCache.
std::shared_ptr<const ClipSource> Assets::SourceOf(const std::string& clipName) {
  auto& m = S().sources;
  auto it = m.find(clipName);
  return it == m.end() ? nullptr : it->second;
}

std::shared_ptr<const std::vector<uint32_t>> Assets::PixelsOf(const SpriteRef& sprite) {
  return sprite ? sprite->pixels() : nullptr;
}

void Assets::Preload() {
  // Sprite() alone would leave a lazy sprite unpainted; PixelsOf forces the painting.
  for (auto& n : S().painter.names) PixelsOf(Sprite(n));
  // A clip whose length is known beforehand still gets no samples here, only its cached entry.
  for (auto& n : S().synth.names) Clip(n);
}

void Assets::SetSpriteMaker(SpriteMaker maker) {
  // Corrected once here, because LoadSprite and Placeholder pass the value on as it stands.
  // Sprites already cached keep their old one.
  if (maker.pixelsPerUnit <= 0) maker.pixelsPerUnit = 100.0f;
  S().painter = std::move(maker);
}

void Assets::SetClipMaker(ClipMaker maker) { S().synth = std::move(maker); }

void Assets::SetExported(std::string stamp, std::string folder) {
  Store& s = S();
  // Stamp, folder and state change under one lock, so another thread can't pair a new stamp with
  // the old folder. State 0 makes the next ExportedFile check again.
  std::lock_guard lock(s.exportedLock);
  s.exportedStamp = std::move(stamp);
  s.exportedFolder = std::move(folder);
  s.exportedState = 0;
}

// w, h and rgba are written only once the whole picture has been read, so a failure leaves the
// caller's values as they were.
bool Assets::ReadPam(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgba) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  // The header: "P7", then KEY VALUE lines up to ENDHDR.
  char line[128];
  if (!std::fgets(line, sizeof line, f.get()) || std::strcmp(line, "P7\n") != 0) return false;
  int width = 0, height = 0, depth = 0, maxval = 0;
  bool rgbAlpha = false;
  for (int lines = 0;; ++lines) {
    // Gives up when 17 lines have passed without ENDHDR, so a damaged file isn't searched to its
    // end.
    if (lines > 16 || !std::fgets(line, sizeof line, f.get())) return false;
    std::string l = Trimmed(line);
    if (l == "ENDHDR") break;
    auto sp = l.find(' ');
    std::string key = l.substr(0, sp), value = sp == std::string::npos ? "" : l.substr(sp + 1);
    // atoi gives 0 for text that isn't a number, and the check after the loop refuses that for
    // every numeric key. Unknown keys are ignored.
    int v = std::atoi(value.c_str());
    if (key == "WIDTH") width = v;
    else if (key == "HEIGHT") height = v;
    else if (key == "DEPTH") depth = v;
    else if (key == "MAXVAL") maxval = v;
    else if (key == "TUPLTYPE") rgbAlpha = value == "RGB_ALPHA";
  }
  // The size limit is applied before the buffer is allocated: 16384 x 16384 pixels of 4 bytes are
  // 1 GiB at most.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || depth != 4 || maxval != 255 || !rgbAlpha)
    return false;
  std::vector<uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (std::fread(px.data(), 4, px.size(), f.get()) != px.size()) return false;
  // The bytes are R, G, B, A: one big-endian 0xRRGGBBAA word each.
  if constexpr (std::endian::native == std::endian::little)
    for (uint32_t& p : px) p = __builtin_bswap32(p);
  w = width;
  h = height;
  rgba = std::move(px);
  return true;
}

// Walks the chunks as WavLength does but also reads the samples. pcm is filled only on success, so
// Generate can fall back to the synthesiser after a failure.
bool Assets::ReadWav(const std::string& path, Pcm& pcm) {
  std::ifstream f(path, std::ios::binary);
  char riff[12];
  if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
  auto u16 = [](const unsigned char* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); };
  auto u32 = [](const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); };
  int channels = 0, rate = 0, bits = 0, format = 0;
  for (;;) {
    unsigned char hdr[8];
    if (!f.read(reinterpret_cast<char*>(hdr), 8)) return false;
    uint32_t len = u32(hdr + 4);
    if (std::memcmp(hdr, "fmt ", 4) == 0 && len >= 16) {
      unsigned char fmt[16];
      if (!f.read(reinterpret_cast<char*>(fmt), 16)) return false;
      format = static_cast<int>(u16(fmt));
      channels = static_cast<int>(u16(fmt + 2));
      rate = static_cast<int>(u32(fmt + 4));
      bits = static_cast<int>(u16(fmt + 14));
      f.seekg(static_cast<std::streamoff>(len - 16 + (len & 1)), std::ios::cur);
    } else if (std::memcmp(hdr, "data", 4) == 0) {
      // Format 1 is uncompressed PCM. If "data" comes before "fmt ", the zeros set above fail this
      // test as well.
      if (format != 1 || bits != 16 || channels <= 0 || rate <= 0) return false;
      // len counts bytes and each sample takes two, over all channels together: 8 bytes of stereo
      // are 4 samples, or 2 per channel. A file that ends early fails the read below.
      std::vector<int16_t> samples(len / 2);
      if (!f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2))) return false;
      if constexpr (std::endian::native == std::endian::big)
        for (int16_t& v : samples) v = static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(v)));
      pcm.sampleRate = rate;
      pcm.channels = channels;
      pcm.samples = std::move(samples);
      return true;
    } else {
      f.seekg(static_cast<std::streamoff>(len + (len & 1)), std::ios::cur);
    }
  }
}

void Assets::SetImageLoader(ImageLoader loader) { S().loader = std::move(loader); }

// Sprites and clips already handed out live on with their holders. The loader, the makers, the
// stamp and the folder stay installed, so the next lookup rebuilds from them.
void Assets::ClearCache() {
  Store& s = S();
  s.sprites.clear();
  s.clips.clear();
  s.sources.clear();
  std::lock_guard lock(s.exportedLock);
  s.exportedState = 0;  // the folder may have changed too
}

}  // namespace qy
