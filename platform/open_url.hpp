// Opens an http or https address in the desktop's browser; anything else is refused.
#pragma once
#include <functional>
#include <string>

namespace qy {

class Browser {
 public:
  // True when the opener was started. The address goes to xdg-open as one argument, no shell.
  static bool OpenUrl(const std::string& url);
  static bool IsOpenable(const std::string& url);
  // Replaces the launcher (tests record instead of opening a browser).
  static void SetLauncher(std::function<bool(const std::string&)> launcher);
};

}  // namespace qy
