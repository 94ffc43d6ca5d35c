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

// FillSolid kept to a box: a small shape on a full-screen canvas costs only its own pixels.
template <class Sdf>
void SolidIn(Canvas& cv, Box box, Sdf&& sdf, Rgba c, float soft = 1.0f) {
    // The box has to hold the whole shape with its soft edge, as pixels outside it are not
    // painted.
    cv.Fill(box, sdf, [c](Vec2, float) { return c; }, soft);
}

// Three-stop vertical gradient.
void Sky(Canvas& cv, Rgba top, Rgba mid, Rgba bottom, float midAt) {
    // Both halves give exactly `mid` at midAt, so the gradient has no step there. With midAt =
    // 0.45 the middle colour falls on row 432. The sky covers the whole canvas, so it has to be
    // painted before everything else.
    cv.Paint([&](Vec2 p) {
        const float t = p.y / kH;
        return t < midAt ? Mix(top, mid, Smoothstep(0, midAt, t)) : Mix(mid, bottom, Smoothstep(midAt, 1, t));
    });
}

// A layer of rolling hills below a wavy crest.
template <class Crest, class Shade>
void Hills(Canvas& cv, Crest crest, Shade shade, int topRow) {
    // With y growing downwards, the difference is negative below the crest, which fills everything
    // under it. On a slope the vertical gap is longer than the true distance, and the 0.9 factor
    // tempers that for the soft edge. topRow must lie above the highest point of the crest or the
    // hilltops are cut flat.
    cv.Fill(Box{0, topRow, kW, kH}, [&](Vec2 p) { return (crest(p.x) - p.y) * 0.9f; }, shade, 1.5f);
}

void Glow(Canvas& cv, Vec2 c, float r, float glow, Rgba core, Rgba halo) {
    // The halo is painted first and the core over it. Callers that need only the halo pass a core
    // with zero alpha and then paint their own shape on top.
    cv.Fill(Around(c, r + glow), [&](Vec2 p) { return SdCircle(p, c, r + glow); },
            [&](Vec2 p, float) {
                // t is 0 at the core's rim and 1 at the outer edge, and the squared falloff leaves
                // a quarter of the halo's alpha halfway out. `glow` is a divisor, so it must not
                // be zero.
                const float t = Clamp01((Length(p - c) - r) / glow);
                return WithAlpha(halo, halo.a * (1 - t) * (1 - t));
            });
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r); }, core, 1.5f);
}

float CloudSdf(Vec2 p, Vec2 c, float s) {
    // The cloud is described at unit scale, reaching 70 to either side of its centre. Distances
    // are multiplied by s on return, so they are in pixels again and the soft edge keeps its width
    // at any scale.
    const Vec2 q = (p - c) * (1.0f / s);
    float d = SdRoundBox(q, {0, 14}, {70, 14}, 14);
    d = SmoothMin(d, SdCircle(q, {-36, 6}, 24), 8);
    d = SmoothMin(d, SdCircle(q, {0, -8}, 32), 8);
    d = SmoothMin(d, SdCircle(q, {38, 4}, 24), 8);
    return d * s;
}

void SoftCloud(Canvas& cv, Vec2 c, float s, float alpha) {
    // The box half-size of 100 * s leaves room around the 70 * s half-width of the cloud. The tint
    // runs from 30 * s above the centre to 30 * s below it.
    cv.Fill(Around(c, 100 * s, 4), [&](Vec2 p) { return CloudSdf(p, c, s); },
            [&](Vec2 p, float) { return Mix(Hex(0xFFFFFF, alpha), Hex(0xE2EEFA, alpha), (p.y - c.y + 30 * s) / (60 * s)); },
            2.5f);
}

