// The level map and the main menu: a map tile for each world, stacked into one tall field with a
// winding road; the signs that name the worlds, level buttons, the title ribbon and the small
// icons of the menu buttons.
//
// The road: every tile carries the same road, x = 270 + kRoadSwing * sin(2 pi (y - kFirstLevelY) / 960)
// with y measured up from the tile's bottom edge, so tiles stack seamlessly in any order and
// a button every kLevelStep units from y = kFirstLevelY sits on the road (MapRoadX gives its x).

#include <array>
#include <numbers>

#include "assets/art/canvas.hpp"
#include "assets/art/map_road.hpp"
#include "assets/art/painters.hpp"

namespace qy::art {

float MapRoadX(float y) {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    return kMapTileWidth * 0.5f + kRoadSwing * std::sin(kTwoPi * (y - kFirstLevelY) / kMapTileHeight);
}

}  // namespace qy::art

namespace qy::art::detail {
namespace {

using namespace qy::art::paint;

constexpr int kW = static_cast<int>(kMapTileWidth), kH = static_cast<int>(kMapTileHeight);
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRoadHalf = 30;

// Road centre and slope correction by pixel row (y down), worked out once.
struct RoadRows {
    std::array<float, kH + 1> x{}, norm{};
    RoadRows() {
        for (int py = 0; py <= kH; ++py) {
            x[size_t(py)] = MapRoadX(kMapTileHeight - float(py));
            const float s = MapRoadX(kMapTileHeight - float(py) - 0.5f) - MapRoadX(kMapTileHeight - float(py) + 0.5f);
            norm[size_t(py)] = 1.0f / std::sqrt(1 + s * s);
        }
    }
};
const RoadRows& Rows() {
    static const RoadRows rows;
    return rows;
}
float RoadAt(float py) { return Rows().x[size_t(std::clamp(int(py), 0, kH))]; }
// Distance from the road's centre line, corrected for its slope.
float RoadDistance(Vec2 p) {
    const size_t row = size_t(std::clamp(int(p.y), 0, kH));
    return std::abs(p.x - Rows().x[row]) * Rows().norm[row];
}

struct TileStyle {
    Rgba grassA, grassB;      // the ground's two noise tones
    Rgba road, roadEdge, roadDot;
    uint32_t seed;
};

void Ground(Canvas& cv, const TileStyle& st) {
    // Noise that wraps vertically, so stacked tiles meet without a seam; worked out every 4 px
    // and blended between.
    constexpr int kStep = 4, gw = kW / kStep + 2, gh = kH / kStep + 2;
    std::vector<float> grid(size_t(gw) * gh);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
            const float a = float(gy * kStep) / kH * 2 * kPi;
            grid[size_t(gy) * gw + gx] = Fbm(float(gx * kStep) / 90.0f + 7 * std::cos(a), 5 * std::sin(a), st.seed, 4);
        }
    cv.Paint([&](Vec2 p) {
        const float fx = p.x / kStep, fy = p.y / kStep;
        const int x0 = int(fx), y0 = int(fy);
        const float tx = fx - x0, ty = fy - y0;
        auto at = [&](int x, int y) { return grid[size_t(std::min(y, gh - 1)) * gw + std::min(x, gw - 1)]; };
        const float n = Lerp(Lerp(at(x0, y0), at(x0 + 1, y0), tx), Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
        Rgba c = Mix(st.grassA, st.grassB, Smoothstep(0.3f, 0.7f, n));
        // A soft shade beside the road makes it read as a path through the grass.
        const float d = RoadDistance(p);
        c = Scale(c, 1.0f - 0.10f * Clamp01(1.0f - (d - kRoadHalf) / 26.0f));
        return c;
    });
}

// A band of frosting laid over the line where one world's ground meets the next; tiles of one
// world stack without it, so the band marks a new world and nothing else.
Pixmap WorldSeam() {
    constexpr int kSeamH = 96, kMid = kSeamH / 2;
    Canvas cv(kW, kSeamH);
    const Rgba cream = Hex(0xFFF6EA), shade = Hex(0xF1DCC8);
    auto edge = [](float x, float phase) { return 30 + 7 * std::sin(x / 23.0f + phase) + 4 * std::sin(x / 9.0f + 2 * phase); };
    auto colour = [&](Vec2, float d) { return Mix(cream, shade, Clamp01(1 + d / 6)); };
    cv.Fill(Box{0, 0, kW, kMid}, [&](Vec2 p) { return (kMid - p.y) - edge(p.x, 1.7f); }, colour, 1.5f);
    cv.Fill(Box{0, kMid, kW, kSeamH}, [&](Vec2 p) { return (p.y - kMid) - edge(p.x, 0.0f); }, colour, 1.5f);
    return cv.ToPixmap();
}

void Road(Canvas& cv, const TileStyle& st) {
    cv.Fill([](Vec2 p) { return RoadDistance(p) - kRoadHalf - 3; }, [&](Vec2, float) { return st.roadEdge; }, 1.5f);
    cv.Fill([](Vec2 p) { return RoadDistance(p) - kRoadHalf; },
            [&](Vec2, float d) {
                // Lighter in the middle, like a worn candy path.
                return Mix(st.road, Scale(st.road, 0.9f), Clamp01(1.0f + d / kRoadHalf) * 0.8f);
            },
            1.5f);
    // Dashes down the middle: one every 40 px of height, 24 a tile (seamless).
    for (int k = 0; k < kH / 40; ++k) {
        const float py = k * 40.0f + 20.0f;
        const Vec2 c{RoadAt(py), py};
        cv.Fill(Around(c, 5.5f), [&](Vec2 p) { return SdCircle(p, c, 5.5f); }, [&](Vec2, float) { return st.roadDot; }, 1.2f);
    }
}

bool FarFromRoad(Vec2 c, float r) { return std::abs(c.x - RoadAt(c.y)) > kRoadHalf + r + 24; }

void Shadow(Canvas& cv, Vec2 c, float rx, float ry) {
    cv.FillSolid([&](Vec2 p) { return SdEllipse(p, c, rx, ry); }, Rgba{0.05f, 0.15f, 0.05f, 0.22f}, 3.0f);
}

void LollipopTree(Canvas& cv, Vec2 base, float r, Rgba a, Rgba b) {
    Shadow(cv, base + Vec2{0, 2}, r * 0.8f, r * 0.25f);
    cv.FillSolid([&](Vec2 p) { return SdCapsule(p, base, base - Vec2{0, r * 2.2f}, r * 0.13f); }, Hex(0xFFFFFF));
    const Vec2 c = base - Vec2{0, r * 2.4f};
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r + 2.5f); }, Scale(a, 0.7f));
    cv.Fill(Around(c, r), [&](Vec2 p) { return SdCircle(p, c, r); },
            [&](Vec2 p, float) {
                const Vec2 d = p - c;
                const float s = std::atan2(d.y, d.x) / (2 * kPi) * 2.0f + Length(d) / r * 1.2f;
                return Mix(a, b, Smoothstep(0.35f, 0.65f, s - std::floor(s)));
            });
    cv.FillSolid([&](Vec2 p) { return SdEllipse(p, c + Vec2{-r * 0.35f, -r * 0.4f}, r * 0.35f, r * 0.2f); },
                 Rgba{1, 1, 1, 0.45f}, 2.0f);
}

