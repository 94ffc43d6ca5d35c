// quimbly-levels preview: a picture of every level's starting board as a player sees it, taken
// by the game's own program run headless (`quimbly --headless --level N`, its `screenshot`),
// J levels at a time, and a contact sheet of them all (contact_sheet.hpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct PreviewOptions {
  std::string file;    // the game-data file
  std::string game;    // the game's program
  std::string outDir;  // where level-NNN.png and contact-sheet.png go
  int jobs = 1;
  uint64_t seed = 1;   // every level's board is drawn from this seed
};

// "level-007.png"
std::string PreviewName(int level);
inline constexpr const char* kContactSheetName = "contact-sheet.png";

// Parses the arguments after `preview`; false with *why on bad usage.
bool ParsePreview(const std::vector<std::string>& args, PreviewOptions& opt, std::string* why);

// Writes the pictures and the sheet, one line per picture on standard output; the exit code:
// 0 every level drawn, 1 some level could not be, 2 a bad file or a folder that can't be written.
int Preview(PreviewOptions opt);

}  // namespace levels