void Lollipop(Canvas& cv, Vec2 c, float r, Rgba a, Rgba b) {
    // `c` is the centre of the head, not the foot: the stick runs down from it for 3.2 radii, and
    // the head is painted over its upper part.
    cv.FillSolid([&](Vec2 p) { return SdCapsule(p, c, c + Vec2{0, r * 3.2f}, r * 0.14f); }, Hex(0xFFFFFF, 0.9f));
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, c, r + 2); }, Scale(a, 0.8f));
    cv.Fill(Around(c, r), [&](Vec2 p) { return SdCircle(p, c, r); },
            [&](Vec2 p, float) {
                const Vec2 d = p - c;
                // The angle adds exactly 3 over a full turn. It must stay a whole number, because
                // atan2 jumps from pi to -pi on the left side and only a whole step vanishes when
                // the floor is removed. The distance term twists the arms by another 1.5 cycles
                // towards the rim.
                const float s = std::atan2(d.y, d.x) / (2 * kPi) * 3.0f + Length(d) / r * 1.5f;
                return Mix(a, b, Smoothstep(0.35f, 0.65f, s - std::floor(s)));
            });
    cv.Fill(Around(c, r), [&](Vec2 p) { return std::max(SdEllipse(p, c + Vec2{-r * 0.3f, -r * 0.4f}, r * 0.45f, r * 0.25f), 0.0f); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.35f}; }, 2.0f);
}

// Candy hills: warm pink morning over mint hills.
Pixmap Background1() {
    // Layers go from far to near, because each opaque hill covers what was painted before it.
    // Moving a call changes what stands in front.
    Canvas cv(kW, kH);
    Sky(cv, Hex(0xFFC9DF), Hex(0xFFE6EC), Hex(0xFFF4DA), 0.45f);
    Glow(cv, {410, 190}, 58, 90, Hex(0xFFF6C8), Hex(0xFFF2A8, 0.55f));
    SoftCloud(cv, {130, 150}, 1.0f, 0.8f);
    SoftCloud(cv, {360, 330}, 0.7f, 0.7f);
    // The two waves add up to at most 50, so this crest stays between 510 and 610, just below the
    // starting row of 500. Raising an amplitude means lowering the starting row number too.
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
            // One dot for each 36 px cell. With hashes in 0..1 its centre lies 10.8 to 25.2 px
            // into the cell, and its radius with the soft rim is 5 px, so it never crosses a cell
            // border and each pixel needs to test only its own cell.
            const Vec2 dc{(gx + 0.3f + 0.4f * h) * 36, (gy + 0.3f + 0.4f * Hash2(static_cast<int>(gx), static_cast<int>(gy), 4u)) * 36};
            const float dot = Clamp01(0.5f - (Length(p - dc) - 4.5f));
            const Rgba base = Mix(Hex(0x8EDBB0), Hex(0xA8E4C2), (p.y - 720) / 240);
            return Mix(base, Hex(0xE8FFF0), dot * 0.8f);
        },
        710);
    return cv.ToPixmap();
}

// A six-armed snowflake with a pair of twigs on every arm.
void Snowflake(Canvas& cv, Vec2 c, float r, float rot, Rgba col) {
    cv.Fill(Around(c, r, 2),
            [&](Vec2 p) {
                // The shape is the distance to the nearest of 18 segments, so `d` starts larger
                // than any real distance. Every arm forks at 55% of its length, with twigs turned
                // 0.8 radians to each side.
                float d = 1e9f;
                for (int k = 0; k < 6; ++k) {
                    const float a = rot + static_cast<float>(k) * kPi / 3;
                    const Vec2 dir{std::cos(a), std::sin(a)};
                    d = std::min(d, SdSegment(p, c, c + dir * r));
                    const Vec2 m = c + dir * (r * 0.55f);
                    for (float s : {-1.0f, 1.0f}) d = std::min(d, SdSegment(p, m, m + Vec2{std::cos(a + s * 0.8f), std::sin(a + s * 0.8f)} * (r * 0.35f)));
                }
                // Half the line width: 7% of the radius, but no less than 0.7 so that small flakes
                // stay visible. The floor applies below r = 10; a flake of r = 13 gets 0.91.
                return d - std::max(0.7f, r * 0.07f);
            },
            [&](Vec2, float) { return col; }, 1.2f);
}