void Gumdrop(Canvas& cv, Vec2 base, float r, Rgba col) {
    Shadow(cv, base + Vec2{0, 1}, r, r * 0.3f);
    GlossyStyle g;
    g.base = col;
    g.outline = Scale(col, 0.55f);
    g.outlineWidth = 2.0f;
    g.bevel = r * 0.6f;
    g.shadowAlpha = 0;
    g.gloss = 0.6f;
    const Vec2 c = base - Vec2{0, r * 0.7f};
    DrawGlossy(
        cv, [&](Vec2 p) { return std::max(SdEllipse(p, c, r, r * 0.9f), p.y - base.y); }, g, c + Vec2{-r * 0.3f, -r * 0.45f},
        {r * 0.35f, r * 0.2f});
    // Sugar grains.
    for (int k = 0; k < 6; ++k) {
        const Vec2 s = c + Vec2{(Hash2(k, 1, uint32_t(base.x)) - 0.5f) * r * 1.3f, (Hash2(k, 2, uint32_t(base.y)) - 0.3f) * r * 0.9f};
        cv.FillSolid([&](Vec2 p) { return SdCircle(p, s, 1.3f); }, Rgba{1, 1, 1, 0.7f}, 1.0f);
    }
}

void Flower(Canvas& cv, Vec2 c, float r, Rgba petal) {
    for (int k = 0; k < 5; ++k) {
        const float a = k * 2 * kPi / 5;
        const Vec2 q = c + Vec2{std::cos(a), std::sin(a)} * (r * 0.9f);
        cv.FillSolid([&](Vec2 p) { return SdCircle(p, q, r * 0.7f); }, petal, 1.2f);
    }
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r * 0.55f); }, Hex(0xFFE35A), 1.2f);
}

