/*
 * Hands a web address to a replaceable launcher after checking its scheme and characters, and logs
 * how it went. OpenUrl calls IsOpenable first, so the launcher gets no address that failed the
 * check.
 */
#include "platform/open_url.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/log.hpp"

extern char** environ;

namespace qy {
namespace {

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> l = [](const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    // No shell is involved, so the address stays one argument. Success means that the process
    // started, not that a page opened.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) return false;
    // Reaped off the main thread, so the opener never lingers as a zombie nor blocks a frame.
    std::thread([pid] {
      int status;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  };
  return l;
}

}  // namespace

bool Browser::IsOpenable(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += char(std::tolower((unsigned char)c));
  bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!scheme) return false;
  size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : 7;
  if (url.size() <= hostStart) return false;
  // Control characters and spaces have no place in an address.
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;
  return true;
}

bool Browser::OpenUrl(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Error("Refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (!Launcher()(url)) {
    Log::Error("Could not start the browser for " + url);
    return false;
  }
  Log::Info("Opened " + url);
  return true;
}

// OpenUrl calls the launcher without testing it, so it must not be empty.
void Browser::SetLauncher(std::function<bool(const std::string&)> launcher) { Launcher() = std::move(launcher); }

}  // namespace qy
