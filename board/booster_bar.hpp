// The booster bar of the "Game" scene: press an icon that has stock, drag it over the board
// (the cells it would hit turn red and show red crosses), let go over a cell to use it.
//
// [SECTION] Data model   the icons, the drag, the marks
// [SECTION] Steps        OnBegin, OnFrame
// [SECTION] Drag         BoosterSelected, UpdBoosters, SmoothMove, the drop and the highlight
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/boosters.hpp"
#include "board/grid.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/color.hpp"
#include "platform/math.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/text.hpp"

namespace qy {
class Object;
}

namespace game {

class GameController;

class Boosters : public qy::Behaviour<Boosters> {
 public:
  using BoosterID = board::BoosterID;

  struct BoosterObject {
    qy::Ref<qy::Object> booster;    // the icon: a UI image named "#BombBooster", "#ColorFinder" or "#MultiCandy"
    qy::Ref<qy::Object> addButton;  // held
    qy::Ref<qy::Object> lockImage;  // shown while the stock is empty
    qy::Ref<qy::Text> count;        // the stock
    BoosterID id = BoosterID::none;
    qy::Vec2 defaultPosition;       // the icon's local position at start
  };

  // The background tint of a cell the dragged booster would hit.
  static constexpr qy::Color kHitTint{1, 0.17f, 0.17f, 0.75f};

  // [SECTION] Data model: set by the scene
  std::vector<BoosterObject> boosters;
  qy::Ref<GameController> gameController;

  // Run state
  qy::Ray touchRay;
  qy::RaycastHit hitInfo;
  std::optional<size_t> currentMovingBooster;  // index into boosters
  float distanceBtwCandies = 0;                // not read
  std::vector<qy::RaycastHit> hits;
  Grid<char> selectedField;                    // cells showing a red cross
  bool onChangedPosition = false;              // not used
  qy::Ref<qy::Object> memoryObj;               // the background hovered last; kept across drags

  // [SECTION] Steps
  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;

  // [SECTION] Drag
  void BoosterSelected(BoosterID id);
  void UpdBoosters();
  qy::Routine SmoothMove(qy::Ref<qy::Object> mover, qy::Vec2 target);
  // Rebuilds the highlight of the dragged booster for the hovered cell [b, h].
  void Highlight(int b, int h);

  // The booster being dragged, or none.
  BoosterID dragged() const;
  // Cells whose background is tinted now (the tint alone, crosses are in selectedField).
  const Grid<char>& tinted() const { return tinted_; }
  // The stock of a booster, 0 without progress.
  static int Stock(BoosterID id);
  static const char* NameOf(BoosterID id);

  // The one live bar, for automation and tests.
  static Boosters* Instance;
  void OnDestroyed() override;

 private:
  // The cell of a background object, or none when it is not one.
  std::optional<board::Mapping::Item> CellOf(const qy::Object& o) const;
  void Drop(int r, int c);
  void EndDrag();
  // Repaints every background with its set-up colour and hides every cross.
  void ClearMarks();
  void Repaint(int i, int j);
  void SetMark(int i, int j, bool on);
  // Puts the icon's centre under the pointer.
  void Follow(BoosterObject& b, qy::Vec2 pointer);
  Grid<char> tinted_;
  Grid<char> want_;  // scratch: the cells of the hovered cell's hits
  std::array<qy::Color, 2> checker_{};
  std::vector<qy::RoutineHandle> glides_;
};

}  // namespace game
