// Candies, blockers, cell tiles and crush particles.

#include <array>
#include <numbers>

#include "assets/art/canvas.hpp"
#include "assets/art/painters.hpp"

namespace qy::art::detail {
namespace {

using namespace qy::art::paint;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr int kCandy = 96;
const Vec2 kMid{48.0f, 47.0f};  // a pixel up, leaving room for the drop shadow

struct CandyColour {
    Rgba base, outline;
};
// Positions matter: the candies, the particles and the rainbow all index this table, and RainbowAt
// wraps at 6, so adding a colour means changing that modulus too.
const std::array<CandyColour, 6> kCandyColours{{
    {Hex(0xEE2B3B), Hex(0x7A0E1C)},  // red
    {Hex(0x3FC545), Hex(0x145E1E)},  // green
    {Hex(0x2E86EE), Hex(0x0E3576)},  // blue
    {Hex(0xFFCA1C), Hex(0x9A5C00)},  // yellow
    {Hex(0xFF861E), Hex(0x8E3A00)},  // orange
    {Hex(0xB050E0), Hex(0x4C1670)},  // purple
}};

// The index is not checked, so colour must be 0 to 5.
GlossyStyle CandyStyle(int colour) {
    GlossyStyle st;
    st.base = kCandyColours[colour].base;
    st.outline = kCandyColours[colour].outline;
    st.outlineWidth = 2.5f;
    st.bevel = 15.0f;
    return st;
}

// Twinkle on the highlight: a tiny four-point sparkle.
void Sparkle(Canvas& cv, Vec2 c, float r, float alpha) {
    cv.Fill(
        Around(c, r),
        [&](Vec2 p) {
            // Taking absolute offsets folds all four quadrants into one, so the two half arms
            // below show up as four points.
            const Vec2 q{std::abs(p.x - c.x), std::abs(p.y - c.y)};
            // Astroid-like star: thin arms along the axes.
            const float arms = std::min(SdCapsule(q, {0, 0}, {r, 0}, r * 0.12f), SdCapsule(q, {0, 0}, {0, r}, r * 0.12f));
            // The round core is blended into the arms over a quarter of r, which softens the inner
            // corners.
            return SmoothMin(arms, SdCircle(p, c, r * 0.22f), r * 0.25f);
        },
        [&](Vec2, float) { return Rgba{1, 1, 1, alpha}; });
}

// Candies differ only in colour index, outline and highlight. The sparkle sits left of the
// highlight's centre by 35% of its x radius: for red, 36 - 0.35 * 20 puts it at x = 29.
template <class Sdf>
Pixmap PaintCandy(int colour, Sdf sdf, Vec2 hlCentre, Vec2 hlRadii) {
    Canvas cv(kCandy, kCandy);
    DrawGlossy(cv, sdf, CandyStyle(colour), hlCentre, hlRadii);
    Sparkle(cv, hlCentre + Vec2{-hlRadii.x * 0.35f, -hlRadii.y * 0.05f}, 6.0f, 0.9f);
    return cv.ToPixmap();
}

Pixmap CandyRed() {
    return PaintCandy(
        0, [](Vec2 p) { return SdCircle(p, kMid, 38.0f); }, {36, 30}, {20, 13});
}
Pixmap CandyGreen() {
    return PaintCandy(
        1, [](Vec2 p) { return SdRoundBox(p, kMid, {35, 35}, 13); }, {36, 27}, {22, 12});
}
Pixmap CandyBlue() {
    // The corners lie 35 px from kMid. Subtracting 5 from the distance below grows the shape to 40
    // px there and rounds the corners.
    const std::vector<Vec2> v{{48, 12}, {83, 47}, {48, 82}, {13, 47}};
    return PaintCandy(
        2, [v](Vec2 p) { return SdPolygon(p, v) - 5.0f; }, {38, 33}, {13, 11});
}
Pixmap CandyYellow() {
    // The centre is 3 px below kMid because a five-pointed star reaches 37 px up but only about 30
    // px down. It spans y 13 to 80, whose middle is close to 47.
    const auto v = StarPoints({48, 50}, 37, 18, 5, 0);
    return PaintCandy(
        3, [v](Vec2 p) { return SdPolygon(p, v) - 4.5f; }, {42, 36}, {12, 9});
}
Pixmap CandyOrange() {
    // Turning by 30 degrees moves the first corner off the top, so the hexagon has flat upper and
    // lower sides and corners at left and right.
    const auto v = RegularPolygon(kMid, 36, 6, kPi / 6);
    return PaintCandy(
        4, [v](Vec2 p) { return SdPolygon(p, v) - 4.0f; }, {38, 28}, {19, 11});
}
Pixmap CandyPurple() {
    return PaintCandy(
        5, [](Vec2 p) { return SdHeart(p, {48, 50}, 72) - 2.0f; }, {31, 30}, {12, 9});
}

// Rainbow swirl: the six candy colours twisted around the centre.
Rgba RainbowAt(Vec2 p, Vec2 c) {
    const Vec2 d = p - c;
    // Rescales the angle from -pi..pi to 0..1. Where atan2 jumps, the value changes by a full
    // turn, which is exactly six sectors, so the modulo below hides the seam.
    const float ang = std::atan2(d.y, d.x) / (2 * kPi) + 0.5f;
    const float r = Length(d);
    // Adding a share of the radius turns the sectors further the farther out they are, which makes
    // the swirl. At 38 px the shift is 0.456 of a turn, so seg can reach about 8.7 and must be
    // wrapped to a table index.
    const float seg = (ang + r * 0.012f) * 6.0f;
    const float f = seg - std::floor(seg);
    const int i = static_cast<int>(std::floor(seg)) % 6;
    // A sector keeps its pure colour for the first 82% and then fades, arriving at the next colour
    // just as the index steps on.
    const float blend = Smoothstep(0.82f, 1.0f, f);
    return Mix(kCandyColours[i].base, kCandyColours[(i + 1) % 6].base, blend);
}

// Positions and most sizes follow radius, so the same drawing serves other sizes through
// PaintMultiCandy. The outline width and the star's padding stay fixed in pixels.
void DrawMultiCandy(Canvas& cv, Vec2 c, float radius) {
    GlossyStyle st;
    st.outline = Hex(0x3B1852);
    st.outlineWidth = 2.5f;
    st.bevel = radius * 0.4f;
    st.gloss = 0.7f;
    auto body = [c, radius](Vec2 p) { return SdCircle(p, c, radius); };
    const Vec2 hl = c + Vec2{-radius * 0.3f, -radius * 0.45f};
    DrawGlossyShaded(
        cv, body, st, [c](Vec2 p) { return RainbowAt(p, c); }, hl, {radius * 0.5f, radius * 0.3f});
    // White core star marks it as special at a glance.
    const auto star = StarPoints(c, radius * 0.42f, radius * 0.2f, 5, 0);
    // This translucent dark star is 2 px larger than the white one (3.5 against 1.5) and must come
    // first, so that only a soft border of it remains visible.
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, star) - 3.5f; }, Hex(0x3B1852, 0.55f), 1.5f);
    cv.Fill([&](Vec2 p) { return SdPolygon(p, star) - 1.5f; },
            [&](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xFFF0B0), (p.y - c.y) / radius + 0.5f); });
    Sparkle(cv, hl + Vec2{-radius * 0.2f, 0}, radius * 0.17f, 0.95f);
    Sparkle(cv, c + Vec2{radius * 0.55f, radius * 0.45f}, radius * 0.12f, 0.8f);
}

