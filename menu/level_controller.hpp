// A level button of the map: its place on the map (Index) and what it shows and does
// (LevelController). The button's object carries a Button as its click area and the children
// "#LevelNumber", "#LevelOpen", "#LevelComplete" and "#Stars" (with "#star1complete" ..
// "#star3complete").
#pragma once
#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/handle.hpp"

namespace qy { class Object; }

namespace game {

class LevelManager;

// The button's place on the map; set in the scene.
class Index : public qy::Behaviour<Index> {
 public:
  int32_t index = 0;
};

class LevelController : public qy::Behaviour<LevelController> {
 public:
  int32_t levelID = 0;     // the level number shown
  int32_t starsCount = 0;
  std::vector<qy::Ref<qy::Object>> stars = std::vector<qy::Ref<qy::Object>>(3);  // found at run time
  qy::Ref<LevelManager> manager;

  void OnCreate() override;
  // The button was pressed and released over its click area.
  void OnClicked();
  void SetStars(int activeStars);
};

}  // namespace game
