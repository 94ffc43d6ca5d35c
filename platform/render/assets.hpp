// The game's pictures and sounds by name: made by the painter and the synthesiser the game
// installs at start-up, unless the assets folder holds a replacement (<name>.png, <name>.wav).
// Every lookup is cached.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.hpp"
#include "platform/render/sprite.hpp"

namespace qy {

// A painted picture: 0xRRGGBBAA pixels (straight alpha), row-major, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;
};

// Synthesised sound: 16-bit samples, channels interleaved.
struct Pcm {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;
};

// Where a clip's samples come from, for the audio backend that decodes it when first played.
struct ClipSource {
  std::string wavPath;              // a replacement file, or empty
  std::shared_ptr<const Pcm> pcm;   // the generated samples (kept when a backend plays them)
};

class Assets {
 public:
  // The game's painter: every sprite name it knows, and one sprite painted (throwing for a name
  // it doesn't know). Its pixels-per-unit also applies to replacement pictures.
  struct SpriteMaker {
    std::vector<std::string> names;
    std::function<Picture(const std::string& name)> make;
    float pixelsPerUnit = 100.0f;
    // The size a name will be painted at, when known without painting it (0 x 0 otherwise):
    // such a sprite is painted when first drawn, not when first looked up.
    std::function<std::pair<int, int>(const std::string& name)> size = {};
  };
  // The game's synthesiser: every clip name, and one clip made (throwing for an unknown name).
  struct ClipMaker {
    std::vector<std::string> names;
    std::function<Pcm(const std::string& name)> make;
    // A clip's length in seconds when known without making it (negative otherwise): such a
    // clip is made only when a backend first plays it.
    std::function<double(const std::string& name)> length = {};
  };
  // Installed by the game before the first lookup; without them every name is unknown.
  static void SetSpriteMaker(SpriteMaker maker);
  static void SetClipMaker(ClipMaker maker);
  // Files the export tool wrote from the same painter and synthesiser (<name>.pam, <name>.wav):
  // read instead of painting or synthesising, when the folder's file "stamp" holds `stamp`
  // (a folder from other sources is ignored). An empty folder is Folders::exported(); an empty
  // stamp reads nothing. Replacements in the assets folder still come first.
  static void SetExported(std::string stamp, std::string folder = "");

  // Never null: an unknown name logs one error and gives a magenta placeholder.
  static SpriteRef Sprite(const std::string& name);
  // Never null; an unknown name logs one error and gives a silent clip of length 0.
  static std::shared_ptr<AudioClip> Clip(const std::string& name);
  // Makes every sprite and clip now, so the first frames don't stall.
  static void Preload();
  // The pixels of a sprite, painting a lazy one now (null for none).
  static std::shared_ptr<const std::vector<uint32_t>> PixelsOf(const SpriteRef& sprite);

  // The samples behind a clip made by Clip(); null for anything else.
  static std::shared_ptr<const ClipSource> SourceOf(const std::string& clipName);
  // Generated samples of a clip name, made on demand (null for an unknown name).
  static std::shared_ptr<const Pcm> Generate(const std::string& clipName);

  // A sprite from pixels (0xRRGGBBAA, top row first), for code that paints its own.
  static SpriteRef FromPixels(std::string name, int width, int height, std::vector<uint32_t> rgba,
                              float pixelsPerUnit = 100.0f);

  // Reads a PAM file (RGB_ALPHA, 8 bits) into 0xRRGGBBAA pixels; false for anything else.
  static bool ReadPam(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgba);
  // Reads a 16-bit PCM WAV file; false for anything else.
  static bool ReadWav(const std::string& path, Pcm& pcm);

  // Decodes a PNG file into 0xRRGGBBAA pixels; installed by the SDL backend.
  using ImageLoader = std::function<bool(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgba,
                                         std::string& error)>;
  static void SetImageLoader(ImageLoader loader);

  // Forgets every cached sprite and clip (tests, and a changed assets folder).
  static void ClearCache();
};

}  // namespace qy