// Frost fields: pale winter sky, icy peaks, snowy hills with frosted pines, drifting snowflakes.
Pixmap Background2() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0x8CC8EE), Hex(0xC6E6F8), Hex(0xF1F9FF), 0.5f);
    // A faint ribbon of polar light high up.
    cv.Paint([](Vec2 p) {
        // A bell curve around a wavy centre line between rows 110 and 190. At 38 px from that line
        // the strength drops to 0.37, which makes the alpha about 0.08.
        const float band = std::exp(-std::pow((p.y - (150 + 40 * std::sin(p.x / 90.0f))) / 38.0f, 2.0f));
        return Rgba{0.75f, 1.0f, 0.9f, 0.22f * band};
    });
    Glow(cv, {130, 250}, 40, 90, Hex(0xFFFDF4), Hex(0xFFFFFF, 0.65f));
    SoftCloud(cv, {410, 300}, 0.8f, 0.7f);
    // Icy peaks: pointed tops, round valleys, snow on the upper slopes.
    auto peaks = [](float x) { return 600 - 130 * (1 - std::abs(std::sin(x / 85.0f + 0.6f))) - 25 * std::sin(x / 41.0f + 2.0f); };
    // The absolute sine has a sharp corner at zero, where the full 130 px lift makes a pointed
    // top, and it is smooth at one, which makes the round valleys. The crest cannot rise above row
    // 445, so starting at row 430 cuts nothing.
    Hills(
        cv, peaks,
        [&](Vec2 p, float) {
            // The snow line follows the same crest function, 25 to 51 px below it, so the snow
            // keeps to the peaks if their outline is changed.
            const float snow = peaks(p.x) + 38 + 8 * std::sin(p.x / 11.0f) + 5 * std::sin(p.x / 4.3f);
            const Rgba rock = Mix(Hex(0x9CC0E0), Hex(0xB7D3EC), (p.y - 450) / 200);
            return p.y < snow ? Mix(Hex(0xFFFFFF), Hex(0xEAF4FC), (p.y - peaks(p.x)) / 40) : rock;
        },
        430);
    Hills(
        cv, [](float x) { return 680 + 34 * std::sin(x / 100.0f + 1.3f) + 10 * std::sin(x / 33.0f); },
        [](Vec2 p, float) { return Mix(Hex(0xE4F2FB), Hex(0xF6FBFF), (p.y - 640) / 260); }, 630);
    PaintFrostPine(cv, {70, 700}, 120, Hex(0x5FB8A8));
    PaintFrostPine(cv, {118, 716}, 84, Hex(0x6CC4B4));
    PaintFrostPine(cv, {470, 690}, 104, Hex(0x5FB8A8));
    Hills(
        cv, [](float x) { return 800 + 36 * std::sin(x / 85.0f + 3.5f) + 9 * std::sin(x / 25.0f); },
        [](Vec2 p, float) {
            // Glints of frost on the nearest drift.
            const int gx = static_cast<int>(std::floor(p.x / 30)), gy = static_cast<int>(std::floor(p.y / 30));
            // The same cell scheme as the sprinkles in Background1: centres stay 6 to 24 px into a
            // 30 px cell and a glint reaches 2.5 px, so neighbouring cells need no test.
            const Vec2 dc{(static_cast<float>(gx) + 0.2f + 0.6f * Hash2(gx, gy, 7u)) * 30,
                          (static_cast<float>(gy) + 0.2f + 0.6f * Hash2(gx, gy, 8u)) * 30};
            const float glint = Clamp01(0.5f - (Length(p - dc) - 2.0f));
            const Rgba base = Mix(Hex(0xD5E9F7), Hex(0xEAF5FC), (p.y - 760) / 200);
            return Mix(base, Hex(0xFFFFFF), glint);
        },
        740);
    // Position, size, turn and opacity come from hashes of the index with a fixed seed, so every
    // run gives the same picture. The flakes come last and drift in front of the hills and pines.
    for (int i = 0; i < 40; ++i) {
        const Vec2 c{Hash2(i, 1, 91u) * kW, Hash2(i, 2, 91u) * kH};
        const float r = 4.0f + Hash2(i, 3, 91u) * 9.0f;
        Snowflake(cv, c, r, Hash2(i, 4, 91u), Hex(0xFFFFFF, 0.55f + 0.35f * Hash2(i, 5, 91u)));
    }
    return cv.ToPixmap();
}

