#pragma once
// Small painting kit: float canvas, signed-distance shapes and colour helpers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/art/art.hpp"

namespace qy::art::paint {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smoothstep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    t = Clamp01(t);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Rgba Scale(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
Rgba Hsv(float hue01, float sat, float val, float alpha = 1.0f);

// ---- signed distances in pixels, negative inside ----
inline float SdCircle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }
inline float SdEllipse(Vec2 p, Vec2 c, float rx, float ry) {
    // Cheap approximation, exact enough for soft highlights and blobs.
    const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    const float k = Length(q);
    return (k - 1.0f) * std::min(rx, ry);
}
inline float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const float qx = std::abs(p.x - c.x) - half.x + radius;
    const float qy = std::abs(p.y - c.y) - half.y + radius;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}
inline float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h);
}
inline float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float r) { return SdSegment(p, a, b) - r; }
float SdPolygon(Vec2 p, const std::vector<Vec2>& v);
float SdHeart(Vec2 p, Vec2 centre, float size);  // point down, lobes up, roughly size px tall
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotation);
std::vector<Vec2> RegularPolygon(Vec2 c, float radius, int sides, float rotation);

// ---- deterministic noise ----
float Hash2(int x, int y, uint32_t seed);        // 0..1
float ValueNoise(float x, float y, uint32_t seed);  // smooth, 0..1
float Fbm(float x, float y, uint32_t seed, int octaves);

struct Box {
    int x0, y0, x1, y1;  // half-open pixel bounds
};

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    Vec2 Centre() const { return {w_ * 0.5f, h_ * 0.5f}; }
    Rgba At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    // Source-over blend of colour c with extra coverage.
    void Blend(int x, int y, Rgba c, float coverage) {
        const float sa = c.a * coverage;
        if (sa <= 0.0f) return;
        Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
        const float oa = sa + d.a * (1.0f - sa);
        if (oa <= 0.0f) return;
        const float kd = d.a * (1.0f - sa) / oa, ks = sa / oa;
        d = {c.r * ks + d.r * kd, c.g * ks + d.g * kd, c.b * ks + d.b * kd, oa};
    }

    // Paints shade(p, d) wherever sdf(p) < 0, anti-aliased over `soft` pixels.
    template <class Sdf, class Shade>
    void Fill(Sdf&& sdf, Shade&& shade, float soft = 1.0f) {
        Fill(Box{0, 0, w_, h_}, sdf, shade, soft);
    }
    template <class Sdf, class Shade>
    void Fill(Box box, Sdf&& sdf, Shade&& shade, float soft = 1.0f) {
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, w_);
        box.y1 = std::min(box.y1, h_);
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                const float d = sdf(p);
                const float cov = Clamp01(0.5f - d / soft);
                if (cov <= 0.0f) continue;
                Blend(x, y, shade(p, d), cov);
            }
        }
    }
    // Solid-colour convenience.
    template <class Sdf>
    void FillSolid(Sdf&& sdf, Rgba c, float soft = 1.0f) {
        Fill(sdf, [c](Vec2, float) { return c; }, soft);
    }
    // Shade every pixel (no shape).
    template <class Shade>
    void Paint(Shade&& shade) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Blend(x, y, shade(Vec2{x + 0.5f, y + 0.5f}), 1.0f);
    }
    // Multiplies alpha by mask(p): used to clip decorations to a shape.
    template <class Mask>
    void MultiplyAlpha(Mask&& mask) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) px_[static_cast<size_t>(y) * w_ + x].a *= Clamp01(mask(Vec2{x + 0.5f, y + 0.5f}));
    }
    // Composites another canvas of the same size on top.
    void Over(const Canvas& top);

    Pixmap ToPixmap() const;

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Box around a circle of radius r at c, padded.
inline Box Around(Vec2 c, float r, float pad = 3.0f) {
    return {static_cast<int>(std::floor(c.x - r - pad)), static_cast<int>(std::floor(c.y - r - pad)),
            static_cast<int>(std::ceil(c.x + r + pad)), static_cast<int>(std::ceil(c.y + r + pad))};
}

// Lit, glossy body for any shape: dome shading from the distance field, outline and drop shadow.
struct GlossyStyle {
    Rgba base;
    Rgba outline;
    float outlineWidth = 2.5f;
    float bevel = 14.0f;        // depth of the rounded edge, px
    float shadowAlpha = 0.25f;  // 0 for none
    Vec2 shadowOffset{0.0f, 3.0f};
    float gloss = 0.75f;  // strength of the big highlight
    float specular = 0.6f;
};
template <class Sdf>
void DrawGlossy(Canvas& cv, Sdf&& sdf, const GlossyStyle& st, Vec2 highlightCentre, Vec2 highlightRadii);
// Same, with a colour that varies across the body (st.base is ignored).
template <class Sdf, class BaseFn>
void DrawGlossyShaded(Canvas& cv, Sdf&& sdf, const GlossyStyle& st, BaseFn&& baseAt, Vec2 highlightCentre,
                      Vec2 highlightRadii);

// Smooth union of two distances with blend radius k.
inline float SmoothMin(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1.0f - h);
}

}  // namespace qy::art::paint

#include "assets/art/canvas_inl.hpp"