Pixmap CandyMulti() {
    Canvas cv(kCandy, kCandy);
    DrawMultiCandy(cv, kMid, 38.0f);
    return cv.ToPixmap();
}

Pixmap Ice() {
    Canvas cv(kCandy, kCandy);
    const Vec2 c{48, 48};
    auto body = [c](Vec2 p) { return SdRoundBox(p, c, {45, 45}, 12); };
    // Translucent sheet, a little frostier at the top.
    cv.Fill(body, [](Vec2 p, float) { return Mix(Hex(0xD8F4FF, 0.55f), Hex(0xA8DDF5, 0.42f), p.y / 96.0f); });
    // Diagonal sheen bands.
    cv.Fill(
        [&](Vec2 p) {
            // u measures distance along the diagonal towards the lower right, so lines of equal u
            // run from lower left to upper right. The two bands are centred on 40 and 60 and are
            // 14 and 6 px wide.
            const float u = (p.x + p.y) * 0.7071f;
            const float band = std::min(std::abs(u - 40.0f) - 7.0f, std::abs(u - 60.0f) - 3.0f);
            // The larger of two distances is the overlap of their shapes, so the bands stop 4 px
            // inside the sheet's edge.
            return std::max(band, body(p) + 4.0f);
        },
        [](Vec2, float) { return Rgba{1, 1, 1, 0.32f}; }, 2.0f);
    // Cracks fan out from an impact point.
    const Vec2 hit{60, 58};
    // The last two lines start on points of earlier ones, (40, 46) and (72, 44), so that they read
    // as branches. Move such a point in both places.
    const std::vector<std::vector<Vec2>> cracks{
        {hit, {72, 44}, {80, 38}, {88, 26}},
        {hit, {50, 48}, {40, 46}, {30, 36}, {20, 33}},
        {hit, {58, 72}, {64, 84}, {62, 92}},
        {hit, {74, 64}, {90, 70}},
        {{40, 46}, {36, 58}, {26, 66}},
        {{72, 44}, {70, 30}},
    };
    // One minimum over all segments makes a single shape, so joints are painted once. Filling the
    // lines one by one would blend the translucent colour twice where they meet.
    auto crackDist = [&](Vec2 p) {
        float d = 1e9f;
        for (const auto& line : cracks)
            for (size_t i = 1; i < line.size(); ++i) d = std::min(d, SdSegment(p, line[i - 1], line[i]));
        return d;
    };
    // Sampling at p - 0.8 moves the cracks 0.8 px right and down. Drawn before the white ones,
    // this copy shows only as a blue edge beside them.
    cv.Fill([&](Vec2 p) { return std::max(crackDist(p - Vec2{0.8f, 0.8f}) - 1.0f, body(p) + 3.0f); },
            [](Vec2, float) { return Hex(0x3A8FC0, 0.55f); });
    cv.Fill([&](Vec2 p) { return std::max(crackDist(p) - 0.9f, body(p) + 3.0f); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.9f}; });
    // Frosted rim.
    cv.Fill([&](Vec2 p) { return std::abs(body(p) + 2.5f) - 2.0f; },
            [](Vec2 p, float) { return Rgba{1, 1, 1, 0.85f - 0.35f * p.y / 96.0f}; });
    Sparkle(cv, {24, 22}, 8, 0.9f);
    return cv.ToPixmap();
}

