// Start-up of the store: platform, game data, progress and energy, in that order.
#include "data/startup.hpp"

#include <exception>
#include <future>
#include <optional>
#include <vector>

#include "data/coroutine_manager.hpp"
#include "data/energy.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "platform/console.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace game {

namespace {

std::string PlatformName() { return Advert::PlatformName(Save::curPlatform); }

// A file inside a package, or any file on the web, comes by request in the routine.
bool ComesByRequest(const std::string& path) {
  return path.find("jar:file://") != std::string::npos || Save::curPlatform == Advert::CurrentPlatform::webGL;
}

// The game data read ahead: the text as the routine reads it, and what parsing it gave.
struct Ahead {
  std::string text;
  std::shared_ptr<Save::GameData> data;
  std::string error;                 // why the text didn't parse
  std::vector<qy::LogLine> parsing;  // what parsing it logged, written when taken
  std::string written;               // the record's text form, for the log
};

struct AheadSlot {
  std::string path;
  std::future<Ahead> result;
};

AheadSlot& Slot() {
  static AheadSlot s;
  return s;
}

// The read-ahead of this file, once; none when there is none, it is of another file or it failed.
std::optional<Ahead> TakeAhead(const std::string& path) {
  AheadSlot& s = Slot();
  if (!s.result.valid()) return std::nullopt;
  std::future<Ahead> result = std::move(s.result);
  if (s.path != path) return std::nullopt;  // the future's end waits for its thread
  try {
    return result.get();
  } catch (const std::exception& e) {
    qy::Log::Error(std::string("The game data read ahead is lost (") + e.what() + "); reading it again");
    return std::nullopt;
  }
}

// The parsed game data, or none for an empty text (no record) and for text that doesn't parse;
// the latter is logged and kept in gameDataError so the map can say why it has no levels.
// With `ahead` the text was parsed already, and what that logged is written now.
std::shared_ptr<Save::GameData> ParseOrReport(const std::string& text, const std::string& path, const Ahead* ahead) {
  Save::gameDataError.clear();
  if (text.empty()) return nullptr;
  std::string error;
  std::shared_ptr<Save::GameData> data;
  if (ahead) {
    qy::Log::Replay(ahead->parsing);
    data = ahead->data;
    error = ahead->error;
  } else {
    data = Save::ParseGameDataText(text, path, &error);
  }
  if (data) return data;
  const std::string prefix = "[Quimbly Editor] Game data " + path + ": ";
  const std::string message = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
  qy::Log::Info("Exception: " + message);
  qy::Log::Info("Trace: at Save.InitGameData reading " + path);
  qy::Log::Info("Inner exception: none");
  qy::Log::Info("ReadError: " + message);
  qy::Log::Info("fim ex");
  Save::gameDataError = error + "; the game starts without levels";
  qy::Log::Error(Save::gameDataError);
  return nullptr;
}

// Defaults, the sort, then the progress and energy on the game data in place.
void CommonTail(bool logLevelCount) {
  if (!Save::gameData) Save::gameData = Save::GameData::SetDefualt();
  if (!Save::gameData->settings) Save::SetConfiguration(Save::ConfigurationSettings::SetDefaultConfig());
  if (logLevelCount) qy::Log::Info("gameData - level count: " + std::to_string(Save::gameData->levels.size()));
  Save::SortLevels(Save::gameData->levels);
  // A reload (back from a level) reads the file again: write what changed since the last
  // write first, so renewed energy, used boosters and coins are not lost to the reload.
  if (Save::isLoaded && Save::saveData) Save::SaveAllUserData();
  Save::saveData = std::make_shared<Save::GameSave>();
  Save::InitSavedData();
  Save::InitEnergy();
  Save::isLoaded = true;
}

}  // namespace

void Save::AppendDebug(std::string_view text) {
  debugText += text;
  debugChanged.Raise();
}

void Save::DebugMessage(std::string_view message) {
  debugText += '\n';
  AppendDebug(message);
}

