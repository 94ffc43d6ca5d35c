// The window's audio: SDL_mixer channels playing the generated or replaced clips. Looping
// generated clips (the music) stream instead: their samples are made on a worker thread when
// first played and resampled into the mixer's music hook as it plays, so the first frame never
// waits for them and no copy converted to the device's rate is held.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <thread>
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

using Samples = std::shared_future<std::shared_ptr<const Pcm>>;

// One playing stream; its position belongs to the audio thread.
struct Stream {
  Samples samples;
  std::shared_ptr<void> wanted;  // keeps its samples wanted while they are being made
  std::atomic<float> gain{1.0f};
  double position = 0;  // in the clip's frames
};

// What the music hook mixes, shared with the audio thread under `lock`.
struct Streams {
  std::mutex lock;
  std::vector<std::shared_ptr<Stream>> playing;
  int rate = 44100, channels = 2;
};
Streams gStreams;

bool Ready(const Samples& f) { return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// The mixer's music hook: every ready stream, looped and resampled linearly to the device rate.
void MixStreams(void*, Uint8* out, int bytes) {
  std::memset(out, 0, static_cast<size_t>(bytes));
  std::lock_guard guard(gStreams.lock);
  const int ch = gStreams.channels;
  const size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(ch);
  auto* dst = reinterpret_cast<int16_t*>(out);
  for (auto& st : gStreams.playing) {
    if (!Ready(st->samples)) continue;  // still being made: silent until then
    const auto& pcm = st->samples.get();
    if (!pcm || pcm->channels <= 0 || pcm->samples.empty()) continue;
    const auto& x = pcm->samples;
    const size_t n = x.size() / static_cast<size_t>(pcm->channels);
    const double step = static_cast<double>(pcm->sampleRate) / gStreams.rate;
    const float gain = st->gain.load();
    double pos = st->position;
    for (size_t i = 0; i < frames; ++i) {
      const size_t a = static_cast<size_t>(pos), b = a + 1 == n ? 0 : a + 1;
      const float t = static_cast<float>(pos - static_cast<double>(a));
      for (int c = 0; c < ch; ++c) {
        const size_t sc = static_cast<size_t>(std::min(c, pcm->channels - 1));
        const float va = x[a * static_cast<size_t>(pcm->channels) + sc], vb = x[b * static_cast<size_t>(pcm->channels) + sc];
        int16_t& d = dst[i * static_cast<size_t>(ch) + static_cast<size_t>(c)];
        const float v = static_cast<float>(d) + (va + (vb - va) * t) * gain;
        d = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
      }
      pos += step;
      if (pos >= static_cast<double>(n)) pos -= static_cast<double>(n);
    }
    st->position = pos;
  }
}

class MixerBackend : public AudioBackend {
 public:
  explicit MixerBackend(bool canStream) : owner_(kChannels, nullptr), canStream_(canStream) {}
  ~MixerBackend() override {
    {
      std::lock_guard guard(gStreams.lock);
      gStreams.playing.clear();
    }
    for (auto& m : makers_) m.thread.join();
  }

  void Play(AudioSource& s) override {
    if (StreamPlay(s)) return;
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
    if (auto it = streams_.find(&s); it != streams_.end()) {
      std::lock_guard guard(gStreams.lock);
      std::erase(gStreams.playing, it->second);
      streams_.erase(it);
    }
    if (!Owns(s)) return;
    Mix_HaltChannel(s.channel);
    owner_[static_cast<size_t>(s.channel)] = nullptr;
  }
  bool IsPlaying(const AudioSource& s) const override {
    return streams_.count(&s) != 0 || (Owns(s) && Mix_Playing(s.channel) != 0);
  }
  void SetVolume(AudioSource& s) override {
    if (auto it = streams_.find(&s); it != streams_.end()) it->second->gain = std::clamp(s.volume, 0.0f, 1.0f);
    if (Owns(s)) Mix_Volume(s.channel, static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }

 private:
  // A looping generated clip streams; a replacement file plays as a chunk, as do effects.
  bool StreamPlay(AudioSource& s) {
    if (!canStream_ || !s.loop || !s.clip) return false;
    auto src = Assets::SourceOf(s.clip->name);
    if (src && !src->wavPath.empty()) return false;
    Stop(s);
    auto st = std::make_shared<Stream>();
    st->samples = SamplesOf(s.clip->name, src);
    st->wanted = lastWanted_;
    st->gain = std::clamp(s.volume, 0.0f, 1.0f);
    streams_[&s] = st;
    std::lock_guard guard(gStreams.lock);
    gStreams.playing.push_back(st);
    return true;
  }

  // The last streamed clip's samples are kept for a replay; others are made again when needed.
  Samples SamplesOf(const std::string& name, const std::shared_ptr<const ClipSource>& src) {
    if (name == lastName_ && lastSamples_.valid()) return lastSamples_;
    lastWanted_ = std::make_shared<char>();
    if (src && src->pcm) {
      std::promise<std::shared_ptr<const Pcm>> made;
      made.set_value(src->pcm);
      lastSamples_ = made.get_future().share();
    } else {
      lastSamples_ = Make(name, lastWanted_);
    }
    lastName_ = name;
    return lastSamples_;
  }

  // The samples made on a thread of their own; the threads are joined once done, or at the end.
  // The thread first lets a frame or two pass: a level's start changes the music it begins with,
  // and samples nobody wants any more by then are not made.
  Samples Make(const std::string& name, const std::shared_ptr<void>& wanted) {
    std::erase_if(makers_, [](Maker& m) {
      if (!Ready(m.samples)) return false;
      m.thread.join();
      return true;
    });
    auto made = std::make_shared<std::promise<std::shared_ptr<const Pcm>>>();
    Samples f = made->get_future().share();
    makers_.push_back({std::thread([made, name, still = std::weak_ptr<void>(wanted)] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                         std::shared_ptr<const Pcm> pcm;
                         try {
                           if (!still.expired()) pcm = Assets::Generate(name);
                         } catch (const std::exception&) {
                         }
                         made->set_value(std::move(pcm));
                       }),
                       f});
    return f;
  }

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
  bool canStream_;
  std::map<const AudioSource*, std::shared_ptr<Stream>> streams_;  // keys compared only
  std::string lastName_;
  Samples lastSamples_;
  std::shared_ptr<void> lastWanted_;
  struct Maker {
    std::thread thread;
    Samples samples;
  };
  std::vector<Maker> makers_;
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
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The hook writes 16-bit samples; another device format plays the music as chunks.
  bool canStream = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && rate > 0 && channels > 0;
  if (canStream) {
    gStreams.rate = rate;
    gStreams.channels = channels;
    Mix_HookMusic(MixStreams, nullptr);
  }
  Audio::SetBackend(std::make_unique<MixerBackend>(canStream));
  return true;
}

void RemoveMixerAudio() {
  if (!gOpen) return;
  Audio::SetBackend(nullptr);
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  gOpen = false;
}

}  // namespace qy::sdl