void Cupcake(Canvas& cv, Vec2 base, float r, Rgba cream) {
    Shadow(cv, base + Vec2{0, 1}, r, r * 0.3f);
    const std::vector<Vec2> cup{base + Vec2{-r * 0.8f, -r * 0.9f}, base + Vec2{r * 0.8f, -r * 0.9f}, base + Vec2{r * 0.6f, 0},
                                base + Vec2{-r * 0.6f, 0}};
    cv.Fill([&](Vec2 p) { return SdPolygon(p, cup); },
            [&](Vec2 p, float) {
                const float s = std::sin((p.x - base.x) / r * 9.0f);
                return Mix(Hex(0xE88FB0), Hex(0xF7B9CF), Smoothstep(-0.2f, 0.2f, s));
            },
            1.2f);
    GlossyStyle g;
    g.base = cream;
    g.outline = Scale(cream, 0.7f);
    g.outlineWidth = 1.5f;
    g.bevel = r * 0.5f;
    g.shadowAlpha = 0;
    g.gloss = 0.5f;
    const Vec2 c = base - Vec2{0, r * 1.25f};
    DrawGlossy(
        cv,
        [&](Vec2 p) {
            return SmoothMin(SdEllipse(p, c + Vec2{0, r * 0.15f}, r * 0.95f, r * 0.45f), SdCircle(p, c - Vec2{0, r * 0.3f}, r * 0.5f), 4);
        },
        g, c + Vec2{-r * 0.3f, -r * 0.45f}, {r * 0.3f, r * 0.15f});
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c - Vec2{0, r * 0.95f}, r * 0.22f); }, Hex(0xE8283C), 1.2f);
}

// Decorations scattered by a seeded grid, kept off the road and away from tile edges (so
// nothing is cut where two tiles meet).
// Each is painted on a small canvas of its own around its spot and then laid on the tile,
// so a decoration costs its own few pixels, not the whole tile's.
template <class Paint>
void Scatter(Canvas& cv, uint32_t seed, int count, float radius, Paint paint) {
    int placed = 0;
    const int w = int(radius * 4 + 12), h = int(radius * 5 + 12);
    for (int k = 0; k < count * 8 && placed < count; ++k) {
        const Vec2 c{24 + Hash2(k, 11, seed) * (kW - 48), radius * 3 + 8 + Hash2(k, 12, seed) * (kH - radius * 4 - 16)};
        if (!FarFromRoad(c, radius)) continue;
        const int ox = int(std::floor(c.x)) - w / 2, oy = int(std::floor(c.y)) - h * 3 / 4;
        Canvas local(w, h);
        paint(local, c - Vec2{float(ox), float(oy)}, k);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba px = local.At(x, y);
                if (px.a > 0 && ox + x >= 0 && ox + x < kW && oy + y >= 0 && oy + y < kH) cv.Blend(ox + x, oy + y, px, 1.0f);
            }
        ++placed;
    }
}

const std::array<Rgba, 4> kCandyColours{Hex(0xFF6FA8), Hex(0x7FC8FF), Hex(0xFFB347), Hex(0xB487F0)};

// Mint meadow with lollipop trees and flowers.
Pixmap MapTile1() {
    Canvas cv(kW, kH);
    const TileStyle st{Hex(0x8EDB8A), Hex(0xA9E69A), Hex(0xFFF1D6), Hex(0xE0C49A), Hex(0xFFFFFF, 0.85f), 21u};
    Ground(cv, st);
    Scatter(cv, 31u, 26, 8, [&](Canvas& dc, Vec2 c, int k) { Flower(dc, c, 5 + 2 * Hash2(k, 3, 31u), kCandyColours[size_t(k) % 4]); });
    Road(cv, st);
    Scatter(cv, 41u, 7, 26, [&](Canvas& dc, Vec2 c, int k) {
        const Rgba a = kCandyColours[size_t(k) % 4];
        LollipopTree(dc, c, 20 + 6 * Hash2(k, 5, 41u), a, Hex(0xFFFFFF));
    });
    return cv.ToPixmap();
}

