// The booster bar's own pieces: the lock laid over an icon whose stock is empty.

#include "assets/art/canvas.hpp"
#include "assets/art/painters.hpp"

namespace qy::art::detail {
namespace {

using namespace qy::art::paint;

Pixmap BoosterLock() {
    Canvas cv(96, 96);
    const Vec2 c{48, 48};
    // A dusky veil over the icon, so the picture still shows what the booster is.
    cv.Fill([c](Vec2 p) { return SdCircle(p, c, 44); },
            [c](Vec2 p, float) { return Mix(Hex(0x2A2038, 0.55f), Hex(0x140E1E, 0.7f), (p.y - c.y + 44) / 88); }, 1.5f);
    cv.Fill([c](Vec2 p) { return std::abs(SdCircle(p, c, 42.5f)) - 1.5f; },
            [](Vec2 p, float) { return Rgba{1, 1, 1, 0.55f - 0.3f * p.y / 96.0f}; });
    PaintPadlock(cv, c + Vec2{0, 2}, 1.35f);
    return cv.ToPixmap();
}

}  // namespace

void AddBoosterSprites(std::vector<SpriteEntry>& out) { out.push_back({"booster_lock", BoosterLock}); }

}  // namespace qy::art::detail