// A flat-topped mesa ridge: steep sides between `at` ranges, `lift` pixels up.
float Mesa(float x, float a, float b, float lift) { return lift * Smoothstep(a - 16, a + 16, x) * (1 - Smoothstep(b - 16, b + 16, x)); }

// Caramel canyon: a warm afternoon over layered toffee mesas that drip caramel.
Pixmap Background3() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0xFFB574), Hex(0xFFD6A3), Hex(0xFFEFD6), 0.55f);
    Glow(cv, {390, 230}, 56, 110, Hex(0xFFF4D6), Hex(0xFFE3A6, 0.6f));
    SoftCloud(cv, {120, 170}, 0.9f, 0.45f);
    SoftCloud(cv, {300, 360}, 0.6f, 0.35f);
    auto far = [](float x) { return 610 - Mesa(x, 20, 190, 120) - Mesa(x, 330, 500, 150) - 8 * std::sin(x / 27.0f); };
    auto strata = [](Vec2 p, Rgba a, Rgba b) { return Mix(a, b, Smoothstep(-0.5f, 0.5f, std::sin(p.y / 9.0f + std::sin(p.x / 60.0f)))); };
    // The two mesas lift the ridge by 120 and 150 px, so its top stays above row 452 in number and
    // clear of the 420 start. The strata are bands about 57 px apart in height, bent slightly by a
    // slow wave in x.
    Hills(
        cv, far, [&](Vec2 p, float) { return strata(p, Hex(0xEFB883), Hex(0xF4C596)); }, 420);
    // Caramel poured over the mesa tops, running down in drops.
    cv.Fill(Box{0, 400, kW, 660}, [&](Vec2 p) { return std::max(far(p.x) - 1 - p.y, p.y - far(p.x) - 9 - 4 * std::sin(p.x / 7.0f)); },
            [](Vec2, float) { return Hex(0xD0803A); });
    // The first five drops hang from the left mesa (x from 44 to 164), the other seven from the
    // right one (356 to 476). Both ranges lie on the flat tops, between the 32 px ramps that Mesa
    // makes at its edges, so they must move together with the mesas in `far`.
    for (int k = 0; k < 12; ++k) {
        const float x = k < 5 ? 44 + static_cast<float>(k) * 28 + 8 * Hash2(k, 2, 61u) : 356 + static_cast<float>(k - 5) * 19 + 6 * Hash2(k, 2, 61u);
        // Starting 6 px below the crest puts the top of the drop within the poured band, so the
        // two join without a gap.
        const float top = far(x) + 6, len = 10 + 34 * Hash2(k, 1, 61u), r = 4 + 2.5f * Hash2(k, 3, 61u);
        auto drop = [&](Vec2 p) { return SmoothMin(SdCapsule(p, {x, top}, {x, top + len}, r * 0.6f), SdCircle(p, {x, top + len}, r), 4); };
        // Centred halfway down the drop and long enough to reach the bottom of its round end; the
        // small sparkle shares it.
        const Box around = Around({x, top + len * 0.5f}, len * 0.5f + r);
        SolidIn(cv, around, drop, Hex(0xD0803A));
        SolidIn(cv, around, [&](Vec2 p) { return SdCircle(p, {x - r * 0.35f, top + len - r * 0.3f}, r * 0.3f); }, Hex(0xFFD9A0, 0.8f));
    }
    // These mesas run from -40 and to 600, past both sides of the canvas, so they look cut by the
    // frame instead of ending inside it.
    auto mid = [](float x) { return 720 - Mesa(x, -40, 120, 60) - Mesa(x, 420, 600, 80) - 14 * std::sin(x / 50.0f + 1.0f); };
    Hills(
        cv, mid, [&](Vec2 p, float) { return strata(p, Hex(0xDE9255), Hex(0xE5A066)); }, 600);
    // Painted before the nearest dune, which can therefore bury a foot. At x = 462 the dune's
    // crest is near row 827, above the right cactus's base at 846.
    PaintCaneCactus(cv, {84, 820}, 110);
    PaintCaneCactus(cv, {462, 846}, 84);
    Hills(
        cv, [](float x) { return 830 + 30 * std::sin(x / 90.0f + 0.8f) + 8 * std::sin(x / 23.0f); },
        [](Vec2 p, float) {
            // A glossy toffee dune with a lighter sheen along its crest.
            const float crest = 830 + 30 * std::sin(p.x / 90.0f + 0.8f) + 8 * std::sin(p.x / 23.0f);
            // `crest` repeats the formula of the hill's outline. If one changes, so must the
            // other, or the sheen, which fades out 14 px below the crest, drifts off the edge.
            const Rgba base = Mix(Hex(0xF0BC7C), Hex(0xE6A865), (p.y - crest) / 120);
            return Mix(base, Hex(0xFFE1B0), Clamp01(1 - (p.y - crest) / 14) * 0.7f);
        },
        780);
    return cv.ToPixmap();
}