// Frost fields: snow with glints, an icy road, frosted pines and snowflakes.
Pixmap MapTile2() {
    Canvas cv(kW, kH);
    const TileStyle st{Hex(0xDDEEF9), Hex(0xF2F9FE), Hex(0xBEE2F6), Hex(0x7FB6DC), Hex(0xFFFFFF, 0.95f), 24u};
    Ground(cv, st);
    Scatter(cv, 34u, 30, 6, [&](Canvas& dc, Vec2 c, int k) {
        const float r = 4 + 3 * Hash2(k, 1, 34u);
        const auto v = StarPoints(c, r, r * 0.25f, 6, Hash2(k, 2, 34u));
        dc.FillSolid([&](Vec2 p) { return SdPolygon(p, v); }, Hex(0x9ACDEB, 0.9f));
    });
    Road(cv, st);
    Scatter(cv, 44u, 8, 26, [&](Canvas& dc, Vec2 c, int k) {
        Shadow(dc, c + Vec2{0, 2}, 20, 6);
        PaintFrostPine(dc, c, 56 + 22 * Hash2(k, 5, 44u), k % 2 ? Hex(0x4FA99A) : Hex(0x63BFAE));
    });
    return cv.ToPixmap();
}

// Caramel canyon: toffee sand, a cream road, gumdrop boulders and candy-cane cacti.
Pixmap MapTile3() {
    Canvas cv(kW, kH);
    const TileStyle st{Hex(0xF0BE82), Hex(0xF6CF9A), Hex(0xFFF0D8), Hex(0xB9743A), Hex(0xE8474F, 0.9f), 25u};
    Ground(cv, st);
    Scatter(cv, 35u, 36, 4, [&](Canvas& dc, Vec2 c, int k) {
        dc.FillSolid([&](Vec2 p) { return SdEllipse(p, c, 4 + 2 * Hash2(k, 1, 35u), 2.5f); }, Hex(0xC98A4B, 0.8f), 1.2f);
    });
    Road(cv, st);
    Scatter(cv, 45u, 9, 22, [&](Canvas& dc, Vec2 c, int k) {
        if (k % 3 == 0) {
            Shadow(dc, c + Vec2{0, 2}, 14, 4);
            PaintCaneCactus(dc, c, 48 + 14 * Hash2(k, 6, 45u));
        } else {
            const std::array<Rgba, 3> toffee{Hex(0xD9823A), Hex(0xB8652C), Hex(0xE9A14F)};
            Gumdrop(dc, c, 14 + 8 * Hash2(k, 6, 45u), toffee[size_t(k) % 3]);
        }
    });
    return cv.ToPixmap();
}

// A round cookie with chocolate chips, for the castle grounds.
void Cookie(Canvas& cv, Vec2 c, float r, uint32_t seed) {
    Shadow(cv, c + Vec2{0, r * 0.8f}, r, r * 0.3f);
    GlossyStyle g;
    g.base = Hex(0xD49A5A);
    g.outline = Hex(0x7A4A26);
    g.outlineWidth = 1.8f;
    g.bevel = r * 0.5f;
    g.shadowAlpha = 0;
    g.gloss = 0.3f;
    DrawGlossy(
        cv, [&](Vec2 p) { return SdCircle(p, c, r); }, g, c + Vec2{-r * 0.3f, -r * 0.4f}, {r * 0.3f, r * 0.18f});
    for (int k = 0; k < 5; ++k) {
        const Vec2 s = c + Vec2{(Hash2(k, 1, seed) - 0.5f) * r * 1.2f, (Hash2(k, 2, seed) - 0.5f) * r * 1.2f};
        cv.FillSolid([&](Vec2 p) { return SdCircle(p, s, r * 0.14f); }, Hex(0x4A2A1C), 1.0f);
    }
}

