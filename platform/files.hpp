// Folders and whole-file text access, and the packaged-file request.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace qy {

class Folders {
 public:
  // The persistent data folder (save file, stored settings, log); made when missing.
  static const std::string& persistentData();
  // The packaged-assets folder: data.qy and any replacement art or sound.
  static const std::string& assets();
  // The folder the game's own data sits in (the application's data folder).
  static const std::string& data();
  // The art and sound the build exported from the game's own painters and synthesiser
  // (export_assets): <prefix>/share/quimbly/exported when installed, else exported/ beside the
  // program. Read instead of painting; replacements in assets() still come first.
  static const std::string& exported();
  // A game-data file given on the command line, or empty for the packaged one.
  static const std::string& dataFileOverride();

  // Set at start-up from the command line; empty strings pick the defaults.
  static void Configure(const std::string& userDir, const std::string& assetsDir, const std::string& dataFile);
  static std::string DefaultUserDir();
  static std::string DefaultAssetsDir();
};

class Files {
 public:
  static bool Exists(const std::string& path);
  static bool CreateDirectory(const std::string& path);  // with parents; true when it exists after
  // Larger files are refused unread: nothing the game reads comes near it.
  static constexpr size_t kMaxReadBytes = size_t{64} << 20;
  // The whole text of a regular file, or nullopt with the reason in *error: no such file, a
  // directory, a device, FIFO or socket (refused from its kind, so a FIFO never blocks the read),
  // more than maxBytes, or a read error.
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr,
                                                size_t maxBytes = kMaxReadBytes);
  // Writes a temporary file beside it, flushes it to disk, renames it over the old one and
  // flushes the folder: a crash, a kill or a full disk never leaves half a file. A failure
  // keeps the old file as it was and returns false with the reason.
  static bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
  // Removes temporary files that writes of `path` left behind when the process was killed.
  // Only while no other process writes that file.
  static void RemoveLeftoverTemps(const std::string& path);
  static constexpr const char* kTempMark = ".tmp";
  static std::string Join(const std::string& folder, const std::string& name);
};

// A request for a file packaged with the game; it completes on a later frame, never at once.
class FileRequest {
 public:
  static std::shared_ptr<FileRequest> Get(const std::string& pathOrUrl);
  bool isDone() const;
  const std::string& text() const { return text_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  long long issuedFrame_ = 0;
  mutable bool loaded_ = false;
  mutable std::string text_;
  mutable std::string error_;
};

}  // namespace qy
