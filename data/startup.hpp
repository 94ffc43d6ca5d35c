// Start-up of the store: what it reports for the map's diagnostic label.
#pragma once
#include <string>
#include <string_view>

#include "data/save.hpp"
#include "platform/event.hpp"

namespace game {

namespace Save {
  // The text of the map's diagnostic label: start-up appends to it and the map shows it.
  // Kept here, not on the label, so that it outlives the menu scene and reads before the map exists.
  inline std::string debugText;
  // Raised after debugText changed.
  inline qy::Event<> debugChanged;
  // Appends text directly after the current text.
  void AppendDebug(std::string_view text);
  // Appends a line break, then the message.
  void DebugMessage(std::string_view message);

  // Why the game data could not be read ("" when it was): the map shows it to the player.
  inline std::string gameDataError;
}  // namespace Save

}  // namespace game
