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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/render/assets.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/mixer_audio.hpp"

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

  // Frame i's samples and, in `held`, how many frames follow from i in the same memory: with
  // frame i + 1 among them unless i is the last (a file's block is read from i when it isn't).
  // Valid until the next call.
  const int16_t* Run(size_t i, size_t& held) {
    if (pcm_) {
      held = count - i;
      return pcm_->samples.data() + i * static_cast<size_t>(channels);
    }
    const size_t end = first_ + held_;
    if (i < first_ || i >= end || (i + 1 == end && end < count)) Load(i);
    held = first_ + held_ - i;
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
  Sint64 next_ = -1;  // where the file stands after the last read, -1 when unknown

  void Load(size_t i) {
    held_ = std::min(kBlock, count - i);
    first_ = i;
    const size_t n = held_ * static_cast<size_t>(channels);
    window_.assign(n, 0);  // silence where the file can't be read
    // The next block as the music plays on is where the last read left the file: no seek.
    const Sint64 at = data_ + static_cast<Sint64>(i * static_cast<size_t>(channels) * 2);
    if (at != next_) SDL_RWseek(file_.get(), at, RW_SEEK_SET);
    const size_t got = SDL_RWread(file_.get(), window_.data(), 2, n);
    next_ = got == n ? at + static_cast<Sint64>(n * 2) : -1;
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

// The frame a position falls in (positions are never negative; a signed conversion is cheaper).
inline size_t FrameOf(double pos) { return static_cast<size_t>(static_cast<int64_t>(pos)); }

// One output frame: the source's frames pa and pb blended at t, scaled and added to d's `ch`
// samples. An output channel past the source's takes the source's last.
inline void Blend(const int16_t* pa, const int16_t* pb, float t, float gain, int16_t* d, int sch, int ch) {
  for (int c = 0; c < ch; ++c) {
    const int sc = std::min(c, sch - 1);
    const float va = pa[sc], vb = pb[sc];
    const float v = static_cast<float>(d[c]) + (va + (vb - va) * t) * gain;
    d[c] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

#if defined(__SSE2__)
// Samples from the high halves of 32-bit lanes (each a 16-bit sample unpacked with itself).
inline __m128 Widen(__m128i x) { return _mm_cvtepi32_ps(_mm_srai_epi32(x, 16)); }

// Four samples as Blend makes each: the same single-precision operations in the same order, a
// clamp, then truncation.
inline __m128i BlendLanes(__m128 va, __m128 vb, __m128 vd, __m128 t, __m128 gain) {
  const __m128 v = _mm_add_ps(vd, _mm_mul_ps(_mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), t)), gain));
  return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f)));
}

// Two stereo frames at once, each sample computed exactly as Blend does.
inline void BlendStereoPair(const int16_t* pa1, const int16_t* pa2, float t1, float t2, __m128 gain, int16_t* d) {
  // Each frame and its neighbour in one load: the samples of a1 a2 in the low half, b1 b2 above.
  const __m128i ab = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa1)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa2)));
  const __m128i di = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
  const __m128i r = BlendLanes(Widen(_mm_unpacklo_epi16(ab, ab)), Widen(_mm_unpackhi_epi16(ab, ab)),
                               Widen(_mm_unpacklo_epi16(di, di)), _mm_set_ps(t2, t2, t1, t1), gain);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packs_epi32(r, r));
}
#endif

// m output frames of a stream whose positions are p0, p0 + step, ... in units of 2^-bits frames,
// every one with both neighbours among the frames held from `first` on at `base`. Each sample is
// the one Blend makes from the same position.
void BlendFixed(const int16_t* base, size_t first, size_t stride, uint64_t p0, uint64_t step, int bits, size_t m,
                float gain, int16_t* d, int sch, int ch) {
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  // A fraction below 2^24 units is exact in a float, and so is its scaling by a power of two.
  const float unit = 1.0f / static_cast<float>(1 << bits);
  auto frame = [&](uint64_t p) { return base + (static_cast<size_t>(p >> bits) - first) * stride; };
  auto fraction = [&](uint64_t p) { return static_cast<float>(static_cast<int32_t>(p & mask)) * unit; };
  size_t j = 0;
#if defined(__SSE2__)
  if (sch == 2 && ch == 2 && stride == 2) {
    const __m128 g = _mm_set1_ps(gain);
    const __m128 units = _mm_set1_ps(unit);
    const __m128i masks = _mm_set1_epi32(static_cast<int32_t>(mask));
    // The low 32 bits of four positions in a row hold their fractions.
    const auto s32 = static_cast<uint32_t>(step);
    const __m128i steps = _mm_setr_epi32(0, static_cast<int32_t>(s32), static_cast<int32_t>(2 * s32), static_cast<int32_t>(3 * s32));
    auto pair = [&](uint64_t p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame(p))); };
    // Four stereo frames at once, as BlendStereoPair does two.
    for (; j + 3 < m; j += 4) {
      const uint64_t p = p0 + j * step;
      const __m128i ab01 = _mm_unpacklo_epi32(pair(p), pair(p + step));
      const __m128i ab23 = _mm_unpacklo_epi32(pair(p + 2 * step), pair(p + 3 * step));
      const __m128i a = _mm_unpacklo_epi64(ab01, ab23), b = _mm_unpackhi_epi64(ab01, ab23);
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j * 2));
      const __m128i fr = _mm_and_si128(_mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(p))), steps), masks);
      const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(fr), units);
      const __m128i r0 = BlendLanes(Widen(_mm_unpacklo_epi16(a, a)), Widen(_mm_unpacklo_epi16(b, b)),
                                    Widen(_mm_unpacklo_epi16(dv, dv)), _mm_unpacklo_ps(t, t), g);
      const __m128i r1 = BlendLanes(Widen(_mm_unpackhi_epi16(a, a)), Widen(_mm_unpackhi_epi16(b, b)),
                                    Widen(_mm_unpackhi_epi16(dv, dv)), _mm_unpackhi_ps(t, t), g);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j * 2), _mm_packs_epi32(r0, r1));
    }
    for (; j + 1 < m; j += 2) {
      const uint64_t p = p0 + j * step, q = p + step;
      BlendStereoPair(frame(p), frame(q), fraction(p), fraction(q), g, d + j * 2);
    }
  }
