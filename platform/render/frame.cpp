/*
 * Keeps one process-wide map of layers, sorted by order; Build empties the list, then runs them
 * from lowest to highest, skipping empty functions.
 */
#include "platform/render/frame.hpp"

#include <map>

namespace qy {
namespace {
std::map<int, FrameBuilder::Layer>& Layers() {
  static std::map<int, FrameBuilder::Layer> l;
  return l;
}
}  // namespace

void FrameBuilder::SetLayer(int order, Layer layer) { Layers()[order] = std::move(layer); }

void FrameBuilder::Build(Engine& engine, DrawList& out) {
  out.Clear();
  for (auto& [order, layer] : Layers())
    if (layer) layer(engine, out);
}

}  // namespace qy
