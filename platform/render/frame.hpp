// Builds a frame's draw list from layers: the world (sprites, particles) below, the UI canvas on
// top. The window builds it every frame; the headless runner only for a screenshot.
#pragma once
#include <functional>

#include "platform/render/draw_list.hpp"

namespace qy {

class Engine;

class FrameBuilder {
 public:
  using Layer = std::function<void(Engine&, DrawList&)>;
  // Lower orders draw first (underneath). Registering an order again replaces that layer.
  static void SetLayer(int order, Layer layer);
  static void Build(Engine& engine, DrawList& out);
};

}  // namespace qy
