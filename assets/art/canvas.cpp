/*
 * Implements the heavier parts of the painting kit: polygon and heart distances, corner lists,
 * repeatable noise and the final conversion to packed pixels. StarPoints and RegularPolygon
 * produce corners for SdPolygon, while Fbm layers ValueNoise, which interpolates Hash2 values.
 * Painting stays in floats until ToPixmap rounds each channel to a byte.
 */
#include "assets/art/canvas.hpp"

#include <numbers>

namespace qy::art::paint {

Rgba Hsv(float hue01, float sat, float val, float alpha) {
    // Hue wraps around, so 1.25 and -0.75 both act as 0.25.
    const float h = (hue01 - std::floor(hue01)) * 6.0f;
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i) {
        case 0: return {val, t, p, alpha};
        case 1: return {q, val, p, alpha};
        case 2: return {p, val, t, alpha};
        case 3: return {p, q, val, alpha};
        case 4: return {t, p, val, alpha};
        default: return {val, p, q, alpha};
    }
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    // Distances stay squared until the return, which needs one square root. The list must not be
    // empty, and neighbouring points must differ, or the division by Dot(e, e) fails.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    const size_t n = v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
        // inside, whichever way the points wind. The half-open test on y counts a shared corner
        // once.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdHeart(Vec2 p, Vec2 centre, float size) {
    const float s = size / 1.1f;
    // Mirrors the left half onto the right and flips y, because canvas y grows downwards.
    Vec2 q{std::abs(p.x - centre.x) / s, -(p.y - centre.y) / s + 0.55f};
    float d;
    if (q.y + q.x > 1.0f) {
        d = Length(q - Vec2{0.25f, 0.75f}) - std::numbers::sqrt2_v<float> / 4.0f;
    } else {
        const float m = 0.5f * std::max(q.x + q.y, 0.0f);
        const Vec2 a = q - Vec2{0.0f, 1.0f}, b = q - Vec2{m, m};
        d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * (q.x - q.y > 0 ? 1.0f : -1.0f);
    }
    return d * s;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and runs clockwise on screen, alternating outer and inner corners.
        const float a = rotation + static_cast<float>(i) * std::numbers::pi_v<float> / points;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

std::vector<Vec2> RegularPolygon(Vec2 c, float radius, int sides, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        const float a = rotation + 2.0f * std::numbers::pi_v<float> * i / sides;
        v.push_back({c.x + radius * std::sin(a), c.y - radius * std::cos(a)});
    }
    return v;
}

float Hash2(int x, int y, uint32_t seed) {
    // Unsigned arithmetic lets the products wrap, and negative coordinates work as well.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the result includes both 0 and 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // These weights have zero slope at lattice points, which hides the grid's creases.
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash2(xi, yi, seed), b = Hash2(xi + 1, yi, seed);
    const float c = Hash2(xi, yi + 1, seed), d = Hash2(xi + 1, yi + 1, seed);
    return Lerp(Lerp(a, b, ux), Lerp(c, d, ux), uy);
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 7919u);
        norm += amp;
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1. At least
    // one octave is required.
    return sum / norm;
}

void Canvas::Over(const Canvas& top) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) Blend(x, y, top.At(x, y), 1.0f);
}

Pixmap Canvas::ToPixmap() const {
    Pixmap pm;
    pm.width = w_;
    pm.height = h_;
    pm.rgba.resize(px_.size());
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        // Fully transparent pixels carry no colour, which keeps the output canonical.
        pm.rgba[i] = c.a <= 0.0f ? 0u : (q(c.r) << 24) | (q(c.g) << 16) | (q(c.b) << 8) | q(c.a);
    }
    return pm;
}

}  // namespace qy::art::paint