// Cookie castle grounds by night: violet lawn, a cookie-dough road, cookies, cupcakes and stars.
Pixmap MapTile4() {
    Canvas cv(kW, kH);
    const TileStyle st{Hex(0x54448A), Hex(0x66539E), Hex(0xF6DDB4), Hex(0x9A6A3E), Hex(0x6B3F22, 0.9f), 26u};
    Ground(cv, st);
    Scatter(cv, 36u, 34, 3, [&](Canvas& dc, Vec2 c, int k) {
        const auto v = StarPoints(c, 4 + 3 * Hash2(k, 1, 36u), 1.6f, 4, 0);
        dc.FillSolid([&](Vec2 p) { return SdPolygon(p, v); }, Hex(0xFFE68A, 0.85f));
    });
    Road(cv, st);
    Scatter(cv, 46u, 9, 22, [&](Canvas& dc, Vec2 c, int k) {
        if (k % 2)
            Cookie(dc, c - Vec2{0, 14}, 14 + 5 * Hash2(k, 7, 46u), uint32_t(k + 3));
        else
            Cupcake(dc, c, 16 + 6 * Hash2(k, 7, 46u), kCandyColours[size_t(k / 2) % 4]);
    });
    return cv.ToPixmap();
}

// The signboard that names a world where its road begins: a glossy board in the world's colour
// on two candy-stick posts; the map writes the name on it.
Pixmap WorldSign(uint32_t colour) {
    Canvas cv(244, 150);
    for (float x : {56.0f, 188.0f}) {
        Shadow(cv, {x, 144}, 14, 4);
        cv.FillSolid([x](Vec2 p) { return SdRoundBox(p, {x, 120}, {7.5f, 26}, 3) - 1.5f; }, Hex(0x5A3A5E));
        cv.Fill([x](Vec2 p) { return SdRoundBox(p, {x, 120}, {7.5f, 26}, 3); },
                [](Vec2 p, float) {
                    const float u = (p.x + p.y) / 9.0f;
                    return Mix(Hex(0xFFFFFF), Hex(0xFF6FA8), Smoothstep(0.4f, 0.6f, u - std::floor(u)));
                });
    }
    const Rgba base = Hex(colour);
    GlossyStyle st;
    st.base = base;
    st.outline = Scale(base, 0.5f);
    st.outlineWidth = 3.5f;
    st.bevel = 16.0f;
    st.gloss = 0.45f;
    st.shadowOffset = {0, 5};
    st.shadowAlpha = 0.3f;
    auto board = [](Vec2 p) { return SdRoundBox(p, {122, 54}, {114, 48}, 18); };
    DrawGlossy(cv, board, st, {100, 26}, {78, 10});
    // A stitched frame inside the edge.
    cv.FillSolid([&](Vec2 p) {
        const float d = std::abs(SdRoundBox(p, {122, 54}, {104, 38}, 12)) - 1.2f;
        const float dash = std::sin((p.x + p.y * 1.3f) / 3.2f);
        return std::max(d, -dash * 2.0f);
    }, Rgba{1, 1, 1, 0.5f});
    return cv.ToPixmap();
}

// A level button: a glossy disc with a ring for the number the map writes on it.
enum class LevelLook { locked, open, done };

Pixmap LevelButton(LevelLook look) {
    Canvas cv(112, 112);
    const Vec2 c{56, 52};
    // A stone plate under the disc sets it into the road.
    cv.FillSolid([c](Vec2 p) { return SdEllipse(p, c + Vec2{0, 40}, 40, 10); }, Rgba{0.1f, 0.05f, 0.15f, 0.25f}, 3.0f);
    GlossyStyle st;
    st.outlineWidth = 3.5f;
    st.bevel = 18.0f;
    st.gloss = 0.65f;
    st.shadowOffset = {0, 5};
    st.shadowAlpha = 0.3f;
    switch (look) {
        case LevelLook::locked:
            st.base = Hex(0xB4B7C6);
            st.outline = Hex(0x5A5D6E);
            st.gloss = 0.35f;
            break;
        case LevelLook::open:
            st.base = Hex(0xFF4F9E);
            st.outline = Hex(0x86104A);
            break;
        case LevelLook::done:
            st.base = Hex(0x36C46A);
            st.outline = Hex(0x0F5A2A);
            break;
    }
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 42); }, st, c + Vec2{-11, -22}, {22, 11});
    cv.FillSolid([c](Vec2 p) { return std::abs(SdCircle(p, c, 33)) - 1.8f; }, Rgba{1, 1, 1, 0.5f});
    if (look == LevelLook::locked) PaintPadlock(cv, c + Vec2{20, 22}, 0.45f);  // inside the disc: the open looks cover it
    return cv.ToPixmap();
}