Pixmap Rock() {
    Canvas cv(kCandy, kCandy);
    const Vec2 c{48, 49};
    // The multipliers of ang must stay whole numbers, or the outline would not close where atan2
    // jumps from pi to -pi. The radius lies within 38 plus or minus 5.6, so the rock fits the
    // canvas.
    auto radiusAt = [](float ang) {
        // A lumpy outline from a few fixed harmonics.
        return 38.0f + 2.6f * std::sin(3 * ang + 0.7f) + 1.8f * std::sin(5 * ang + 2.1f) + 1.2f * std::sin(8 * ang + 0.3f);
    };
    auto body = [&](Vec2 p) {
        const Vec2 d = p - c;
        // A difference along the radius overstates the true distance where the outline slopes, and
        // the factor shrinks it a little to compensate.
        return (Length(d) - radiusAt(std::atan2(d.y, d.x))) * 0.92f;
    };
    GlossyStyle st;
    st.outline = Hex(0x34343E);
    st.outlineWidth = 2.5f;
    st.bevel = 20.0f;
    st.gloss = 0.28f;
    st.specular = 0.25f;
    DrawGlossyShaded(
        cv, body, st,
        [](Vec2 p) {
            // Stretches the noise around its middle for more contrast: 0.5 stays 0.5, while values
            // below about 0.115 or above 0.885 reach the pure end colours because Mix clamps.
            const float n = Fbm(p.x / 9.0f, p.y / 9.0f, 11u, 4);
            return Mix(Hex(0x7C7F8C), Hex(0xB4B7C2), n * 1.3f - 0.15f);
        },
        {38, 32}, {20, 12});
    // Speckles of lighter grit.
    cv.Fill([&](Vec2 p) { return std::max(body(p) + 4.0f, 0.0f); },
            [](Vec2 p, float) {
                // Dividing by 3 gives each 3 by 3 pixel block a single hash, so grit appears as
                // small squares, in roughly 7 of 100 blocks.
                const float h = Hash2(static_cast<int>(p.x / 3), static_cast<int>(p.y / 3), 5u);
                return Rgba{1, 1, 1, h > 0.93f ? 0.35f : 0.0f};
            });
    const std::vector<std::vector<Vec2>> cracks{{{30, 62}, {42, 58}, {48, 66}, {58, 64}}, {{62, 30}, {66, 40}, {76, 44}}};
    auto crack = [&](Vec2 p) {
        float d = 1e9f;
        for (const auto& l : cracks)
            for (size_t i = 1; i < l.size(); ++i) d = std::min(d, SdSegment(p, l[i - 1], l[i]));
        return d;
    };
    // A light copy 1.2 px lower goes down first. The dark crack then covers most of it and leaves
    // a bright lower lip, which makes the crack look cut in.
    cv.FillSolid([&](Vec2 p) { return crack(p - Vec2{0, 1.2f}) - 0.9f; }, Rgba{1, 1, 1, 0.35f});
    cv.FillSolid([&](Vec2 p) { return crack(p) - 1.1f; }, Hex(0x3A3A44, 0.85f));
    return cv.ToPixmap();
}

