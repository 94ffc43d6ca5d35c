// Full-screen backdrops behind the board: soft, low-contrast, one mood each.

#include <array>
#include <numbers>

#include "assets/art/canvas.hpp"
#include "assets/art/painters.hpp"

namespace qy::art::detail {
namespace {

using namespace qy::art::paint;

constexpr int kW = 540, kH = 960;
constexpr float kPi = std::numbers::pi_v<float>;

// Three-stop vertical gradient.
void Sky(Canvas& cv, Rgba top, Rgba mid, Rgba bottom, float midAt) {
    cv.Paint([&](Vec2 p) {
        const float t = p.y / kH;
        return t < midAt ? Mix(top, mid, Smoothstep(0, midAt, t)) : Mix(mid, bottom, Smoothstep(midAt, 1, t));
    });
}

// A layer of rolling hills below a wavy crest.
template <class Crest, class Shade>
void Hills(Canvas& cv, Crest crest, Shade shade, int topRow) {
    cv.Fill(Box{0, topRow, kW, kH}, [&](Vec2 p) { return (crest(p.x) - p.y) * 0.9f; }, shade, 1.5f);
}

void Glow(Canvas& cv, Vec2 c, float r, float glow, Rgba core, Rgba halo) {
    cv.Fill(Around(c, r + glow), [&](Vec2 p) { return SdCircle(p, c, r + glow); },
            [&](Vec2 p, float) {
                const float t = Clamp01((Length(p - c) - r) / glow);
                return WithAlpha(halo, halo.a * (1 - t) * (1 - t));
            });
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r); }, core, 1.5f);
}

float CloudSdf(Vec2 p, Vec2 c, float s) {
    const Vec2 q = (p - c) * (1.0f / s);
    float d = SdRoundBox(q, {0, 14}, {70, 14}, 14);
    d = SmoothMin(d, SdCircle(q, {-36, 6}, 24), 8);
    d = SmoothMin(d, SdCircle(q, {0, -8}, 32), 8);
    d = SmoothMin(d, SdCircle(q, {38, 4}, 24), 8);
    return d * s;
}

void SoftCloud(Canvas& cv, Vec2 c, float s, float alpha) {
    cv.Fill(Around(c, 100 * s, 4), [&](Vec2 p) { return CloudSdf(p, c, s); },
            [&](Vec2 p, float) { return Mix(Hex(0xFFFFFF, alpha), Hex(0xE2EEFA, alpha), (p.y - c.y + 30 * s) / (60 * s)); },
            2.5f);
}

void Lollipop(Canvas& cv, Vec2 c, float r, Rgba a, Rgba b) {
    cv.FillSolid([&](Vec2 p) { return SdCapsule(p, c, c + Vec2{0, r * 3.2f}, r * 0.14f); }, Hex(0xFFFFFF, 0.9f));
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r + 2); }, Scale(a, 0.8f));
    cv.Fill(Around(c, r), [&](Vec2 p) { return SdCircle(p, c, r); },
            [&](Vec2 p, float) {
                const Vec2 d = p - c;
                const float s = std::atan2(d.y, d.x) / (2 * kPi) * 3.0f + Length(d) / r * 1.5f;
                return Mix(a, b, Smoothstep(0.35f, 0.65f, s - std::floor(s)));
            });
    cv.Fill(Around(c, r), [&](Vec2 p) { return std::max(SdEllipse(p, c + Vec2{-r * 0.3f, -r * 0.4f}, r * 0.45f, r * 0.25f), 0.0f); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.35f}; }, 2.0f);
}

// Candy hills: warm pink morning over mint hills.
Pixmap Background1() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0xFFC9DF), Hex(0xFFE6EC), Hex(0xFFF4DA), 0.45f);
    Glow(cv, {410, 190}, 58, 90, Hex(0xFFF6C8), Hex(0xFFF2A8, 0.55f));
    SoftCloud(cv, {130, 150}, 1.0f, 0.8f);
    SoftCloud(cv, {360, 330}, 0.7f, 0.7f);
    Hills(
        cv, [](float x) { return 560 + 36 * std::sin(x / 90.0f + 0.5f) + 14 * std::sin(x / 37.0f); },
        [](Vec2 p, float) { return Mix(Hex(0xF9B4CF), Hex(0xF6C9DA), (p.y - 520) / 300); }, 500);
    Hills(
        cv, [](float x) { return 650 + 44 * std::sin(x / 110.0f + 2.2f) + 12 * std::sin(x / 29.0f + 1.0f); },
        [](Vec2 p, float) { return Mix(Hex(0xB6EBCB), Hex(0xCDEFD8), (p.y - 600) / 300); }, 590);
    Lollipop(cv, {96, 600}, 26, Hex(0xFF8FB8), Hex(0xFFF4F8));
    Lollipop(cv, {452, 640}, 20, Hex(0x8FD0FF), Hex(0xF4FBFF));
    Hills(
        cv, [](float x) { return 770 + 40 * std::sin(x / 80.0f + 4.0f) + 10 * std::sin(x / 23.0f); },
        [](Vec2 p, float) {
            // Sprinkles of lighter dots on the nearest hill.
            const float gx = std::floor(p.x / 36), gy = std::floor(p.y / 36);
            const float h = Hash2(static_cast<int>(gx), static_cast<int>(gy), 3u);
            const Vec2 dc{(gx + 0.3f + 0.4f * h) * 36, (gy + 0.3f + 0.4f * Hash2(static_cast<int>(gx), static_cast<int>(gy), 4u)) * 36};
            const float dot = Clamp01(0.5f - (Length(p - dc) - 4.5f));
            const Rgba base = Mix(Hex(0x8EDBB0), Hex(0xA8E4C2), (p.y - 720) / 240);
            return Mix(base, Hex(0xE8FFF0), dot * 0.8f);
        },
        710);
    return cv.ToPixmap();
}