// The title ribbon of the main menu, with folded ends.
Pixmap Ribbon() {
    Canvas cv(480, 150);
    auto band = [](Vec2 p) {
        // A gently arched band.
        const float arch = 14 * std::sin((p.x - 40) / 400 * kPi);
        return SdRoundBox(p + Vec2{0, arch}, {240, 80}, {190, 38}, 10);
    };
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 c{240 + side * 190, 100};
        const std::vector<Vec2> tail{c + Vec2{-side * 20, -28}, c + Vec2{side * 44, -28}, c + Vec2{side * 26, 2},
                                     c + Vec2{side * 44, 32}, c + Vec2{-side * 20, 32}};
        cv.FillSolid([&](Vec2 p) { return SdPolygon(p, tail) - 2; }, Hex(0x7A1246));
        cv.FillSolid([&](Vec2 p) { return SdPolygon(p, tail) + 1; }, Hex(0xC8336F));
    }
    GlossyStyle st;
    st.base = Hex(0xFF4F9E);
    st.outline = Hex(0x86104A);
    st.outlineWidth = 3.5f;
    st.bevel = 20.0f;
    st.gloss = 0.5f;
    st.shadowOffset = {0, 6};
    DrawGlossy(cv, band, st, {240, 60}, {170, 14});
    // Stitching along both edges.
    for (int k = 0; k < 36; ++k) {
        const float x = 60 + k * 10.0f;
        for (float y : {50.0f, 110.0f}) {
            const float arch = 14 * std::sin((x - 40) / 400 * kPi);
            const Vec2 a{x, y - arch};
            cv.FillSolid([&](Vec2 p) { return SdCapsule(p, a, a + Vec2{5, 0}, 1.1f); }, Rgba{1, 1, 1, 0.6f}, 1.0f);
        }
    }
    return cv.ToPixmap();
}

// White glyphs for the round menu buttons (the button's tint shows around them).
Pixmap IconGear() {
    Canvas cv(64, 64);
    const Vec2 c{32, 32};
    auto gear = [c](Vec2 p) {
        const Vec2 d = p - c;
        const float a = std::atan2(d.y, d.x);
        const float teeth = Smoothstep(-0.3f, 0.3f, std::cos(a * 8)) * 5.0f;
        return std::max(Length(d) - 20 - teeth, -(Length(d) - 8));
    };
    cv.FillSolid([&](Vec2 p) { return gear(p - Vec2{0, 2}); }, Rgba{0.1f, 0.05f, 0.2f, 0.35f}, 2.0f);
    cv.FillSolid(gear, Hex(0xFFFFFF), 1.2f);
    return cv.ToPixmap();
}

Pixmap IconHeart() {
    Canvas cv(64, 64);
    cv.FillSolid([](Vec2 p) { return SdHeart(p - Vec2{0, 2}, {32, 34}, 40); }, Rgba{0.1f, 0.05f, 0.2f, 0.35f}, 2.0f);
    cv.FillSolid([](Vec2 p) { return SdHeart(p, {32, 34}, 40); }, Hex(0xFFFFFF), 1.2f);
    return cv.ToPixmap();
}

Pixmap IconHome() {
    Canvas cv(64, 64);
    auto house = [](Vec2 p) {
        const std::vector<Vec2> roof{{32, 8}, {58, 32}, {6, 32}};
        const float body = SdRoundBox(p, {32, 42}, {17, 14}, 2);
        const float door = SdRoundBox(p, {32, 48}, {5, 9}, 2);
        return std::max(std::min(SdPolygon(p, roof) - 1.5f, body), -door);
    };
    cv.FillSolid([&](Vec2 p) { return house(p - Vec2{0, 2}); }, Rgba{0.1f, 0.05f, 0.2f, 0.35f}, 2.0f);
    cv.FillSolid(house, Hex(0xFFFFFF), 1.2f);
    return cv.ToPixmap();
}

