#include "platform/render/sprite.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace qy {
namespace {
std::mutex gPainting;
}

std::shared_ptr<const std::vector<uint32_t>> Sprite::pixels() const {
  std::function<std::vector<uint32_t>()> fn;
  {
    std::lock_guard lock(gPainting);
    if (rgba || !paint) return rgba;
    fn = paint;
  }
  // Painted unlocked, so sprites paint side by side; two threads painting the same sprite at
  // once make the same pixels and the first to finish is kept.
  auto px = fn();
  std::lock_guard lock(gPainting);
  if (!rgba && paint) {
    // A painting that failed (logged by the painter) is not tried again.
    if (px.size() == static_cast<size_t>(width) * static_cast<size_t>(height))
      rgba = std::make_shared<const std::vector<uint32_t>>(std::move(px));
    else
      paint = nullptr;
  }
  return rgba;
}

void Sprite::Forget() const {
  std::lock_guard lock(gPainting);
  if (paint) rgba.reset();
}

bool Sprite::painted() const {
  std::lock_guard lock(gPainting);
  return rgba || !paint;
}

void PaintTogether(const std::vector<const Sprite*>& sprites) {
  std::vector<const Sprite*> todo;
  for (const Sprite* s : sprites)
    if (s && !s->painted() && std::find(todo.begin(), todo.end(), s) == todo.end()) todo.push_back(s);
  if (todo.size() < 2) {
    for (const Sprite* s : todo) s->pixels();
    return;
  }
  // The biggest first, so the longest paintings start at once.
  std::sort(todo.begin(), todo.end(), [](const Sprite* a, const Sprite* b) { return a->width * a->height > b->width * b->height; });
  const size_t n = std::min<size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < todo.size();) todo[k]->pixels();
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < n; ++t) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
}

}  // namespace qy
