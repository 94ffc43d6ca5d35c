// The records every board routine reads and writes: cells, goals, the level state, the sprite
// catalogue. GameController re-exports them under its own name (GameController::FieldCell ...).
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/grid.hpp"
#include "data/save.hpp"
#include "platform/engine.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game::board {

enum class Direction { up = 0, left = 1, down = 2, right = 3 };

// The direction that undoes a move in `d`.
constexpr Direction Opposite(Direction d) {
  switch (d) {
    case Direction::up: return Direction::down;
    case Direction::down: return Direction::up;
    case Direction::left: return Direction::right;
    case Direction::right: return Direction::left;
  }
  return d;
}

struct FieldCell {
  struct Index {
    int i = 0, j = 0;
    Index() = default;
    Index(int i_, int j_) : i(i_), j(j_) {}
    bool operator==(const Index&) const = default;
  };
  std::optional<Index> index;  // none until the cell is laid out
  Save::BlockID blockID = Save::BlockID::nil;
  Save::CandyType candyID = Save::CandyType::red;
  qy::Ref<qy::Object> cell;

  // One crush effect per playing cell, shared by every board routine.
  static Grid<qy::Ref<qy::ParticleSystem>> particle;
};

// Mirrors a cell object's place and colour, for ray-cast hits and the still board.
struct FieldObject : qy::Behaviour<FieldObject> {
  int row = 0;
  int column = 0;
  Save::CandyType candyType = Save::CandyType::red;
};

struct Blocks {
  qy::Ref<qy::Object> item;
  std::string nameOfItem;
  int priceInStore = 0;
  qy::SpriteRef itemSprite;
};

struct ItemData {
  // Indexes of `other`.
  enum Other : size_t { rock = 0, ice = 1, cookie = 2, locked = 3, multi = 4 };
  std::vector<Blocks> candies;  // by colour, red .. purple
  std::vector<Blocks> other;    // by Other
  ItemData() = default;
  ItemData(std::vector<Blocks> c, std::vector<Blocks> o) : candies(std::move(c)), other(std::move(o)) {}
};

// Indexes of GameController::candyCrushSprites: the six colours by CandyType (0 .. 5), then these.
enum CrushSprite : size_t { crushIce = 6, crushRock = 7, crushCookie = 8 };
constexpr size_t CrushSpriteOf(Save::CandyType colour) { return size_t(colour); }

struct GoalInfo {
  int targetCount = 0;
  qy::Ref<qy::Text> targetCountText;
};

using GoalKey = std::pair<Save::CandyType, Save::BlockID>;

// Goals in the order the level lists them; looked up by (colour, modification kind).
class GoalTable {
 public:
  GoalInfo* Find(GoalKey k) {
    for (auto& e : entries_)
      if (e.first == k) return &e.second;
    return nullptr;
  }
  GoalInfo& operator[](GoalKey k) {
    if (auto* g = Find(k)) return *g;
    entries_.emplace_back(k, GoalInfo{});
    return entries_.back().second;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  std::vector<std::pair<GoalKey, GoalInfo>>& entries() { return entries_; }

 private:
  std::vector<std::pair<GoalKey, GoalInfo>> entries_;
};

struct GameInformation {
  enum class LevelStatus { completed = 0, failed = 1, inProgress = 2, cancelled = 3 };
  int maxMoves = 0;
  int currentMoves = 0;
  int targetScore = 0;
  int currentScore = 0;
  float targetScoreStar[2] = {0, 0};  // carried
  bool hasStar[2] = {false, false};
  bool isLevelAlreadyComplete = false;  // carried
  bool isLevelWin = false;
  bool isLevelLose = false;
  LevelStatus levelStatus = LevelStatus::inProgress;  // carried
  bool isBoostersUsed = false;  // carried
  GoalTable targetInfo;
};

struct BoosterAnimationItem {
  qy::Ref<qy::Object> instance;
  qy::Ref<qy::Animator> animator;
  bool canUse = false;
  BoosterAnimationItem() = default;
  // A new marker from the template at the origin.
  BoosterAnimationItem(const qy::Ref<qy::Object>& prefab, bool canUse_);
};

struct Mapping {
  struct Item {
    int i = 0, j = 0;
  };
  std::vector<Item> block;
};

}  // namespace game::board
