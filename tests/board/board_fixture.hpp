// A board built from text (the grammar of data/board_text.hpp), through the real "Game" scene:
//   Load({"R G B", "# ? I:R", ". L C"});
// Cells of a fixed colour (R .. P, M, I:R) are built as random candies and painted once the
// board is up, so the set-up scan cannot re-colour them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "data/board_text.hpp"
#include "data/cell_codes.hpp"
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
using ItemData = board::ItemData;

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
    Save::Level l;
    l.levelNum = 1;
    BoardText::FillLevel(rows, l);
    for (auto& t : l.savedBlock)
      if (Save::FixedColourOf(Save::CodeOf(t.z))) t.z = int32_t(Save::GameDataBlockID::candy);
    l.goals = 20;
    l.maxScore = 100000;
    l.candyReward = 10;
    l.levelColors = {"#FFFFFF", "#101010"};
    l.starScore = {100, 200, 300};
    l.target = {50};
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
    auto cells = BoardText::Parse(rows);
    for (int i = 0; i < int(cells.size()); ++i)
      for (int j = 0; j < int(cells[size_t(i)].size()); ++j)
        if (auto c = cells[size_t(i)][size_t(j)].colour) SetCandy(i, j, *c);
  }

  void SetCandy(int i, int j, CandyType c) {
    auto& s = GameController::sweets(i, j);
    s.candyID = c;
    if (s.cell) {
      auto& items = c == CandyType::multi ? gc().itemData.other[ItemData::multi] : gc().itemData.candies[size_t(c)];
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