// A castle of cookie towers with frosting roofs and lit windows, standing on `base`.
void CookieCastle(Canvas& cv, Vec2 base) {
    // dx is the offset of the tower's centre line from base.x, half is half its width, and height
    // is measured upwards from base.y.
    struct Tower { float dx, half, height; };
    const std::array<Tower, 3> towers{{{-118, 30, 210}, {0, 42, 290}, {118, 30, 210}}};
    auto body = [&](Vec2 p) {
        // Wall, towers and battlements are joined with min into one silhouette. The wall is 140 px
        // high, and the battlements straddle its upper edge.
        float d = SdRoundBox(p, base - Vec2{0, 70}, {118, 70}, 4);
        for (const auto& t : towers) d = std::min(d, SdRoundBox(p, base - Vec2{-t.dx, t.height * 0.5f}, {t.half, t.height * 0.5f}, 6));
        // Battlements along the wall.
        for (int k = -3; k <= 3; ++k) d = std::min(d, SdRoundBox(p, base + Vec2{static_cast<float>(k) * 26, -146}, {8, 10}, 2));
        return d;
    };
    // Shared by most fills below, so it has to hold the largest parts: the flagpole's top at 381.5
    // px above the base, and the side roofs, whose outlined eaves reach about 158.5 px sideways. A
    // taller or wider castle needs a larger box.
    const Box box{int(base.x - 160), int(base.y - 392), int(base.x + 160), int(base.y + 4)};
    // The silhouette grown by 3 px goes down first; the dough painted over it leaves a dark rim.
    cv.Fill(box, [&](Vec2 p) { return body(p) - 3; }, [](Vec2, float) { return Hex(0x3B2150); }, 1.5f);
    cv.Fill(box, body, [&](Vec2 p, float d) {
        // Baked dough, a darker rim and chocolate chips.
        const int gx = static_cast<int>(std::floor(p.x / 16)), gy = static_cast<int>(std::floor(p.y / 16));
        const Vec2 cc{(static_cast<float>(gx) + 0.25f + 0.5f * Hash2(gx, gy, 5u)) * 16, (static_cast<float>(gy) + 0.25f + 0.5f * Hash2(gx, gy, 6u)) * 16};
        // About 45% of the 16 px cells carry a chip. Its centre keeps 4 px from the cell's border
        // and its reach is 3.1 px, so no chip is cut by the cell grid.
        const float chip = Hash2(gx, gy, 9u) < 0.45f ? Clamp01(0.5f - (Length(p - cc) - 2.6f)) : 0.0f;
        // Fully dark at the edge, where d is 0, and plain dough from 6 px inside.
        const Rgba dough = Mix(Hex(0xB7793F), Hex(0x8E5A33), Clamp01(1 + d / 6));
        // Night light: the dough dims towards the ground.
        const Rgba lit = Mix(Scale(dough, 1.0f - 0.25f * Clamp01((p.y - base.y + 200) / 200)), Hex(0x4A2A1C), chip);
        return Mix(lit, Hex(0x4B3480), 0.3f);  // in moonlight
    });
    for (const auto& t : towers) {
        const float top = base.y - t.height;
        // The tip rises 1.9 half-widths above the tower and the eaves stand out 8 px on each side.
        // For the middle tower that puts the tip about 370 px above the base.
        const std::vector<Vec2> roof{{base.x + t.dx, top - t.half * 1.9f}, {base.x + t.dx + t.half + 8, top + 4}, {base.x + t.dx - t.half - 8, top + 4}};
        SolidIn(cv, box, [&](Vec2 p) { return SdPolygon(p, roof) - 2.5f; }, Hex(0x3B2150), 1.5f);
        cv.Fill(box, [&](Vec2 p) { return SdPolygon(p, roof); },
                [&](Vec2 p, float) { return Mix(Hex(0xF59AC4), Hex(0xD8679F), Smoothstep(base.x + t.dx - t.half, base.x + t.dx + t.half, p.x)); }, 1.2f);
        // Icing dripping over the roof's edge.
        for (int k = -2; k <= 2; ++k) {
            const Vec2 c{base.x + t.dx + static_cast<float>(k) * t.half * 0.42f, top + 6};
            // Adding 5 keeps the remainder from going negative for k = -2 and -1. From left to
            // right the drips are 5, 10, 15, 5 and 10 px long.
            SolidIn(cv, Around(c, 16), [&](Vec2 p) { return SdCapsule(p, c, c + Vec2{0, 5 + 5 * static_cast<float>((k + 5) % 3)}, 3.2f); }, Hex(0xFFF3F8), 1.2f);
        }
        // Arched lit windows.
        for (int w = 0; w < (t.height > 250 ? 3 : 2); ++w) {
            // The middle tower gets three windows and the side towers two, 52 px apart from 38 px
            // below the tower's top. The glow's core is transparent, since the arched window is
            // painted over it.
            const Vec2 c{base.x + t.dx, top + 38 + static_cast<float>(w) * 52};
            Glow(cv, c, 1, 18, Hex(0xFFE08A, 0.0f), Hex(0xFFC870, 0.45f));
            SolidIn(cv, Around(c, 16), [&](Vec2 p) { return std::min(SdRoundBox(p, c + Vec2{0, 4}, {7, 9}, 1), SdCircle(p, c - Vec2{0, 4}, 7)); }, Hex(0xFFE08A), 1.2f);
        }
    }
    // The pole begins at 332 px, on the face of the middle roof, and ends at 380, about 10 px
    // above its tip. Both pole and flag use fixed heights, so they have to follow any change to
    // that tower.
    const std::vector<Vec2> flag{{base.x + 2, base.y - 376}, {base.x + 32, base.y - 366}, {base.x + 2, base.y - 356}};
    SolidIn(cv, box, [&](Vec2 p) { return SdSegment(p, base - Vec2{0, 332}, base - Vec2{0, 380}) - 1.5f; }, Hex(0x3B2150));
    SolidIn(cv, box, [&](Vec2 p) { return SdPolygon(p, flag); }, Hex(0xFFD35A), 1.2f);
    // The gate.
    SolidIn(cv, box, [&](Vec2 p) { return std::min(SdRoundBox(p, base - Vec2{0, 24}, {20, 24}, 1), SdCircle(p, base - Vec2{0, 48}, 20)); }, Hex(0x3B2150), 1.2f);
}