#endif
  for (; j < m; ++j) {
    const uint64_t p = p0 + j * step;
    const int16_t* pa = frame(p);
    Blend(pa, pa + stride, fraction(p), gain, d + j * static_cast<size_t>(ch), sch, ch);
  }
}

// One stream's next `frames` output frames added into dst, looped and resampled linearly;
// returns its new position. Blends from the source's memory directly while both neighbours are
// there; the loop's last frame (whose neighbour is the first) goes a frame at a time.
double MixStream(Frames& src, double pos, float gain, int16_t* dst, size_t frames, int ch) {
  const size_t n = src.count;
  const double step = static_cast<double>(src.rate) / gStreams.rate;
  const double end = static_cast<double>(n);
  const int sch = std::min(src.channels, 8);
  const size_t stride = static_cast<size_t>(src.channels);
  auto advance = [&](double p) {
    p += step;
    return p >= end ? p - end : p;
  };
  // A step of a few binary digits (a rate half or a quarter of the device's, or the same) adds
  // up exactly in a double: positions are then whole numbers of 2^-bits frames, found without
  // adding the steps one by one. -1 for other steps.
  int bits = -1;
  uint64_t fixedStep = 0;
  for (int k = 0; k <= 24 && bits < 0; ++k) {
    const double unit = static_cast<double>(1 << k), scaled = step * unit;  // exact: a power of two
    if (scaled == std::floor(scaled) && (end + step) * unit < 0x1p52) bits = k, fixedStep = static_cast<uint64_t>(scaled);
  }
  auto fraction = [](double p, size_t f) { return static_cast<float>(p - static_cast<double>(static_cast<int64_t>(f))); };
  if (gain == 0.0f) {  // adds nothing: only moves on
    for (size_t i = 0; i < frames; ++i) pos = advance(pos);
    return pos;
  }
  size_t i = 0;
  while (i < frames) {
    size_t a = FrameOf(pos);
    size_t held = 0;
    const int16_t* base = src.Run(a, held);
    if (held < 2) {
      // Copied out before the next frame is asked for: a file's block may move under it.
      int16_t fa[8], fb[8];
      std::memcpy(fa, base, static_cast<size_t>(sch) * 2);
      std::memcpy(fb, src.At(a + 1 == n ? 0 : a + 1), static_cast<size_t>(sch) * 2);
      Blend(fa, fb, fraction(pos, a), gain, dst + i * static_cast<size_t>(ch), sch, ch);
      pos = advance(pos);
      ++i;
      continue;
    }
    // Every frame from `first` to the one before the last held has its neighbour here too.
    const size_t first = a, span = held - 1;
    auto at = [&](size_t f) { return base + (f - first) * stride; };
    if (bits >= 0) {
      const double fixed = pos * static_cast<double>(1 << bits);
      if (fixed == std::floor(fixed)) {
        // Up to the first position whose neighbour isn't held, in one run without a sum chain.
        const uint64_t p0 = static_cast<uint64_t>(fixed), limit = static_cast<uint64_t>(first + span) << bits;
        const size_t m = static_cast<size_t>(std::min<uint64_t>(frames - i, (limit - 1 - p0) / fixedStep + 1));
        BlendFixed(base, first, stride, p0, fixedStep, bits, m, gain, dst + i * static_cast<size_t>(ch), sch, ch);
        i += m;
        // The sum the last frame's step gives, exact as every one before it.
        pos = static_cast<double>(p0 + m * fixedStep) / static_cast<double>(1 << bits);
        if (pos >= end) pos -= end;
        continue;
      }
    }
#if defined(__SSE2__)
    if (sch == 2 && ch == 2 && stride == 2) {
      const __m128 g = _mm_set1_ps(gain);
      while (i + 1 < frames) {
        const double next = advance(pos);
        const size_t b = FrameOf(next);
        if (b - first >= span) break;
        const double after = advance(next);
        BlendStereoPair(at(a), at(b), fraction(pos, a), fraction(next, b), g, dst + i * 2);
        pos = after;
        i += 2;
        a = FrameOf(pos);
        if (a - first >= span) break;
      }
      if (i >= frames || a - first >= span) continue;
    }
#endif
    do {
      const int16_t* pa = at(a);
      Blend(pa, pa + stride, fraction(pos, a), gain, dst + i * static_cast<size_t>(ch), sch, ch);
      pos = advance(pos);
      ++i;
      a = FrameOf(pos);
    } while (i < frames && a - first < span);
  }
  return pos;
}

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
    st->position = MixStream(*src, st->position, st->gain.load(), dst, frames, ch);
  }
}