void Save::Init() {
  curPlatform = Advert::CurrentPlatform::android;
  const std::string line = "Current platform: " + PlatformName();
  AppendDebug(line);
  qy::Log::Info(line);
  if (qy::Engine::HasCurrent()) qy::Engine::Current().quitting.Add([] { SaveAllUserData(); });
  gameData = std::make_shared<GameData>();
  InitGameData();
}

void Save::InitGameData() {
  try {
    switch (curPlatform) {
      case Advert::CurrentPlatform::android:
        qy::Console::Out("Init game Data Android");
        CoroutineManager::CoroutineStart(InitGameDataAndroid(), "Save.InitGameDataAndroid");
        return;
      case Advert::CurrentPlatform::webGL:
        return;
      case Advert::CurrentPlatform::ios:
      case Advert::CurrentPlatform::undefined:
        break;
    }
    const std::string says = "[Quimbly Editor] platform: " + PlatformName();
    qy::Log::Info(says);
    qy::Console::Out(says);
    const std::string path = GameDataFilePath();
    if (!qy::Files::Exists(path)) {
      qy::Log::Info("Open Zorvik/Level Editor to start making levels.");
      gameData = GameData::SetDefualt();
      CommonTail(false);
      return;
    }
    std::string unread;
    auto text = qy::Files::ReadAllText(path, &unread);
    if (!text) throw std::runtime_error("the game data " + path + " can't be read: " + unread);
    gameData = ParseOrReport(*text, path, nullptr);
    CommonTail(false);
  } catch (const std::exception& e) {
    AppendDebug(std::string(" InitGameData: ") + e.what());
  }
}

qy::Routine Save::InitGameDataAndroid() {
  qy::Log::Info("TEWST1: " + PlatformName());
  const std::string path = GameDataFilePath();
  qy::Log::Info("filePathAndroid: " + path);
  std::string text;
  std::optional<Ahead> ahead;
  if (ComesByRequest(path)) {
    qy::Log::Info("IS WEBREQUEST");
    auto request = qy::FileRequest::Get(path);
    // A named wait: GCC 12 corrupts the frame when this lambda is a temporary of the co_await.
    auto done = qy::Wait::Until([request] { return request->isDone(); });
    co_await done;
    text = request->text();
  } else if ((ahead = TakeAhead(path))) {
    text = std::move(ahead->text);
  } else if (qy::Files::Exists(path)) {
    text = qy::Files::ReadAllText(path).value_or("");
  }
  qy::Log::Info("IS WEBREQUEST");
  qy::Log::Info("readedData: " + text);
  gameData = ParseOrReport(text, path, ahead ? &*ahead : nullptr);
  const bool written = ahead && gameData && gameData == ahead->data;
  qy::Log::Info("gameData: " + (written ? ahead->written : gameData ? qy::json::Write(*gameData) : std::string()));
  ahead.reset();
  CommonTail(true);
}

void Save::ReadGameDataAhead() {
  AheadSlot& s = Slot();
  if (s.result.valid()) return;
  const std::string path = GameDataFilePath();
  if (ComesByRequest(path)) return;
  try {
    // Only the file and the parser, with its lines held: no engine, no other state of the store.
    s.result = std::async(std::launch::async, [path] {
      Ahead a;
      qy::LogHold hold;
      if (qy::Files::Exists(path)) a.text = qy::Files::ReadAllText(path).value_or("");
      if (!a.text.empty()) {
        a.data = ParseGameDataText(a.text, path, &a.error);
        if (a.data) a.written = qy::json::Write(*a.data);
      }
      a.parsing = hold.Take();
      return a;
    });
    s.path = path;
  } catch (const std::exception& e) {
    // No thread to be had: Init reads the file itself.
    qy::Log::Error(std::string("The game data is not read ahead: ") + e.what());
  }
}

void Save::DropGameDataAhead() {
  AheadSlot& s = Slot();
  if (s.result.valid()) s.result.wait();
  s.result = {};
  s.path.clear();
}

}  // namespace game
