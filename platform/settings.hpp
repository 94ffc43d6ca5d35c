// Stored key-value settings (strings by key), kept in the user folder across restarts.
#pragma once
#include <string>

namespace qy {

class Settings {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static bool HasKey(const std::string& key);
  // Stored at once: a crash right after still keeps the value.
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  // Forgets what was read, so the next access reads the file again (a restart, in tests).
  static void Reload();
  static std::string FilePath();
};

}  // namespace qy
