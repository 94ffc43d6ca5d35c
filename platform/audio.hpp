// Audio clips and sources. A backend plays them (SDL's audio device and our mixer in the window);
// without one, as in the headless runner, nothing is heard and every start is recorded for the
// `sound` state.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace qy {

struct AudioClip {
  std::string name;
  double length = 0;              // seconds
  std::shared_ptr<void> backend;  // the backend's decoded chunk
};

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& s) = 0;
  virtual void Stop(AudioSource& s) = 0;
  virtual bool IsPlaying(const AudioSource& s) const = 0;
  virtual void SetVolume(AudioSource& s) = 0;
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnBegin = false;
  float volume = 1.0f;

  AudioSource() = default;
  AudioSource(const AudioSource& o) : Behaviour(o), clip(o.clip), loop(o.loop), playOnBegin(o.playOnBegin), volume(o.volume) {}

  // Plays the clip from the start; a playing source restarts.
  void Play();
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v);

  void OnBegin() override;
  void OnDestroyed() override;

  int channel = -1;         // backend bookkeeping
  double startedAt = -1;    // engine time of the last Play, for the silent clock

 private:
  bool playing_ = false;
};

class Audio {
 public:
  static void SetBackend(std::unique_ptr<AudioBackend> b);
  static AudioBackend* backend();
  // Clip names started since the last TakePlayed, in order.
  static std::vector<std::string> TakePlayed();
  static void Record(const std::string& clipName);
};

}  // namespace qy
