// The store of the whole run, a namespace that each subsystem reopens in its own header:
// game data here; progress, energy and start-up join it.
//
// Index:
//   [SECTION] Board enums        what a cell code makes, what a cell entry holds, candy colours
//   [SECTION] Game-data records  declared here, defined in data/game_data.hpp
//   [SECTION] Statics            gameData, configuration
//   [SECTION] Loading            reading data.qy, the level sort
//   [SECTION] Level checks       ValidateLevel and the repaired values the board builds from
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace Save {
  // [SECTION] Board enums

  // The cell code of a savedBlock triple (its z).
  enum class GameDataBlockID : int32_t {
    nil = 0,
    empty_block = 1,
    blockedcell = 2,
    candy = 3,
    ice = 4,
    block = 5,
    cookie = 6,
    red = 7,
    green = 8,
    blue = 9,
    yellow = 10,
    orange = 11,
    purple = 12,
  };

  // What a cell entry of the candy or modification grid holds.
  enum class BlockID : int32_t { nil = 0, empty = 1, candy = 2, ice = 3, block = 4, cookie = 5, locked = 6 };

  enum class CandyType : int32_t {
    red = 0,
    green = 1,
    blue = 2,
    yellow = 3,
    orange = 4,
    purple = 5,
    multi = 6,
    nil = -1,    // cleared, waiting to be filled
    empty = -2,  // never holds a candy (rock, locked tile)
  };

  // [SECTION] Game-data records (data/game_data.hpp)
  struct BlockTriple;
  struct Level;
  struct ConfigurationSettings;
  struct GameData;

  // [SECTION] Statics

  // The loaded game data; none until start-up has read it.
  inline std::shared_ptr<GameData> gameData;
  inline std::string gameDataPath = "data.qy";
  inline const qy::RunState::Entry kGameDataRunState{"Save game data", [] {
    gameData.reset();
    gameDataPath = "data.qy";
  }};

  // Reads and writes gameData->settings; none while there is no game data.
  std::shared_ptr<ConfigurationSettings> configuration();
  void SetConfiguration(std::shared_ptr<ConfigurationSettings> settings);

  // The board's random draw: a whole number from `from` to `to`, both included, chosen by 100
  // buckets of one draw from 1 to 100 (exactly even only when the count divides 100).
  int Randomizer(int from, int to);
  // The value a draw r (1..100) gives, or kNoBucket when r falls in no bucket and is drawn again.
  int RandomizerBucket(int from, int to, int r);
  inline constexpr int kNoBucket = INT32_MIN;

  // [SECTION] Loading

  // The game-data file of this run: the one given on the command line, else the packaged one.
  std::string GameDataFilePath();

  // Reads a game-data file: levels without null entries, sorted by levelNum, settings filled
  // with SetDefaultConfig() when the file has none; every level's problems are logged as errors.
  // Returns none, with *error set, when the file is missing, empty, not JSON or of wrong types:
  // the caller then falls back to GameData::SetDefualt() so the game still starts.
  std::shared_ptr<GameData> LoadGameDataFile(const std::string& path, std::string* error = nullptr);
  // The same for text already read; `path` names it in the messages. Empty text is not JSON.
  std::shared_ptr<GameData> ParseGameDataText(std::string_view text, const std::string& path, std::string* error = nullptr);

  // Ascending levelNum, in place: a selection pass that swaps on every strictly smaller number.
  void SortLevels(std::vector<std::shared_ptr<Level>>& levels);

  // [SECTION] Level checks
  //
  // Outcomes, by problem (one line each from ValidateLevel, naming the level and the cell):
  //   board size 0, negative or above kMaxBoardSize  refused: IsPlayable is false, no board is built
  //   fewer than two levelColors, or one that does
  //   not parse                                      repaired: the whole default pair is used
  //   savedBlock cell outside the rectangle          ignored
  //   a cell listed twice                            the first triple is used, as the board reads it
  //   a cell code outside 0..12                      kept: an empty playing cell, as the board makes it
  //   a positive target entry at index 6 or more     ignored: locked tiles never clear, so such a
  //                                                  goal could never be met; goals are colours 0..5
  //   fewer than two starScore entries               repaired: a missing threshold counts as 0
  //   a move limit (goals) of 0 or less              kept: the level is lost at its first check
  // A cell of the rectangle that savedBlock leaves out is legal: it is no cell (no objects).
  // Far above any real board (the cells shrink to fit the screen); it keeps a mistyped size from
  // building millions of cells.
  inline constexpr int32_t kMaxBoardSize = 64;
  inline constexpr int32_t kNoCell = -1;     // CellGrid's entry for an unlisted cell
  inline constexpr int32_t kOtherCell = 13;  // CellGrid's entry for a code outside 0..12
  inline constexpr size_t kColourGoals = 6;

  std::vector<std::string> ValidateLevel(const Level& level);
  bool IsPlayable(const Level& level);
  // The two checkerboard colours, entry 0 and entry 1, or the default pair when they don't parse.
  std::array<qy::Color, 2> CheckerColors(const Level& level);
  inline constexpr std::array<const char*, 2> kDefaultLevelColors{"#F3E6CF", "#E4CDA6"};
  // fieldHeight x fieldWidth cell codes, row-major; kNoCell where savedBlock lists nothing,
  // kOtherCell for a code outside 0..12.
  // Empty for a level that is not playable.
  std::vector<int32_t> CellGrid(const Level& level);
  // The goals the board sets up: (colour, count) for every target entry 0..5 above 0, in order.
  std::vector<std::pair<CandyType, int32_t>> ColourGoals(const Level& level);
  // starScore[k], or 0 when the level has no such entry.
  int32_t StarThreshold(const Level& level, size_t k);
}  // namespace Save

}  // namespace game

#include "data/game_data.hpp"
