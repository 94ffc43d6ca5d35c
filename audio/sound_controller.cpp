#include "audio/sound_controller.hpp"

#include <map>
#include <memory>

#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/assets.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"

namespace game {

// [SECTION] The controller

SoundController::SoundController(const std::array<qy::Ref<qy::AudioSource>, 9>& s)
    : clickOpen_(s[0]),
      clickClose_(s[1]),
      background_(s[2]),
      stone_(s[3]),
      icecrush_(s[4]),
      candycrush_(s[5]),
      coins_(s[6]),
      swipe_(s[7]),
      cookie_pop_(s[8]) {}

void SoundController::OnCreate() {
  // Only the first controller of the run counts; a later one (another scene's) changes nothing.
  // Should the first one be gone altogether, the new one takes its place rather than leave the
  // game silent.
  if (isInited && first_) return;

  for (const char* key : {kSoundKey, kMusicKey})
    if (qy::Settings::GetString(key).empty()) qy::Settings::SetString(key, kOn);

  clickOpen = clickOpen_;
  clickClose = clickClose_;
  background = background_;
  stone = stone_;
  icecrush = icecrush_;
  candycrush = candycrush_;
  coins = coins_;
  swipe = swipe_;
  cookie_pop = cookie_pop_;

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
  switch (type) {
    case SoundType::clickOpen: return clickOpen;
    case SoundType::clickClose: return clickClose;
    case SoundType::stoneCrush: return stone;
    case SoundType::iceCrush: return icecrush;
    case SoundType::candyCrush: return candycrush;
    case SoundType::pop: return clickOpen;
    case SoundType::coins: return coins;
    case SoundType::swipe: return swipe;
    case SoundType::cookie_pop: return cookie_pop;
  }
  return {};
}

const char* SoundController::NameOf(SoundType type) {
  switch (type) {
    case SoundType::clickOpen: return "clickOpen";
    case SoundType::clickClose: return "clickClose";
    case SoundType::stoneCrush: return "stoneCrush";
    case SoundType::iceCrush: return "iceCrush";
    case SoundType::candyCrush: return "candyCrush";
    case SoundType::pop: return "pop";
    case SoundType::coins: return "coins";
    case SoundType::swipe: return "swipe";
    case SoundType::cookie_pop: return "cookie_pop";
  }
  return "";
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
  for (auto* r : {&clickOpen, &clickClose, &background, &stone, &icecrush, &candycrush, &coins, &swipe, &cookie_pop})
    *r = {};
  first_ = {};
  soundActive = false;
  _musicActive = false;
  isInited = false;
}

// [SECTION] The scene object

namespace {

struct SourceEntry {
  const char* object;  // child object name
  const char* clip;
  bool loop;
};

// In the controller's field order.
constexpr std::array<SourceEntry, 9> kSources{{
    {"clickOpen", "clickOpen", false},
    {"clickClose", "clickClose", false},
    // The game scene's media finds the music by this name and changes its clip per level range.
    {"Background Music", "music_1", true},
    {"stone", "stone", false},
    {"icecrush", "iceCrush", false},
    {"candycrush", "candyCrush", false},
    {"coins", "coins", false},
    {"swipe", "swipe", false},
    {"cookie_pop", "cookiePop", false},
}};

}  // namespace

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
  for (size_t k = 0; k < kSources.size(); ++k) {
    auto child = engine.CreateObject(kSources[k].object);
    child->SetParent(obj, false);
    auto src = child->AddComponent<qy::AudioSource>();
    src->clip = qy::Assets::Clip(kSources[k].clip);
    src->loop = kSources[k].loop;
    sources[k] = src;
  }
  obj->AddComponent<SoundController>(sources);
  engine.KeepAcrossLoads(obj);
  built = obj;
  return obj;
}

// [SECTION] Automation

std::string EffectNameOfClip(const std::string& clipName) {
  static const std::map<std::string, std::string> names{
      {"clickOpen", "clickOpen"}, {"clickClose", "clickClose"}, {"stone", "stoneCrush"},
      {"iceCrush", "iceCrush"},   {"candyCrush", "candyCrush"}, {"coins", "coins"},
      {"swipe", "swipe"},         {"cookiePop", "cookie_pop"},
  };
  auto it = names.find(clipName);
  return it == names.end() ? clipName : it->second;
}

void RegisterSoundAutomation() {
  qy::Automation::SetStateMember("sound", [] {
    qy::json::Value played = qy::json::Value::array();
    for (auto& clip : qy::Audio::TakePlayed()) played.push_back(EffectNameOfClip(clip));
    qy::json::Value v = qy::json::Value::object();
    v["soundActive"] = SoundController::soundActive;
    v["musicActive"] = SoundController::musicActive();
    v["played"] = std::move(played);
    return v;
  });
}

}  // namespace game