// Cookie castle at night: violet dusk, stripes, twinkling stars, a crescent moon and a castle
// of cookie towers on the hill, its windows lit.
Pixmap Background4() {
    Canvas cv(kW, kH);
    Sky(cv, Hex(0x3B2C78), Hex(0x7A4FA8), Hex(0xF29AB4), 0.6f);
    // Slanted candy stripes, barely there.
    cv.Paint([](Vec2 p) {
        // (0.8, 0.6) has length 1, so a stripe repeats every 60 px across its direction.
        const float u = (p.x * 0.8f + p.y * 0.6f) / 60.0f;
        // Rises around 0.5 and falls back to 0 just before 1, so the pattern wraps without a hard
        // edge.
        const float s = Smoothstep(0.45f, 0.55f, u - std::floor(u)) - Smoothstep(0.95f, 1.0f, u - std::floor(u));
        return Rgba{1, 1, 1, 0.045f * s};
    });
    for (int i = 0; i < 46; ++i) {
        // Stars keep to the top 560 rows, above the hills.
        const Vec2 c{Hash2(i, 1, 77u) * kW, Hash2(i, 2, 77u) * 560};
        const float r = 3.0f + Hash2(i, 3, 77u) * 6.0f;
        const auto v = StarPoints(c, r, r * 0.3f, 4, 0);
        cv.Fill(Around(c, r, 2), [&](Vec2 p) { return SdPolygon(p, v); },
                [&](Vec2, float) { return Rgba{1, 0.97f, 0.85f, 0.55f + 0.4f * Hash2(i, 4, 77u)}; });
    }
    const Vec2 moon{120, 170};
    // Only the halo is wanted here: an opaque core would fill in the dark part of the crescent.
    Glow(cv, moon, 50, 70, Hex(0xFFF4CC, 0.0f), Hex(0xFFF0C0, 0.35f));
    // A disc with a second disc cut out by max(a, -b). The cutter is shifted by about 25 px, which
    // leaves a crescent some 33 px thick at its widest and open towards the upper right.
    cv.Fill(Around(moon, 52), [&](Vec2 p) { return std::max(SdCircle(p, moon, 50), -SdCircle(p, moon + Vec2{22, -12}, 42)); },
            [](Vec2, float) { return Hex(0xFFF4CC); }, 1.5f);
    Hills(
        cv, [](float x) { return 760 + 40 * std::sin(x / 95.0f + 3.0f) + 12 * std::sin(x / 31.0f); },
        [](Vec2 p, float) { return Mix(Hex(0x8A4E9E), Hex(0xA45FA8), (p.y - 720) / 240); }, 700);
    // Stands between the two hills, so the near one hides part of its foot. At x = 270 that hill's
    // crest is near row 822, covering the lowest 38 px or so.
    CookieCastle(cv, {270, 860});
    Hills(
        cv, [](float x) { return 840 + 30 * std::sin(x / 70.0f + 0.4f) + 9 * std::sin(x / 19.0f); },
        [](Vec2 p, float) { return Mix(Hex(0x5E3482), Hex(0x6E3C8E), (p.y - 800) / 160); }, 790);
    // Lit windows of candy houses: warm dots on the near hill.
    for (int i = 0; i < 14; ++i) {
        const float x = 20 + i * 38.0f + Hash2(i, 9, 5u) * 14;
        // Follows the near hill's crest formula at 32 to 92 px below it, so the lights stay on the
        // hill. Keep the two waves in step with that hill.
        const float y = 850 + 30 * std::sin(x / 70.0f + 0.4f) + 9 * std::sin(x / 19.0f) + 22 + Hash2(i, 8, 5u) * 60;
        Glow(cv, {x, y}, 3.5f, 10, Hex(0xFFE08A), Hex(0xFFC870, 0.45f));
    }
    return cv.ToPixmap();
}

}  // namespace

