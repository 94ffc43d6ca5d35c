// Sound effects, the background music and the player's two stored switches ("sound", "music").
// Everything the game uses is static; the component only brings its nine audio sources, and only
// the first controller of the run takes effect.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"

namespace qy { class Engine; class Object; }

namespace game {

class SoundController : public qy::Behaviour<SoundController> {
 public:
  enum class SoundType : int32_t {
    clickOpen = 0,
    clickClose = 1,
    stoneCrush = 2,
    iceCrush = 3,
    candyCrush = 4,
    pop = 5,  // sounds as clickOpen
    coins = 6,
    swipe = 7,
    cookie_pop = 8,
  };
  enum class SoundSettings : int32_t { enabled = 0, disabled = 1, current = 2 };
  enum class MusicSettings : int32_t { enabled = 0, disabled = 1, current = 2 };

  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kOn = "en";
  static constexpr const char* kOff = "dis";

  // Set by the scene builder, in this order.
  qy::Ref<qy::AudioSource> clickOpen_, clickClose_, background_, stone_, icecrush_, candycrush_, coins_, swipe_,
      cookie_pop_;

  SoundController() = default;
  // The nine sources in field order, so they are in place before OnCreate runs.
  explicit SoundController(const std::array<qy::Ref<qy::AudioSource>, 9>& sources);
  SoundController(const SoundController&) = default;

  void OnCreate() override;

  // The first controller's sources, for the whole run.
  static inline qy::Ref<qy::AudioSource> clickOpen, clickClose, background, stone, icecrush, candycrush, coins, swipe,
      cookie_pop;
  // Effects on; writing it does not store the setting.
  static inline bool soundActive = false;
  static inline bool _musicActive = false;
  static inline bool isInited = false;

  static bool musicActive() { return _musicActive; }
  // Sets the flag and starts or stops the background source; does not store the setting.
  static void SetMusicActive(bool on);

  // Plays one effect from its start; nothing while effects are off or for a type outside 0..8.
  static void PlaySound(SoundType type);
  // Changes and stores the switches; `current` leaves one as it is.
  static void UpdateSoundSettings(SoundSettings set, MusicSettings set2);

  // The source a type plays, or none for a type outside 0..8.
  static qy::Ref<qy::AudioSource> SourceOf(SoundType type);
  static const char* NameOf(SoundType type);

  // Forgets the first controller and every switch, as at process start.
  static void ResetForTests();

 private:
  static inline qy::Ref<SoundController> first_;
};

// The kept object "SoundController" with its nine sources; when the run already has a live
// controller, that one's object is returned and nothing new is built.
qy::Ref<qy::Object> MakeSoundControllerObject(qy::Engine& engine);

// The effect name of a clip as the `sound` state lists it ("stone" -> "stoneCrush"); other clips,
// such as music, keep their own name.
std::string EffectNameOfClip(const std::string& clipName);

// Adds the `sound` member of the automation state.
void RegisterSoundAutomation();

}  // namespace game
