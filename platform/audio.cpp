#include "platform/audio.hpp"

#include "platform/run_state.hpp"

namespace qy {
namespace {
std::unique_ptr<AudioBackend>& Backend() {
  static std::unique_ptr<AudioBackend> b;
  return b;
}
std::vector<std::string>& Played() {
  static std::vector<std::string> p;
  return p;
}
// The backend is installed by the boot; the list of clips played is the run's.
const RunState::Entry kRunState{"Audio", [] { Played().clear(); }};
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) { Backend() = std::move(b); }
AudioBackend* Audio::backend() { return Backend().get(); }
std::vector<std::string> Audio::TakePlayed() { return std::exchange(Played(), {}); }
void Audio::Record(const std::string& clipName) { Played().push_back(clipName); }

void AudioSource::Play() {
  if (!clip) return;
  Audio::Record(clip->name);
  playing_ = true;
  startedAt = Engine::HasCurrent() ? Engine::Current().time() : 0;
  if (auto* b = Audio::backend()) b->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* b = Audio::backend()) b->Stop(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (auto* b = Audio::backend()) return b->IsPlaying(*this);
  // Silent clock: a clip plays for its length of frame-loop time, a loop until stopped.
  if (loop) return true;
  double now = Engine::HasCurrent() ? Engine::Current().time() : 0;
  return now < startedAt + clip->length;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (auto* b = Audio::backend()) b->SetVolume(*this);
}

void AudioSource::OnBegin() {
  if (playOnBegin) Play();
}

void AudioSource::OnDestroyed() {
  if (playing_) Stop();
}

}  // namespace qy