Pixmap Cookie() {
    Canvas cv(kCandy, kCandy);
    const Vec2 c{48, 48};
    auto body = [c](Vec2 p) {
        const Vec2 d = p - c;
        const float a = std::atan2(d.y, d.x);
        // Whole multiples of the angle close the wavy edge, as in Rock. The radius stays between
        // 36.3 and 40.7 px.
        return Length(d) - (38.5f + 1.4f * std::sin(9 * a) + 0.8f * std::sin(14 * a + 1.0f));
    };
    GlossyStyle st;
    st.outline = Hex(0x6A3A16);
    st.outlineWidth = 2.5f;
    st.bevel = 12.0f;
    st.gloss = 0.22f;
    st.specular = 0.15f;
    DrawGlossyShaded(
        cv, body, st,
        [](Vec2 p) {
            const float n = Fbm(p.x / 6.0f, p.y / 6.0f, 23u, 3);
            return Mix(Hex(0xB9773A), Hex(0xE3AE68), n * 1.4f - 0.2f);
        },
        {38, 32}, {20, 12});
    // Baked speckles.
    cv.Fill([&](Vec2 p) { return body(p) + 5.0f; },
            [](Vec2 p, float) {
                // Blocks of 2 by 2 pixels share a hash, and about one in ten is darkened.
                const float h = Hash2(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2), 9u);
                return Hex(0x8A5020, h > 0.9f ? 0.45f : 0.0f);
            });
    // Each row holds a chip's centre x, centre y and radius.
    const std::array<std::array<float, 3>, 8> chips{{{34, 33, 6.5f},
                                                      {60, 30, 5.5f},
                                                      {48, 50, 6.0f},
                                                      {30, 58, 5.5f},
                                                      {66, 54, 6.5f},
                                                      {50, 70, 5.0f},
                                                      {72, 38, 3.5f},
                                                      {40, 76, 3.5f}}};
    for (const auto& ch : chips) {
        const Vec2 cc{ch[0], ch[1]};
        const float r = ch[2];
        auto chip = [cc, r](Vec2 p) {
            const Vec2 d = p - cc;
            const float a = std::atan2(d.y, d.x);
            // Using the chip's own x as the phase turns its three bumps differently from its
            // neighbours', so chips of equal radius do not look stamped.
            return Length(d) - r * (1.0f + 0.18f * std::sin(3 * a + cc.x));
        };
        // The chip's shadow, 1 px lower, has to be painted before the chip. The box limits the
        // work to the chip's surroundings; its padding covers the bumps, which add at most 18% of
        // r.
        cv.Fill(Around(cc, r + 2), [&](Vec2 p) { return chip(p - Vec2{0, 1}); },
                [](Vec2, float) { return Hex(0x6A3A16, 0.5f); });
        cv.Fill(Around(cc, r + 2), chip,
                [&](Vec2 p, float) { return Mix(Hex(0x6B3A1E), Hex(0x3A1C0C), (p.y - cc.y) / r * 0.5f + 0.5f); });
        cv.Fill(Around(cc, r), [&](Vec2 p) { return SdCircle(p, cc + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.28f); },
                [](Vec2, float) { return Rgba{1, 0.9f, 0.8f, 0.55f}; });
    }
    return cv.ToPixmap();
}

