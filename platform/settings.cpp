/*
 * Keeps string settings as one JSON object on disk, mirrored by a process-wide map. Lookups and
 * changes first go through Loaded(), which reads the file only when its path has changed or
 * Reload() has cleared the flag. A change then rewrites the whole file through Persist().
 */
#include "platform/settings.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/run_state.hpp"

namespace qy {
namespace {

struct Store {
  bool loaded = false;
  std::string path;
  std::map<std::string, std::string> values;
};
Store& S() {
  static Store s;
  return s;
}
const RunState::Entry kRunState{"Settings", [] { S() = Store{}; }};

Store& Loaded() {
  auto& s = S();
  std::string path = Settings::FilePath();
  if (s.loaded && s.path == path) return s;
  // Set before reading, so a missing or unreadable file counts as loaded, with no values, and
  // isn't tried again on each access.
  s.loaded = true;
  s.path = path;
  s.values.clear();
  auto text = Files::ReadAllText(path);
  if (!text) return s;
  try {
    auto j = nlohmann::json::parse(*text);
    // Values that aren't strings are passed over, so the next write drops them: {"a": "x", "b": 3}
    // goes back with only a.
    for (auto& [k, v] : j.items())
      if (v.is_string()) s.values[k] = v.get<std::string>();
  } catch (const std::exception& e) {
    Log::Error("Stored settings in " + path + " are unreadable and start empty: " + e.what());
  }
  return s;
}

void Persist(Store& s) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : s.values) j[k] = v;
  std::string err;
  if (!Files::WriteAllText(s.path, j.dump(2) + "\n", &err)) Log::Error("Cannot store settings: " + err);
}

}  // namespace

std::string Settings::FilePath() { return Files::Join(Folders::persistentData(), "settings.json"); }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  auto& s = Loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? fallback : it->second;
}

bool Settings::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void Settings::SetString(const std::string& key, const std::string& value) {
  auto& s = Loaded();
  s.values[key] = value;
  Persist(s);
}

void Settings::DeleteKey(const std::string& key) {
  auto& s = Loaded();
  // An absent key leaves the file untouched.
  if (s.values.erase(key)) Persist(s);
}

void Settings::Reload() { S().loaded = false; }

}  // namespace qy
