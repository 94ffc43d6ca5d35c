// A board built from text, through the real "Game" scene:
//   Load({"R G B", "# ? I:R", ". L C"});
// R G B Y O P: candies of that colour; M: a multi candy; ?: a random candy; I:X ice over X;
// #: rock; C: cookie; L: locked tile; .: hole; _: left out of the level.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "data/game_data.hpp"
#include "data/scene_connect.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/run_state.hpp"
#include "platform/settings.hpp"
#include "scenes/game_scene.hpp"
#include "ui/ui_controller.hpp"

namespace game::test {

using CandyType = Save::CandyType;
using BlockID = Save::BlockID;

inline std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> out;
  for (auto& r : rows) {
    std::istringstream in(r);
    std::vector<std::string> line;
    for (std::string t; in >> t;) line.push_back(t);
    out.push_back(line);
  }
  return out;
}

inline int ColourOf(char c) {
  switch (c) {
    case 'R': return 0;
    case 'G': return 1;
    case 'B': return 2;
    case 'Y': return 3;
    case 'O': return 4;
    case 'P': return 5;
    case 'M': return 6;
    default: return -1;
  }
}

inline int CodeOf(const std::string& t) {
  if (t == "#") return 5;
  if (t == "C") return 6;
  if (t == "L") return 2;
  if (t == ".") return 1;
  if (t.rfind("I:", 0) == 0 || t == "I") return 4;
  return 3;  // candies: painted after the set-up scan, so it cannot re-colour them
}

struct BoardFixture : ::testing::Test {
  std::string dir;
  std::unique_ptr<qy::Engine> engine;
  std::shared_ptr<Save::Level> level;

  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("qy-board-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name())).string();
    std::filesystem::create_directories(dir);
    qy::RunState::ResetAll();
    qy::Folders::Configure(dir, "", "");
    qy::Random::Seed(7);
  }
  void TearDown() override {
    engine.reset();
    qy::RunState::ResetAll();
    std::filesystem::remove_all(dir);
  }

  Save::Level MakeLevel(const std::vector<std::string>& rows) {
    auto tokens = Tokens(rows);
    Save::Level l;
    l.levelNum = 1;
    l.fieldHeight = int(tokens.size());
    l.fieldWidth = tokens.empty() ? 0 : int(tokens[0].size());
    l.goals = 20;
    l.maxScore = 100000;
    l.candyReward = 10;
    l.levelColors = {"#FFFFFF", "#101010"};
    l.starScore = {100, 200, 300};
    l.target = {50};
    for (int i = 0; i < int(tokens.size()); ++i)
      for (int j = 0; j < int(tokens[size_t(i)].size()); ++j)
        if (tokens[size_t(i)][size_t(j)] != "_") l.savedBlock.push_back({i, j, CodeOf(tokens[size_t(i)][size_t(j)])});
    return l;
  }

  // Builds the Game scene for this level, then paints the named colours.
  GameController& Load(const Save::Level& l, const std::vector<std::string>& paint = {}) {
    level = std::make_shared<Save::Level>(l);
    SceneConnect::returnData = std::make_shared<SceneConnect::LevelData>(level, level->levelNum);
    engine = std::make_unique<qy::Engine>();
    engine->RegisterScene("Game", BuildGameScene);
    engine->LoadSceneNow("Game");
    if (!paint.empty()) Paint(paint);
    return gc();
  }
  GameController& Load(const std::vector<std::string>& rows) { return Load(MakeLevel(rows), rows); }

  GameController& gc() {
    EXPECT_NE(GameController::Instance, nullptr);
    return *GameController::Instance;
  }

  void Paint(const std::vector<std::string>& rows) {
    auto tokens = Tokens(rows);
    for (int i = 0; i < int(tokens.size()); ++i)
      for (int j = 0; j < int(tokens[size_t(i)].size()); ++j) {
        const std::string& t = tokens[size_t(i)][size_t(j)];
        char c = t.rfind("I:", 0) == 0 ? t[2] : t[0];
        if (ColourOf(c) >= 0) SetCandy(i, j, CandyType(ColourOf(c)));
      }
  }

  void SetCandy(int i, int j, CandyType c) {
    auto& s = GameController::sweets(i, j);
    s.candyID = c;
    if (s.cell) {
      auto& items = c == CandyType::multi ? gc().itemData.other[4] : gc().itemData.candies[size_t(c)];
      s.cell->GetComponent<qy::SpriteRenderer>()->sprite = items.itemSprite;
    }
  }

  CandyType At(int i, int j) { return GameController::sweets(i, j).candyID; }

  void Step(int frames = 1) {
    for (int k = 0; k < frames; ++k) engine->Step(1.0 / 60.0);
  }
  // Steps until the board is at rest or the limit passes; returns the frames stepped.
  int Settle(int max = 3600) {
    int n = 0;
    while (n < max && !gc().IsAtRest()) {
      Step();
      ++n;
    }
    return n;
  }
};

}  // namespace game::test