Pixmap IconCart() {
    Canvas cv(64, 64);
    auto cart = [](Vec2 p) {
        const std::vector<Vec2> basket{{14, 18}, {56, 18}, {50, 40}, {20, 40}};
        float d = SdPolygon(p, basket) - 1.0f;
        d = std::min(d, SdCapsule(p, {6, 12}, {14, 18}, 2.5f));
        d = std::min(d, SdCircle(p, {24, 50}, 5));
        d = std::min(d, SdCircle(p, {46, 50}, 5));
        return d;
    };
    cv.FillSolid([&](Vec2 p) { return cart(p - Vec2{0, 2}); }, Rgba{0.1f, 0.05f, 0.2f, 0.35f}, 2.0f);
    cv.FillSolid(cart, Hex(0xFFFFFF), 1.2f);
    return cv.ToPixmap();
}

// The plus button beside the energy and coin counters: green when a refill is on offer,
// grey when not.
Pixmap AddButton(bool enabled) {
    Canvas cv(56, 56);
    const Vec2 c{28, 27};
    GlossyStyle st;
    st.base = enabled ? Hex(0x3CCB5A) : Hex(0xA5A8B6);
    st.outline = enabled ? Hex(0x11602A) : Hex(0x585B6A);
    st.outlineWidth = 2.5f;
    st.bevel = 10.0f;
    st.gloss = enabled ? 0.6f : 0.3f;
    st.shadowOffset = {0, 3};
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 22); }, st, c + Vec2{-5, -10}, {10, 5});
    auto plus = [c](Vec2 p) { return std::min(SdRoundBox(p, c, {12, 3.8f}, 2), SdRoundBox(p, c, {3.8f, 12}, 2)); };
    cv.FillSolid([&](Vec2 p) { return plus(p - Vec2{0, 1.5f}); }, Rgba{0.05f, 0.2f, 0.05f, enabled ? 0.35f : 0.2f}, 1.5f);
    cv.FillSolid(plus, Hex(0xFFFFFF, enabled ? 1.0f : 0.85f), 1.2f);
    return cv.ToPixmap();
}

// A rounded counter plate for the top bar (coins, energy).
Pixmap CounterPlate() {
    Canvas cv(200, 56);
    auto box = [](Vec2 p) { return SdRoundBox(p, {100, 28}, {96, 22}, 22); };
    cv.FillSolid([&](Vec2 p) { return box(p - Vec2{0, 2}); }, Rgba{0.1f, 0.05f, 0.2f, 0.3f}, 3.0f);
    cv.FillSolid(box, Hex(0x3A1F5C, 0.92f));
    cv.Fill([&](Vec2 p) { return box(p) + 3; }, [](Vec2 p, float) { return Mix(Hex(0x5B3488, 0.95f), Hex(0x47286E, 0.95f), (p.y - 6) / 44); });
    return cv.ToPixmap();
}

}  // namespace

void AddMapSprites(std::vector<SpriteEntry>& out) {
    out.insert(out.end(), {
                              {"map_tile_1", MapTile1},
                              {"map_tile_2", MapTile2},
                              {"map_tile_3", MapTile3},
                              {"map_tile_4", MapTile4},
                              {"map_seam", WorldSeam},
                              {"world_sign_1", [] { return WorldSign(0xFF5FA0); }},
                              {"world_sign_2", [] { return WorldSign(0x3FA3E0); }},
                              {"world_sign_3", [] { return WorldSign(0xD8782E); }},
                              {"world_sign_4", [] { return WorldSign(0x8354D0); }},
                              {"level_locked", [] { return LevelButton(LevelLook::locked); }},
                              {"level_open", [] { return LevelButton(LevelLook::open); }},
                              {"level_done", [] { return LevelButton(LevelLook::done); }},
                              {"menu_ribbon", Ribbon},
                              {"icon_gear", IconGear},
                              {"icon_heart", IconHeart},
                              {"icon_home", IconHome},
                              {"icon_cart", IconCart},
                              {"add_button_on", [] { return AddButton(true); }},
                              {"add_button_off", [] { return AddButton(false); }},
                              {"counter_plate", CounterPlate},
                          });
}

}  // namespace qy::art::detail