// Metal chain along a straight line, alternating face-on rings and edge-on bars.
float ChainDist(Vec2 p, Vec2 a, Vec2 b, float& isRing) {
    const Vec2 ab = b - a;
    const float len = Length(ab);
    // The ends must differ, since a zero length would divide by zero here.
    const Vec2 dir = ab * (1.0f / len);
    const float step = 13.0f;
    // Links are spaced 13 px apart from a, and any remainder is left bare at b. For Locked's
    // diagonals the length is about 107.5, so n is 8 and nine links are laid, the last 104 px
    // along.
    const int n = static_cast<int>(len / step);
    float best = 1e9f;
    isRing = 0;
    for (int i = 0; i <= n; ++i) {
        const Vec2 m = a + dir * (i * step);
        const Vec2 h = dir * 5.0f;
        float d;
        // Rings reach 12.7 px from their middle and bars 9.9 px. With middles 13 px apart
        // neighbours overlap, so the chain shows no gaps.
        if (i % 2 == 0) {
            d = std::abs(SdCapsule(p, m - h, m + h, 5.5f)) - 2.2f;
        } else {
            d = SdCapsule(p, m - dir * 7.5f, m + dir * 7.5f, 2.4f);
        }
        if (d < best) best = d, isRing = (i % 2 == 0) ? 1.0f : 0.0f;
    }
    return best;
}

void Padlock(Canvas& cv, Vec2 c, float s) {
    // Shackle (drawn first, the body covers its feet).
    GlossyStyle metal;
    metal.base = Hex(0xC9CDD8);
    metal.outline = Hex(0x3C404C);
    metal.outlineWidth = 1.8f;
    metal.bevel = 3.0f * s;
    metal.shadowAlpha = 0.3f;
    metal.gloss = 0;
    // Positions and radii scale with s, while outline widths stay in pixels.
    const Vec2 sc = c + Vec2{0, -8 * s};
    DrawGlossy(
        cv,
        [&](Vec2 p) {
            const float ring = std::abs(SdCircle(p, sc, 9.5f * s)) - 3.0f * s;
            // Cuts the ring off level with c.y, leaving an open arch. The body's top edge is at
            // c.y - 6 * s, so it hides the cut ends by 6 * s.
            return std::max(ring, p.y - (sc.y + 8 * s));
        },
        metal, {0, 0}, {0, 0});
    GlossyStyle gold;
    gold.base = Hex(0xFFC22E);
    gold.outline = Hex(0x7A4A00);
    gold.outlineWidth = 2.0f;
    gold.bevel = 6.0f * s;
    gold.shadowAlpha = 0.3f;
    gold.gloss = 0.6f;
    const Vec2 bc = c + Vec2{0, 8 * s};
    DrawGlossy(
        cv, [&](Vec2 p) { return SdRoundBox(p, bc, {17 * s, 14 * s}, 5 * s); }, gold, bc + Vec2{-5 * s, -8 * s},
        {9 * s, 4 * s});
    const Rgba hole = Hex(0x4A2A00);
    cv.FillSolid(
        [&](Vec2 p) {
            // The keyhole is the union of a round hole and a slot below it.
            return std::min(SdCircle(p, bc + Vec2{0, -2.5f * s}, 4.2f * s),
                            SdRoundBox(p, bc + Vec2{0, 3.5f * s}, {1.8f * s, 5 * s}, 1.5f * s));
        },
        hole);
}

