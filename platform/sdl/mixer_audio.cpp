// The window's audio: SDL's audio device with a small mixer of our own (32 channels of clips,
// each converted once to the device's format). Looping generated clips (the music) stream
// instead, resampled into the output as they play: read a block at a time from the file the
// build exported, or else made on a worker thread when first played, so the first frame never
// waits for them and no copy converted to the device's rate is held. No codec library is
// loaded: clips are WAV files or generated samples.
#include <SDL.h>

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
constexpr int kMaxVolume = 128;
SDL_AudioDeviceID gDevice = 0;
bool gReported = false;
SDL_AudioSpec gDeviceFormat{};

// A clip in the device's format (16-bit, the device's rate and channels), made once.
struct Chunk {
  std::vector<int16_t> samples;
};

// Converts samples of any rate, layout and channel count to the device's format.
std::shared_ptr<Chunk> Convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 bytes) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_S16SYS, gDeviceFormat.channels, gDeviceFormat.freq) < 0)
    return nullptr;
  std::vector<Uint8> buf(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buf.data(), data, bytes);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  auto c = std::make_shared<Chunk>();
  const size_t out = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  c->samples.resize(out / 2);
  std::memcpy(c->samples.data(), buf.data(), c->samples.size() * 2);
  return c;
}

// One channel of the mixer; changed only with the device locked.
struct Channel {
  std::shared_ptr<const Chunk> chunk;
  size_t position = 0;  // in samples
  bool loop = false;
  int volume = kMaxVolume;
};
Channel gMix[kChannels];

// A loop's frames: the synthesiser's samples in memory, or its exported 16-bit WAV file read a
// block at a time as it plays (a few kilobytes held instead of the whole loop). At() belongs to
// the audio thread.
class Frames {
 public:
  int rate = 0, channels = 0;
  size_t count = 0;

  static std::shared_ptr<Frames> Of(std::shared_ptr<const Pcm> pcm) {
    if (!pcm || pcm->channels <= 0 || pcm->sampleRate <= 0) return nullptr;
    auto f = std::make_shared<Frames>();
    f->rate = pcm->sampleRate;
    f->channels = pcm->channels;
    f->count = pcm->samples.size() / static_cast<size_t>(pcm->channels);
    f->pcm_ = std::move(pcm);
    return f;
  }

