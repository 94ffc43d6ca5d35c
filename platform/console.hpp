// The standard output for the game's debug lines. In headless mode standard output carries only
// the automation protocol's answers, so these lines go to standard error there.
#pragma once
#include <string_view>

namespace qy {

class Console {
 public:
  static void Out(std::string_view line);
  static void SetStdoutReserved(bool reserved);
};

}  // namespace qy