// n of a clip's samples added into dst at a volume of 0..kMaxVolume, clamped.
void AddSamples(int16_t* __restrict dst, const int16_t* __restrict x, size_t n, int volume) {
  size_t i = 0;
#if defined(__SSE2__)
  // Eight at a time: the products in 32 bits, divided by 128 toward zero, summed, saturated.
  const __m128i vol = _mm_set1_epi16(static_cast<int16_t>(volume));
  for (; i + 8 <= n; i += 8) {
    const __m128i xv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = _mm_mullo_epi16(xv, vol), hi = _mm_mulhi_epi16(xv, vol);
    auto scaled = [](__m128i p) { return _mm_srai_epi32(_mm_add_epi32(p, _mm_srli_epi32(_mm_srai_epi32(p, 31), 25)), 7); };
    const __m128i p0 = scaled(_mm_unpacklo_epi16(lo, hi)), p1 = scaled(_mm_unpackhi_epi16(lo, hi));
    const __m128i d0 = _mm_srai_epi32(_mm_unpacklo_epi16(dv, dv), 16), d1 = _mm_srai_epi32(_mm_unpackhi_epi16(dv, dv), 16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(_mm_add_epi32(d0, p0), _mm_add_epi32(d1, p1)));
  }
#endif
  for (; i < n; ++i) {
    const int v = dst[i] + x[i] * volume / kMaxVolume;
    dst[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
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
    for (size_t i = 0; i < n;) {
      if (c.position >= x.size()) {
        if (!c.loop) {
          c.chunk = nullptr;
          break;
        }
        c.position = 0;
      }
      const size_t m = std::min(n - i, x.size() - c.position);
      if (c.volume != 0) AddSamples(dst + i, x.data() + c.position, m, c.volume);  // silent otherwise
      i += m;
      c.position += m;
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

namespace mixer {

void Reset(int rate, int channels) {
  if (gDevice) return;
  {
    std::lock_guard guard(gStreams.lock);
    gStreams.playing.clear();
    gStreams.rate = rate;
    gStreams.channels = channels;
  }
  for (Channel& c : gMix) c = Channel{};
}

namespace {
bool AddFrames(std::shared_ptr<Frames> frames, float gain) {
  if (gDevice || !frames) return false;
  std::promise<std::shared_ptr<Frames>> made;
  made.set_value(std::move(frames));
  auto st = std::make_shared<Stream>();
  st->samples = made.get_future().share();
  st->gain = std::clamp(gain, 0.0f, 1.0f);
  std::lock_guard guard(gStreams.lock);
  gStreams.playing.push_back(std::move(st));
  return true;
}
}  // namespace

bool AddStream(std::shared_ptr<const Pcm> pcm, float gain) { return AddFrames(Frames::Of(std::move(pcm)), gain); }
bool AddWavStream(const std::string& path, float gain) { return AddFrames(Frames::FromWav(path), gain); }

bool AddClip(std::vector<int16_t> samples, int volume, bool loop) {
  if (gDevice) return false;
  for (Channel& c : gMix)
    if (!c.chunk) {
      auto chunk = std::make_shared<Chunk>();
      chunk->samples = std::move(samples);
      c = {std::move(chunk), 0, loop, std::clamp(volume, 0, kMaxVolume)};
      return true;
    }
  return false;
}

void Mix(int16_t* out, size_t count) {
  if (gDevice) return;
  MixAll(nullptr, reinterpret_cast<Uint8*>(out), static_cast<int>(count * sizeof(int16_t)));
}

}  // namespace mixer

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
  // 46 ms a callback: half the audio thread's wake-ups of 1024, and still quick for effects.
  want.samples = 2048;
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