// Open sky: blue, sun rays, drifting clouds and candy balloons.
Pixmap Background2() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0x6FC3F5), Hex(0xA6DBFA), Hex(0xE3F4FF), 0.55f);
    const Vec2 sun{270, -40};
    cv.Paint([&](Vec2 p) {
        const Vec2 d = p - sun;
        const float a = std::atan2(d.y, d.x);
        const float ray = 0.5f + 0.5f * std::cos(a * 14.0f);
        const float fade = Clamp01(1.0f - Length(d) / 900.0f);
        return Rgba{1, 1, 1, Smoothstep(0.6f, 0.9f, ray) * 0.13f * fade};
    });
    Glow(cv, sun, 90, 140, Hex(0xFFFBE0), Hex(0xFFF6C0, 0.6f));
    SoftCloud(cv, {110, 260}, 1.1f, 0.9f);
    SoftCloud(cv, {430, 420}, 0.9f, 0.85f);
    SoftCloud(cv, {200, 620}, 0.8f, 0.8f);
    SoftCloud(cv, {470, 800}, 1.2f, 0.85f);
    const std::array<std::pair<Vec2, uint32_t>, 3> balloons{{{{420, 200}, 0xFF7FAF}, {{70, 470}, 0xFFD25A}, {{330, 540}, 0x9C7CF0}}};
    for (const auto& [c, col] : balloons) {
        const Rgba base = Mix(Hex(col), Hex(0xFFFFFF), 0.15f);
        cv.FillSolid([&](Vec2 p) { return SdSegment(p, c + Vec2{0, 34}, c + Vec2{6 * std::sin(p.y / 14.0f), 100}) - 1.0f; },
                     Hex(0xFFFFFF, 0.7f));
        GlossyStyle st;
        st.base = base;
        st.outline = WithAlpha(Scale(base, 0.75f), 0.9f);
        st.outlineWidth = 1.5f;
        st.bevel = 18.0f;
        st.shadowAlpha = 0;
        st.gloss = 0.5f;
        st.specular = 0.3f;
        DrawGlossy(
            cv, [c](Vec2 p) { return SdEllipse(p, c, 26, 32); }, st, c + Vec2{-8, -14}, {9, 6});
    }
    Hills(
        cv, [](float x) { return 880 + 24 * std::sin(x / 70.0f + 1.0f); },
        [](Vec2 p, float) { return Mix(Hex(0xBFE6FF), Hex(0xD6F0FF), (p.y - 850) / 110); }, 850);
    return cv.ToPixmap();
}

// Twilight: violet dusk, stripes, twinkling stars and a crescent moon.
Pixmap Background3() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0x3B2C78), Hex(0x7A4FA8), Hex(0xF29AB4), 0.6f);
    // Slanted candy stripes, barely there.
    cv.Paint([](Vec2 p) {
        const float u = (p.x * 0.8f + p.y * 0.6f) / 60.0f;
        const float s = Smoothstep(0.45f, 0.55f, u - std::floor(u)) - Smoothstep(0.95f, 1.0f, u - std::floor(u));
        return Rgba{1, 1, 1, 0.045f * s};
    });
    for (int i = 0; i < 46; ++i) {
        const Vec2 c{Hash2(i, 1, 77u) * kW, Hash2(i, 2, 77u) * 560};
        const float r = 3.0f + Hash2(i, 3, 77u) * 6.0f;
        const auto v = StarPoints(c, r, r * 0.3f, 4, 0);
        cv.Fill(Around(c, r, 2), [&](Vec2 p) { return SdPolygon(p, v); },
                [&](Vec2, float) { return Rgba{1, 0.97f, 0.85f, 0.55f + 0.4f * Hash2(i, 4, 77u)}; });
    }
    const Vec2 moon{120, 170};
    Glow(cv, moon, 50, 70, Hex(0xFFF4CC, 0.0f), Hex(0xFFF0C0, 0.35f));
    cv.Fill(Around(moon, 52), [&](Vec2 p) { return std::max(SdCircle(p, moon, 50), -SdCircle(p, moon + Vec2{22, -12}, 42)); },
            [](Vec2, float) { return Hex(0xFFF4CC); }, 1.5f);
    Hills(
        cv, [](float x) { return 760 + 40 * std::sin(x / 95.0f + 3.0f) + 12 * std::sin(x / 31.0f); },
        [](Vec2 p, float) { return Mix(Hex(0x8A4E9E), Hex(0xA45FA8), (p.y - 720) / 240); }, 700);
    Hills(
        cv, [](float x) { return 840 + 30 * std::sin(x / 70.0f + 0.4f) + 9 * std::sin(x / 19.0f); },
        [](Vec2 p, float) { return Mix(Hex(0x5E3482), Hex(0x6E3C8E), (p.y - 800) / 160); }, 790);
    // Lit windows of candy houses: warm dots on the near hill.
    for (int i = 0; i < 14; ++i) {
        const float x = 20 + i * 38.0f + Hash2(i, 9, 5u) * 14;
        const float y = 850 + 30 * std::sin(x / 70.0f + 0.4f) + 9 * std::sin(x / 19.0f) + 22 + Hash2(i, 8, 5u) * 60;
        Glow(cv, {x, y}, 3.5f, 10, Hex(0xFFE08A), Hex(0xFFC870, 0.45f));
    }
    return cv.ToPixmap();
}

}  // namespace

void AddSceneSprites(std::vector<SpriteEntry>& out) {
    out.insert(out.end(), {
                              {"background_1", Background1},
                              {"background_2", Background2},
                              {"background_3", Background3},
                          });
}

}  // namespace qy::art::detail
