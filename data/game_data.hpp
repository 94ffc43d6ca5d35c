// The records of the game-data file "data.qy": levels and global settings.
// Written by the level editor; the game only reads them, so every member is kept, used or not.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ad_config.hpp"
#include "data/save.hpp"

namespace game {

// One cell of a level: x the row (0 = top), y the column (0 = left), z the cell code.
struct Save::BlockTriple {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  bool operator==(const BlockTriple&) const = default;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

struct Save::Level {
  int32_t levelNum = 0;
  int32_t fieldWidth = 0;
  int32_t fieldHeight = 0;
  int32_t goals = 0;  // the move limit, despite its name
  int32_t maxScore = 0;
  int32_t candyReward = 0;
  int32_t goalReward = 0;
  int32_t lvlComplete = 0;
  int32_t lvlCompleteAgain = 0;
  int32_t lvlSuperComplete = 0;
  std::string comment;  // the author's note; not read by the game
  std::vector<BlockTriple> savedBlock;
  std::vector<int32_t> target;  // goal counts: 0..5 candy colours
  std::vector<std::string> levelColors;
  std::vector<int32_t> starScore{0, 0, 0};

  template <class V>
  void Fields(V& v) {
    v("levelNum", levelNum);
    v("fieldWidth", fieldWidth);
    v("fieldHeight", fieldHeight);
    v("goals", goals);
    v("maxScore", maxScore);
    v("candyReward", candyReward);
    v("goalReward", goalReward);
    v("lvlComplete", lvlComplete);
    v("lvlCompleteAgain", lvlCompleteAgain);
    v("lvlSuperComplete", lvlSuperComplete);
    v("comment", comment);
    v("savedBlock", savedBlock);
    v("target", target);
    v("levelColors", levelColors);
    v("starScore", starScore);
  }
};

struct Save::ConfigurationSettings {
  bool sortingLevelsInMenu = false;       // carried
  bool randomizePositionOfIcons = false;  // carried
  bool fps = false;
  int32_t delayEnergy = 0;  // minutes per energy unit
  std::string rateUsLink;   // empty: the rating button does nothing
  float distance = 0;       // carried
  float size = 0;           // carried
  std::shared_ptr<Advert::AdConfig> adConfig;

  // The defaults the game runs with when the file has no settings.
  static std::shared_ptr<ConfigurationSettings> SetDefaultConfig();

  template <class V>
  void Fields(V& v) {
    v("sortingLevelsInMenu", sortingLevelsInMenu);
    v("randomizePositionOfIcons", randomizePositionOfIcons);
    v("fps", fps);
    v("delayEnergy", delayEnergy);
    v("rateUsLink", rateUsLink);
    v("distance", distance);
    v("size", size);
    v("adConfig", adConfig);
  }
};

// The root of the file. Levels are shared: the map and the level hand-off hold the same records.
struct Save::GameData {
  std::vector<std::shared_ptr<Level>> levels;
  int32_t levelCount = 0;  // as the editor wrote it; the game counts `levels`
  std::shared_ptr<ConfigurationSettings> settings;

  GameData() = default;
  GameData(std::vector<std::shared_ptr<Level>> levels_, int32_t levelCount_,
           std::shared_ptr<ConfigurationSettings> settings_)
      : levels(std::move(levels_)), levelCount(levelCount_), settings(std::move(settings_)) {}

  // No levels and the default settings: what the game runs with when the file gives nothing.
  static std::shared_ptr<GameData> SetDefualt();

  template <class V>
  void Fields(V& v) {
    v("levels", levels);
    v("levelCount", levelCount);
    v("settings", settings);
  }
};

}  // namespace game
