// The window's audio: SDL_mixer channels playing the generated or replaced clips.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/render/assets.hpp"
#include "platform/sdl/backend.hpp"

namespace qy::sdl {
namespace {

constexpr int kChannels = 32;
bool gOpen = false;
bool gReported = false;

// A 16-bit PCM RIFF/WAVE image of the samples: the form the mixer converts to the device's.
std::vector<uint8_t> WavImage(const Pcm& pcm) {
  std::vector<uint8_t> out;
  auto put = [&out](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  const auto channels = static_cast<uint32_t>(pcm.channels), rate = static_cast<uint32_t>(pcm.sampleRate);
  const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  out.reserve(44 + dataBytes);
  tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE");
  tag("fmt "), put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * 2, 4);
  put(channels * 2, 2), put(16, 2);
  tag("data"), put(dataBytes, 4);
  for (int16_t v : pcm.samples) put(static_cast<uint16_t>(v), 2);
  return out;
}

class MixerBackend : public AudioBackend {
 public:
  MixerBackend() : owner_(kChannels, nullptr) {}

  void Play(AudioSource& s) override {
    Mix_Chunk* chunk = ChunkOf(*s.clip);
    if (!chunk) return;
    // A source that still owns its channel restarts there.
    int want = Owns(s) ? s.channel : -1;
    int ch = Mix_PlayChannel(want, chunk, s.loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this effect is dropped
    if (s.channel >= 0 && s.channel != ch && Owns(s)) owner_[static_cast<size_t>(s.channel)] = nullptr;
    owner_[static_cast<size_t>(ch)] = &s;
    s.channel = ch;
    SetVolume(s);
  }
  void Stop(AudioSource& s) override {
    if (!Owns(s)) return;
    Mix_HaltChannel(s.channel);
    owner_[static_cast<size_t>(s.channel)] = nullptr;
  }
  bool IsPlaying(const AudioSource& s) const override { return Owns(s) && Mix_Playing(s.channel) != 0; }
  void SetVolume(AudioSource& s) override {
    if (Owns(s)) Mix_Volume(s.channel, static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }

 private:
  bool Owns(const AudioSource& s) const {
    return s.channel >= 0 && s.channel < kChannels && owner_[static_cast<size_t>(s.channel)] == &s;
  }

  static Mix_Chunk* ChunkOf(AudioClip& clip) {
    static char failed;
    if (clip.backend.get() == &failed) return nullptr;
    if (clip.backend) return static_cast<Mix_Chunk*>(clip.backend.get());
    Mix_Chunk* chunk = nullptr;
    auto src = Assets::SourceOf(clip.name);
    if (src && !src->wavPath.empty()) {
      chunk = Mix_LoadWAV(src->wavPath.c_str());
    } else {
      auto pcm = src && src->pcm ? src->pcm : Assets::Generate(clip.name);
      if (pcm) {
        // The mixer converts from a WAV image to the device's format.
        std::vector<uint8_t> wav = WavImage(*pcm);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
      }
    }
    if (!chunk) {
      Log::Error("Clip \"" + clip.name + "\" cannot be played: " + Mix_GetError());
      // Remember the failure as an empty chunk so it is reported once.
      clip.backend = std::shared_ptr<void>(static_cast<void*>(&failed), [](void*) {});
      return nullptr;
    }
    clip.backend = std::shared_ptr<void>(chunk, [](void* c) {
      if (gOpen) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    });
    return chunk;
  }

  std::vector<const AudioSource*> owner_;  // compared only, never followed
};

}  // namespace

bool InstallMixerAudio() {
  if (gOpen) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (!gReported) Log::Error(std::string("No audio device; the game goes on silently (") + SDL_GetError() + ")");
    gReported = true;
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (!gReported) Log::Error(std::string("No audio device; the game goes on silently (") + Mix_GetError() + ")");
    gReported = true;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  gOpen = true;
  Audio::SetBackend(std::make_unique<MixerBackend>());
  return true;
}

void RemoveMixerAudio() {
  if (!gOpen) return;
  Audio::SetBackend(nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  gOpen = false;
}

}  // namespace qy::sdl
