#include "platform/render/sprite.hpp"

#include <mutex>

namespace qy {

std::shared_ptr<const std::vector<uint32_t>> Sprite::pixels() const {
  static std::mutex painting;
  std::lock_guard lock(painting);
  if (!rgba && paint) {
    auto px = paint();
    paint = nullptr;
    if (px.size() == static_cast<size_t>(width) * static_cast<size_t>(height))
      rgba = std::make_shared<const std::vector<uint32_t>>(std::move(px));
  }
  return rgba;
}

}  // namespace qy