// A frosted pine: three tiers, each with a wavy cap of snow.
void PaintFrostPine(Canvas& cv, Vec2 base, float h, Rgba body) {
    // The trunk reaches from 0.14 h above the base to 0.02 h below it, so its upper end is tucked
    // behind the lowest tier. The frost map tile uses this painter too, at smaller heights.
    SolidIn(cv, Around(base, h * 0.2f), [&](Vec2 p) { return SdRoundBox(p, base - Vec2{0, h * 0.06f}, {h * 0.05f, h * 0.08f}, 2); }, Hex(0x8A6A5A));
    for (int t = 0; t < 3; ++t) {
        // Tiers are painted from the bottom up, each overlapping the one below. Their tops are at
        // 0.57, 0.84 and 1.11 h, so a pine of h = 100 actually stands 111 px tall.
        const float top = base.y - h * (0.45f + 0.27f * static_cast<float>(t)) - h * 0.12f;
        const float bottom = base.y - h * (0.1f + 0.24f * static_cast<float>(t));
        const float half = h * (0.34f - 0.07f * static_cast<float>(t));
        const std::vector<Vec2> tri{{base.x, top}, {base.x + half, bottom}, {base.x - half, bottom}};
        cv.Fill(Box{int(base.x - half - 3), int(top - 3), int(base.x + half + 3), int(bottom + 3)},
                [&](Vec2 p) { return SdPolygon(p, tri) - 2.0f; },
                [&](Vec2 p, float) {
                    // The snow ends about 45% of the way down the tier, with a 4 px ripple shifted
                    // by the tier's index so the three edges differ.
                    const float snowLine = top + (bottom - top) * 0.45f + 4 * std::sin(p.x / 5.0f + static_cast<float>(t));
                    const Rgba side = Mix(body, Scale(body, 0.8f), Smoothstep(base.x - half, base.x + half, p.x));
                    return p.y < snowLine ? Mix(Hex(0xFFFFFF), Hex(0xE3F1FA), (p.y - top) / (bottom - top) * 2) : side;
                },
                1.2f);
    }
}