Pixmap Locked() {
    Canvas cv(kCandy, kCandy);
    const Vec2 c{48, 48};
    auto frame = [c](Vec2 p) { return SdRoundBox(p, c, {45, 45}, 12); };
    // A dusky veil tells the cell is closed while keeping the board visible.
    cv.Fill(frame, [](Vec2 p, float) { return Mix(Hex(0x46506A, 0.30f), Hex(0x2A3044, 0.42f), p.y / 96.0f); });
    GlossyStyle metal;
    metal.base = Hex(0xB8BECB);
    metal.outline = Hex(0x333846);
    metal.outlineWidth = 1.6f;
    metal.bevel = 3.0f;
    metal.shadowAlpha = 0.35f;
    metal.gloss = 0;
    metal.specular = 0.8f;
    float ring;
    DrawGlossy(
        cv, [&](Vec2 p) { return ChainDist(p, {10, 10}, {86, 86}, ring); }, metal, {0, 0}, {0, 0});
    // The second chain lies over the first. Their crossing at (48, 48) is later covered by the
    // padlock's body, which spans y 44 to 72.
    DrawGlossy(
        cv, [&](Vec2 p) { return ChainDist(p, {86, 10}, {10, 86}, ring); }, metal, {0, 0}, {0, 0});
    // Riveted frame.
    GlossyStyle rim = metal;
    // The copy keeps the chain's outline, bevel and highlight settings, so frame and chain look
    // like one metal. Only the tone and the shadow change.
    rim.base = Hex(0x9AA2B4);
    rim.shadowAlpha = 0;
    // A band from 0.5 to 6.5 px inside the frame's edge.
    DrawGlossy(
        cv, [&](Vec2 p) { return std::abs(frame(p) + 3.5f) - 3.0f; }, rim, {0, 0}, {0, 0});
    Padlock(cv, {48, 50}, 1.0f);
    return cv.ToPixmap();
}

Pixmap Cell() {
    Canvas cv(100, 100);
    const Vec2 c{50, 50};
    // The half size of 50 fills the whole canvas, so only the rounded corners are transparent. At
    // 100 pixels per unit the tile is one world unit wide.
    auto body = [c](Vec2 p) { return SdRoundBox(p, c, {50, 50}, 9); };
    cv.Fill(body, [](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xF1F1F4), p.y / 100.0f); });
    // Faint inset line gives each cell a soft edge after tinting.
    cv.Fill([&](Vec2 p) { return std::abs(body(p) + 4.5f) - 1.2f; },
            [](Vec2 p, float) { return Mix(Hex(0xE6E6EC, 0.9f), Hex(0xDCDCE4, 0.9f), p.y / 100.0f); });
    return cv.ToPixmap();
}

Pixmap CellMask() {
    Canvas cv(100, 100);
    // Covers every pixel with opaque white, square corners included, unlike Cell.
    cv.Paint([](Vec2) { return Rgba{1, 1, 1, 1}; });
    return cv.ToPixmap();
}

Pixmap RedCross() {
    Canvas cv(100, 100);
    GlossyStyle st;
    st.base = Hex(0xF03838);
    st.outline = Hex(0x6E0A0A);
    st.outlineWidth = 3.0f;
    st.bevel = 7.0f;
    st.gloss = 0.5f;
    DrawGlossy(
        cv,
        [](Vec2 p) {
            // The blend of 4 px rounds the inner corners where the two bars cross.
            return SmoothMin(SdCapsule(p, {24, 24}, {76, 76}, 10), SdCapsule(p, {76, 24}, {24, 76}, 10), 4.0f);
        },
        st, {36, 30}, {12, 6});
    return cv.ToPixmap();
}

