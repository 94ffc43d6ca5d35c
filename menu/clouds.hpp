// The clouds over the level map: CloudMoves records that the map moves every frame, and the
// Cloud component for a cloud that moves by itself.
#pragma once
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace qy { class Object; class RectTransform; }

namespace game {

struct CloudMoves {
  static constexpr float kEdge = 600;  // a cloud turns where |x| reaches this

  qy::Ref<qy::Object> cloud;
  qy::Ref<qy::RectTransform> rect;
  bool left = false;
  float speed = 0;  // units per second

  CloudMoves() = default;
  // Puts the cloud into the parent at a random x on its side (-600..-151 when left, 150..599
  // otherwise) and at height yPos.
  CloudMoves(const qy::Ref<qy::Object>& cloud, const qy::Ref<qy::Object>& parent, bool left, float yPos, float speed);

  // One frame of drift: towards its side while inside the edges; past an edge it turns.
  void Move(float dt);
};

// A cloud that drifts by itself, turning 400 units either side of the camera.
class Cloud : public qy::Behaviour<Cloud> {
 public:
  qy::Vec3 mainCameraPos;
  float speed = 10;
  bool direction = false;  // set in the scene
  qy::Ref<qy::RectTransform> rect;

  void OnBegin() override;
  void OnFrame() override;
};

}  // namespace game