// A candy-cane cactus: a striped trunk with two raised arms.
void PaintCaneCactus(Canvas& cv, Vec2 base, float h) {
    const float w = h * 0.11f;
    auto shape = [&](Vec2 p) {
        // Each arm is a sideways piece and an upright one sharing an elbow point, so they join
        // without a gap. The left arm leaves the trunk at 0.45 h, the right one lower, at 0.3 h.
        float d = SdCapsule(p, base, base - Vec2{0, h}, w);
        d = std::min(d, SdCapsule(p, base - Vec2{0, h * 0.45f}, base - Vec2{h * 0.3f, h * 0.45f}, w * 0.8f));
        d = std::min(d, SdCapsule(p, base - Vec2{h * 0.3f, h * 0.45f}, base - Vec2{h * 0.3f, h * 0.75f}, w * 0.8f));
        d = std::min(d, SdCapsule(p, base - Vec2{0, h * 0.3f}, base - Vec2{-h * 0.28f, h * 0.3f}, w * 0.8f));
        d = std::min(d, SdCapsule(p, base - Vec2{-h * 0.28f, h * 0.3f}, base - Vec2{-h * 0.28f, h * 0.55f}, w * 0.8f));
        return d;
    };
    // The arms reach less than 0.39 h sideways and the trunk's round ends add w, so the box also
    // has room for the 2 px outline.
    const Box box{int(base.x - h * 0.5f), int(base.y - h - w - 4), int(base.x + h * 0.5f), int(base.y + w + 4)};
    SolidIn(cv, box, [&](Vec2 p) { return shape(p) - 2.0f; }, Hex(0x9A3B3B, 0.9f));
    cv.Fill(box, shape, [&](Vec2 p, float) {
        // Stripes depend on canvas position, not on the base, and their width scales with the
        // trunk.
        const float u = (p.x + p.y) / (w * 1.6f);
        const float stripe = Smoothstep(0.4f, 0.6f, u - std::floor(u));
        return Mix(Hex(0xFFF8F0), Hex(0xE8474F), stripe);
    });
}

// Appends names with pointers to the painters; no picture is made until a caller invokes one.
void AddSceneSprites(std::vector<SpriteEntry>& out) {
    out.insert(out.end(), {
                              {"background_1", Background1},
                              {"background_2", Background2},
                              {"background_3", Background3},
                              {"background_4", Background4},
                          });
}

}  // namespace qy::art::detail