// ---- crush particles: small glossy shards with a glint ----
Pixmap Shard(Rgba base, Rgba outline, float alpha, bool chip) {
    Canvas cv(24, 24);
    const std::vector<Vec2> v{{13, 2.5f}, {21, 12}, {15.5f, 21.5f}, {4, 17}, {6, 7}};
    GlossyStyle st;
    st.base = WithAlpha(base, alpha);
    // The outline is a little more solid than the body but capped at 1: ice at 0.75 gets 0.95,
    // opaque shards stay at 1.
    st.outline = WithAlpha(outline, std::min(1.0f, alpha + 0.2f));
    st.outlineWidth = 1.2f;
    st.bevel = 5.0f;
    st.shadowAlpha = 0;
    st.gloss = 0.5f;
    // A broken-off edge: one flat facet cut across the shard.
    auto shape = [&v](Vec2 p) { return std::max(SdPolygon(p, v) - 1.0f, (p.x * 0.45f + p.y) - 24.0f); };
    DrawGlossy(cv, shape, st, {11, 8}, {5, 3});
    // Cookie crumbs carry two dark dots in place of the glint.
    if (chip) {
        cv.FillSolid([](Vec2 p) { return SdCircle(p, {14, 12}, 3.0f); }, Hex(0x4A2410));
        cv.FillSolid([](Vec2 p) { return SdCircle(p, {8, 15}, 2.0f); }, Hex(0x4A2410));
    } else {
        Sparkle(cv, {9, 8}, 4.5f, 0.95f);
    }
    return cv.ToPixmap();
}

// The catalogue calls its painters without arguments, so the colour index is fixed as a template
// argument and each colour gets its own function.
template <int Colour>
Pixmap ParticleCandy() {
    return Shard(kCandyColours[Colour].base, kCandyColours[Colour].outline, 1.0f, false);
}
Pixmap ParticleIce() { return Shard(Hex(0xCFF1FF), Hex(0x4FA6D0), 0.75f, false); }
Pixmap ParticleRock() { return Shard(Hex(0x9A9DA8), Hex(0x34343E), 1.0f, false); }
Pixmap ParticleCookie() { return Shard(Hex(0xD49A55), Hex(0x6A3A16), 1.0f, true); }

}  // namespace

// These names are the keys MakeSprite searches for, so renaming one breaks callers that ask for
// the old name.
void AddBoardSprites(std::vector<SpriteEntry>& out) {
    out.insert(out.end(), {
                              {"candy_red", CandyRed},
                              {"candy_green", CandyGreen},
                              {"candy_blue", CandyBlue},
                              {"candy_yellow", CandyYellow},
                              {"candy_orange", CandyOrange},
                              {"candy_purple", CandyPurple},
                              {"candy_multi", CandyMulti},
                              {"ice", Ice},
                              {"rock", Rock},
                              {"cookie", Cookie},
                              {"locked", Locked},
                              {"cell", Cell},
                              {"cell_mask", CellMask},
                              {"red_cross", RedCross},
                              {"particle_red", ParticleCandy<0>},
                              {"particle_green", ParticleCandy<1>},
                              {"particle_blue", ParticleCandy<2>},
                              {"particle_yellow", ParticleCandy<3>},
                              {"particle_orange", ParticleCandy<4>},
                              {"particle_purple", ParticleCandy<5>},
                              {"particle_ice", ParticleIce},
                              {"particle_rock", ParticleRock},
                              {"particle_cookie", ParticleCookie},
                          });
}

// Shared with the booster icon.
void PaintMultiCandy(Canvas& cv, Vec2 c, float radius) { DrawMultiCandy(cv, c, radius); }
// Padlock is local to this file; this wrapper lets the booster lock draw it too, at scale 1.35.
void PaintPadlock(Canvas& cv, Vec2 c, float scale) { Padlock(cv, c, scale); }

}  // namespace qy::art::detail