  // Null for a file that isn't a 16-bit PCM WAV.
  static std::shared_ptr<Frames> FromWav(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    auto f = std::make_shared<Frames>();
    f->file_.reset(rw);
    Uint8 riff[12];
    if (SDL_RWread(rw, riff, 1, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
      return nullptr;
    int bits = 0, format = 0;
    for (;;) {
      Uint8 hdr[8];
      if (SDL_RWread(rw, hdr, 1, 8) != 8) return nullptr;
      const Uint32 len = hdr[4] | (hdr[5] << 8) | (hdr[6] << 16) | (static_cast<Uint32>(hdr[7]) << 24);
      if (std::memcmp(hdr, "fmt ", 4) == 0 && len >= 16) {
        Uint8 fmt[16];
        if (SDL_RWread(rw, fmt, 1, 16) != 16) return nullptr;
        format = fmt[0] | (fmt[1] << 8);
        f->channels = fmt[2] | (fmt[3] << 8);
        f->rate = static_cast<int>(fmt[4] | (fmt[5] << 8) | (fmt[6] << 16) | (static_cast<Uint32>(fmt[7]) << 24));
        bits = fmt[14] | (fmt[15] << 8);
        SDL_RWseek(rw, static_cast<Sint64>(len - 16 + (len & 1)), RW_SEEK_CUR);
      } else if (std::memcmp(hdr, "data", 4) == 0) {
        if (format != 1 || bits != 16 || f->channels <= 0 || f->rate <= 0) return nullptr;
        f->data_ = SDL_RWtell(rw);
        f->count = len / 2 / static_cast<size_t>(f->channels);
        return f->count ? f : nullptr;
      } else {
        SDL_RWseek(rw, static_cast<Sint64>(len + (len & 1)), RW_SEEK_CUR);
      }
    }
  }

  // Frame i's samples (i < count); valid until the next call.
  const int16_t* At(size_t i) {
    if (pcm_) return pcm_->samples.data() + i * static_cast<size_t>(channels);
    if (i < first_ || i >= first_ + held_) Load(i);
    return window_.data() + (i - first_) * static_cast<size_t>(channels);
  }

 private:
  static constexpr size_t kBlock = 4096;  // frames read at once
  struct CloseRw {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
  };
  std::shared_ptr<const Pcm> pcm_;
  std::unique_ptr<SDL_RWops, CloseRw> file_;
  Sint64 data_ = 0;
  std::vector<int16_t> window_;
  size_t first_ = 0, held_ = 0;

  void Load(size_t i) {
    held_ = std::min(kBlock, count - i);
    first_ = i;
    const size_t n = held_ * static_cast<size_t>(channels);
    window_.assign(n, 0);  // silence where the file can't be read
    SDL_RWseek(file_.get(), data_ + static_cast<Sint64>(i * static_cast<size_t>(channels) * 2), RW_SEEK_SET);
    SDL_RWread(file_.get(), window_.data(), 2, n);
    for (int16_t& v : window_) v = static_cast<int16_t>(SDL_SwapLE16(static_cast<Uint16>(v)));
  }
};

using Samples = std::shared_future<std::shared_ptr<Frames>>;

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

// Every ready stream, looped and resampled linearly to the device rate; clears `out` first.
void MixStreams(Uint8* out, int bytes) {
  std::memset(out, 0, static_cast<size_t>(bytes));
  std::lock_guard guard(gStreams.lock);
  const int ch = gStreams.channels;
  const size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(ch);
  auto* dst = reinterpret_cast<int16_t*>(out);
  for (auto& st : gStreams.playing) {
    if (!Ready(st->samples)) continue;  // still being made: silent until then
    const auto& src = st->samples.get();
    if (!src || src->channels <= 0 || src->count == 0) continue;
    const size_t n = src->count;
    const double step = static_cast<double>(src->rate) / gStreams.rate;
    const float gain = st->gain.load();
    double pos = st->position;
    float fa[8], fb[8];
    const int sch = std::min(src->channels, 8);
    for (size_t i = 0; i < frames; ++i) {
      const size_t a = static_cast<size_t>(pos), b = a + 1 == n ? 0 : a + 1;
      const float t = static_cast<float>(pos - static_cast<double>(a));
      // Copied out before the next frame is asked for: a file's block may move under it.
      const int16_t* pa = src->At(a);
      for (int c = 0; c < sch; ++c) fa[c] = pa[c];
      const int16_t* pb = src->At(b);
      for (int c = 0; c < sch; ++c) fb[c] = pb[c];
      for (int c = 0; c < ch; ++c) {
        const int sc = std::min(c, sch - 1);
        const float va = fa[sc], vb = fb[sc];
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

// The device's callback (on its own thread, the device locked): the streams, then the channels.
void MixAll(void*, Uint8* out, int bytes) {
  MixStreams(out, bytes);
  auto* dst = reinterpret_cast<int16_t*>(out);
  const size_t n = static_cast<size_t>(bytes) / 2;
  for (Channel& c : gMix) {
    if (!c.chunk || c.chunk->samples.empty()) continue;
    const auto& x = c.chunk->samples;
    for (size_t i = 0; i < n; ++i) {
      if (c.position >= x.size()) {
        if (!c.loop) {
          c.chunk = nullptr;
          break;
        }
        c.position = 0;
      }
      const int v = dst[i] + x[c.position++] * c.volume / kMaxVolume;
      dst[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  }
}

// Holds the device's callback off while the mixer's channels change.
struct DeviceLock {
  DeviceLock() { SDL_LockAudioDevice(gDevice); }
  ~DeviceLock() { SDL_UnlockAudioDevice(gDevice); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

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
    auto chunk = ChunkOf(*s.clip);
    if (!chunk) return;
    DeviceLock lock;
    // A source that still owns its channel restarts there; otherwise the first free one.
    int ch = Owns(s) ? s.channel : -1;
    for (int k = 0; k < kChannels && ch < 0; ++k)
      if (!gMix[k].chunk) ch = k;
    if (ch < 0) return;  // every channel busy: this effect is dropped
    gMix[ch] = {chunk, 0, s.loop, VolumeOf(s)};
    owner_[static_cast<size_t>(ch)] = &s;
    s.channel = ch;
  }
  void Stop(AudioSource& s) override {
    if (auto it = streams_.find(&s); it != streams_.end()) {
      std::lock_guard guard(gStreams.lock);
      std::erase(gStreams.playing, it->second);
      streams_.erase(it);
    }
    if (!Owns(s)) return;
    DeviceLock lock;
    gMix[s.channel].chunk = nullptr;
    owner_[static_cast<size_t>(s.channel)] = nullptr;
  }
  bool IsPlaying(const AudioSource& s) const override {
    if (streams_.count(&s) != 0) return true;
    if (!Owns(s)) return false;
    DeviceLock lock;
    return gMix[s.channel].chunk != nullptr;
  }
  void SetVolume(AudioSource& s) override {
    if (auto it = streams_.find(&s); it != streams_.end()) it->second->gain = std::clamp(s.volume, 0.0f, 1.0f);
    if (!Owns(s)) return;
    DeviceLock lock;
    gMix[s.channel].volume = VolumeOf(s);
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
    std::shared_ptr<Frames> at = src && src->pcm ? Frames::Of(src->pcm) : nullptr;
    // Exported at build time: streamed from the file, never held whole.
    if (!at && src && !src->exportedWav.empty()) at = Frames::FromWav(src->exportedWav);
    if (at) {
      std::promise<std::shared_ptr<Frames>> made;
      made.set_value(std::move(at));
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
    auto made = std::make_shared<std::promise<std::shared_ptr<Frames>>>();
    Samples f = made->get_future().share();
    makers_.push_back({std::thread([made, name, still = std::weak_ptr<void>(wanted)] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                         std::shared_ptr<Frames> frames;
                         try {
                           if (!still.expired()) frames = Frames::Of(Assets::Generate(name));
                         } catch (const std::exception&) {
                         }
                         made->set_value(std::move(frames));
                       }),
                       f});
    return f;
  }

  bool Owns(const AudioSource& s) const {
    return s.channel >= 0 && s.channel < kChannels && owner_[static_cast<size_t>(s.channel)] == &s;
  }

  static int VolumeOf(const AudioSource& s) {
    return static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * kMaxVolume));
  }

  // The clip in the device's format, made on its first play; a failure is reported once.
  static std::shared_ptr<const Chunk> ChunkOf(AudioClip& clip) {
    static char failed;
    if (clip.backend.get() == &failed) return nullptr;
    if (clip.backend) return std::static_pointer_cast<const Chunk>(clip.backend);
    std::shared_ptr<Chunk> chunk;
    std::string why;
    auto src = Assets::SourceOf(clip.name);
    if (src && !src->wavPath.empty()) {
      SDL_AudioSpec format{};
      Uint8* data = nullptr;
      Uint32 len = 0;
      if (SDL_LoadWAV(src->wavPath.c_str(), &format, &data, &len)) {
        chunk = Convert(format, data, len);
        SDL_FreeWAV(data);
      }
      if (!chunk) why = SDL_GetError();
    } else {
      auto pcm = src && src->pcm ? src->pcm : Assets::Generate(clip.name);
      if (pcm && pcm->channels > 0 && pcm->sampleRate > 0) {
        SDL_AudioSpec format{};
        format.freq = pcm->sampleRate;
        format.format = AUDIO_S16SYS;
        format.channels = static_cast<Uint8>(pcm->channels);
        chunk = Convert(format, reinterpret_cast<const Uint8*>(pcm->samples.data()), static_cast<Uint32>(pcm->samples.size() * 2));
        if (!chunk) why = SDL_GetError();
      } else {
        why = "no samples";
      }
    }
    if (!chunk) {
      Log::Error("Clip \"" + clip.name + "\" cannot be played: " + why);
      // Remember the failure so it is reported once.
      clip.backend = std::shared_ptr<void>(static_cast<void*>(&failed), [](void*) {});
      return nullptr;
    }
    clip.backend = chunk;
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
  if (gDevice) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (!gReported) Log::Error(std::string("No audio device; the game goes on silently (") + SDL_GetError() + ")");
    gReported = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = MixAll;
  // SDL converts from this format to whatever the device takes, so the mixer always writes it.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &gDeviceFormat, 0);
  if (!gDevice) {
    if (!gReported) Log::Error(std::string("No audio device; the game goes on silently (") + SDL_GetError() + ")");
    gReported = true;
    return false;
  }
  gStreams.rate = gDeviceFormat.freq;
  gStreams.channels = gDeviceFormat.channels;
  Audio::SetBackend(std::make_unique<MixerBackend>(true));
  SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

void RemoveMixerAudio() {
  if (!gDevice) return;
  Audio::SetBackend(nullptr);
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  for (Channel& c : gMix) c = Channel{};
}

}  // namespace qy::sdl
