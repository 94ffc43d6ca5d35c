#include "audio/sound_controller.hpp"

#include <memory>
#include <optional>

#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/assets.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"

namespace game {

// [SECTION] The sounds, one row each

namespace {

using Source = qy::Ref<qy::AudioSource>;
using SC = SoundController;

struct SoundRow {
  std::optional<SC::SoundType> type;  // none for the music, which no effect plays
  const char* name;                   // the effect's name, as NameOf and the `sound` state give it
  const char* object;                 // the controller's child holding the source; none: shares `run`
  const char* clip;                   // the generated clip
  bool loop;
  Source SC::*field;                  // the source the scene sets on the controller
  Source* run;                        // the run's source, from the first controller
};

// The sources in the controller's field order; pop has none of its own and sounds as clickOpen.
const std::array<SoundRow, 10> kSounds{{
    {SC::SoundType::clickOpen, "clickOpen", "clickOpen", "clickOpen", false, &SC::clickOpen_, &SC::clickOpen},
    {SC::SoundType::clickClose, "clickClose", "clickClose", "clickClose", false, &SC::clickClose_, &SC::clickClose},
    // The game scene's media finds the music by this name and changes its clip per level range.
    {std::nullopt, "music_1", "Background Music", "music_1", true, &SC::background_, &SC::background},
    {SC::SoundType::stoneCrush, "stoneCrush", "stone", "stone", false, &SC::stone_, &SC::stone},
    {SC::SoundType::iceCrush, "iceCrush", "icecrush", "iceCrush", false, &SC::icecrush_, &SC::icecrush},
    {SC::SoundType::candyCrush, "candyCrush", "candycrush", "candyCrush", false, &SC::candycrush_, &SC::candycrush},
    {SC::SoundType::coins, "coins", "coins", "coins", false, &SC::coins_, &SC::coins},
    {SC::SoundType::swipe, "swipe", "swipe", "swipe", false, &SC::swipe_, &SC::swipe},
    {SC::SoundType::cookie_pop, "cookie_pop", "cookie_pop", "cookiePop", false, &SC::cookie_pop_, &SC::cookie_pop},
    {SC::SoundType::pop, "pop", nullptr, nullptr, false, nullptr, &SC::clickOpen},
}};

const SoundRow* RowOf(SC::SoundType type) {
  for (auto& r : kSounds)
    if (r.type == type) return &r;
  return nullptr;
}

// The rows that bring a source, in field order: what the constructor's array holds.
template <class F>
void ForEachSourceRow(F f) {
  size_t k = 0;
  for (auto& r : kSounds)
    if (r.object) f(r, k++);
}

}  // namespace

// [SECTION] The controller

SoundController::SoundController(const std::array<qy::Ref<qy::AudioSource>, 9>& s) {
  ForEachSourceRow([&](const SoundRow& r, size_t k) { this->*r.field = s[k]; });
}

void SoundController::OnCreate() {
  // Only the first controller of the run counts; a later one (another scene's) changes nothing.
  // Should the first one be gone altogether, the new one takes its place rather than leave the
  // game silent.
  if (isInited && first_) return;

  for (const char* key : {kSoundKey, kMusicKey})
    if (qy::Settings::GetString(key).empty()) qy::Settings::SetString(key, kOn);

  ForEachSourceRow([&](const SoundRow& r, size_t) { *r.run = this->*r.field; });

  soundActive = qy::Settings::GetString(kSoundKey) == kOn;
  SetMusicActive(qy::Settings::GetString(kMusicKey) == kOn);
  first_ = self<SoundController>();
  isInited = true;
}

void SoundController::SetMusicActive(bool on) {
  _musicActive = on;
  qy::AudioSource* src = background.TryGet();
  if (!src) return;
  if (on && !src->isPlaying()) src->Play();
  if (!on && src->isPlaying()) src->Stop();
}

qy::Ref<qy::AudioSource> SoundController::SourceOf(SoundType type) {
  const SoundRow* r = RowOf(type);
  return r ? *r->run : qy::Ref<qy::AudioSource>{};
}

const char* SoundController::NameOf(SoundType type) {
  const SoundRow* r = RowOf(type);
  return r ? r->name : "";
}

void SoundController::PlaySound(SoundType type) {
  if (!soundActive) return;
  if (qy::AudioSource* src = SourceOf(type).TryGet()) src->Play();
}

void SoundController::UpdateSoundSettings(SoundSettings set, MusicSettings set2) {
  if (set == SoundSettings::disabled) {
    qy::Settings::SetString(kSoundKey, kOff);
    soundActive = false;
  } else if (set == SoundSettings::enabled) {
    qy::Settings::SetString(kSoundKey, kOn);
    soundActive = true;
  }
  if (set2 == MusicSettings::disabled) {
    qy::Settings::SetString(kMusicKey, kOff);
    SetMusicActive(false);
  } else if (set2 == MusicSettings::enabled) {
    qy::Settings::SetString(kMusicKey, kOn);
    SetMusicActive(true);
  }
}

void SoundController::ResetForTests() {
  ForEachSourceRow([](const SoundRow& r, size_t) { *r.run = {}; });
  first_ = {};
  soundActive = false;
  _musicActive = false;
  isInited = false;
}

// [SECTION] The scene object

namespace {
// The object MakeSoundControllerObject built last.
qy::Ref<qy::Object> built;
const qy::RunState::Entry kRunState{"SoundController", [] {
  SoundController::ResetForTests();
  built = {};
}};
}  // namespace

qy::Ref<qy::Object> MakeSoundControllerObject(qy::Engine& engine) {
  // One kept controller per run: a scene that builds another gets the existing one.
  if (auto existing = engine.FindObjectOfType<SoundController>()) {
    if (existing->object().scene() == qy::Engine::kKeptScene) return existing->objectRef();
  }
  if (built && &built->engine() == &engine) return built;

  auto obj = engine.CreateObject("SoundController");
  std::array<qy::Ref<qy::AudioSource>, 9> sources;
  ForEachSourceRow([&](const SoundRow& r, size_t k) {
    auto child = engine.CreateObject(r.object);
    child->SetParent(obj, false);
    auto src = child->AddComponent<qy::AudioSource>();
    src->clip = qy::Assets::Clip(r.clip);
    src->loop = r.loop;
    sources[k] = src;
  });
  obj->AddComponent<SoundController>(sources);
  engine.KeepAcrossLoads(obj);
  built = obj;
  return obj;
}

// [SECTION] Automation

std::string EffectNameOfClip(const std::string& clipName) {
  for (auto& r : kSounds)
    if (r.clip && clipName == r.clip) return r.name;
  return clipName;
}

namespace {

bool IsEffectClip(const std::string& clipName) {
  for (auto& r : kSounds)
    if (r.type && r.clip && clipName == r.clip) return true;
  return false;
}

}  // namespace

void RegisterSoundAutomation() {
  qy::Automation::SetStateMember("sound", [] {
    qy::json::Value played = qy::json::Value::array();
    // Effects only: the music's clips (one per level range) are no effect the game played.
    for (auto& clip : qy::Audio::TakePlayed())
      if (IsEffectClip(clip)) played.push_back(EffectNameOfClip(clip));
    qy::json::Value v = qy::json::Value::object();
    v["soundActive"] = SoundController::soundActive;
    v["musicActive"] = SoundController::musicActive();
    v["played"] = std::move(played);
    return v;
  });
}

}  // namespace game
