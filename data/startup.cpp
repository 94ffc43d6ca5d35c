// Start-up of the store.
#include "data/startup.hpp"

namespace game {

void Save::AppendDebug(std::string_view text) {
  debugText += text;
  debugChanged.Raise();
}

void Save::DebugMessage(std::string_view message) {
  debugText += '\n';
  AppendDebug(message);
}

}  // namespace game
