// Interface pieces: panels, buttons, sliders, stars, icons, map buttons and clouds.

#include <array>
#include <numbers>

#include "assets/art/canvas.hpp"
#include "assets/art/painters.hpp"

namespace qy::art::detail {
namespace {

using namespace qy::art::paint;

// Near-white, glossy, tintable body: soft vertical gradient, darker lip, bright top band.
template <class Sdf>
void TintableBody(Canvas& cv, Sdf sdf, float top, float bottom, float border) {
    // The layers go down from back to front: shadow, dark base, lip, raised face, gloss. Each
    // reuses one distance function, negative inside the shape. Adding to the distance shrinks the
    // shape, subtracting grows it, and shifting p moves it. The caller must pass the top and
    // bottom that its sdf really spans, since the gradients are computed from them.
    const float h = bottom - top;
    // y grows downwards, so subtracting 3 from p.y lowers the shadow by 3 pixels. A canvas
    // therefore needs spare room below the body.
    cv.FillSolid([&](Vec2 p) { return sdf(p - Vec2{0, 3}) - border * 0.5f; }, Rgba{0.1f, 0.08f, 0.2f, 0.22f}, 3.0f);
    cv.FillSolid([&](Vec2 p) { return sdf(p); }, Hex(0xA9ABB9));
    // Lip: the body sits a little higher than its base.
    cv.FillSolid([&](Vec2 p) { return sdf(p) + border; }, Hex(0xC9CBD6));
    // The face moves up 3 pixels while the lip stays. With a border of 2.5 this leaves 2.5 pixels
    // of dark edge and 3 of lip showing at the bottom.
    cv.Fill([&](Vec2 p) { return sdf(p + Vec2{0, 3}) + border; },
            [&](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xE9EAF0), (p.y - top) / h); });
    // Glossy band over the upper half.
    cv.Fill([&](Vec2 p) { return std::max(sdf(p + Vec2{0, 3}) + border + 3.0f, p.y - (top + h * 0.45f)); },
            [&](Vec2 p, float) { return Rgba{1, 1, 1, 0.75f - 0.5f * (p.y - top) / (h * 0.45f)}; }, 1.5f);
}

// The frame spans x 6 to 250 and y 6 to 246. The white body starts 9 pixels inside it, and what
// lies between is the rim.
Pixmap Panel() {
    Canvas cv(256, 256);
    auto box = [](Vec2 p) { return SdRoundBox(p, {128, 126}, {122, 120}, 30); };
    cv.FillSolid([&](Vec2 p) { return box(p - Vec2{0, 4}); }, Rgba{0.1f, 0.08f, 0.2f, 0.25f}, 5.0f);
    cv.FillSolid(box, Hex(0xB5B7C6));
    cv.FillSolid([&](Vec2 p) { return box(p) + 3.0f; }, Hex(0xE2E3EA));
    cv.Fill([&](Vec2 p) { return box(p) + 9.0f; },
            [](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xF1F2F6), p.y / 256.0f); });
    // Inner hairline gives the frame some depth.
    cv.FillSolid([&](Vec2 p) { return std::abs(box(p) + 9.0f) - 0.8f; }, Hex(0xC9CBD6, 0.8f));
    // The absolute value turns the filled box into a band 1.0 to 2.6 pixels deep, which falls on
    // the darker outer 3 pixels of the rim. The max with p.y - 60 keeps just the part above y 60.
    cv.Fill([&](Vec2 p) { return std::max(std::abs(box(p) + 1.8f) - 0.8f, p.y - 60.0f); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.8f}; });
    return cv.ToPixmap();
}

// The box is centred on y 30 with half-height 27, hence the 3 and 57. The gloss then ends at 3 +
// 54 * 0.45 = 27.3. A corner radius equal to the half-height makes the ends full half circles.
Pixmap Button() {
    Canvas cv(192, 64);
    TintableBody(
        cv, [](Vec2 p) { return SdRoundBox(p, {96, 30}, {92, 27}, 27); }, 3, 57, 2.5f);
    return cv.ToPixmap();
}

// Centre 38 and radius 35 give the 3 and 73; moving the circle means changing both.
Pixmap ButtonRound() {
    Canvas cv(80, 80);
    TintableBody(
        cv, [](Vec2 p) { return SdCircle(p, {40, 38}, 35); }, 3, 73, 2.5f);
    return cv.ToPixmap();
}

Pixmap SliderTrack() {
    Canvas cv(256, 24);
    auto box = [](Vec2 p) { return SdRoundBox(p, {128, 12}, {124, 9}, 9); };
    cv.FillSolid(box, Hex(0x9598A8));
    // Recessed groove: shadowed at the top, lighter below.
    cv.Fill([&](Vec2 p) { return box(p) + 1.5f; },
            [](Vec2 p, float) { return Mix(Hex(0xA7AABA), Hex(0xD8DAE3), (p.y - 4.0f) / 14.0f); });
    return cv.ToPixmap();
}

// Uses the same box as SliderTrack, x 4 to 252 and y 3 to 21, so the two line up when drawn at the
// same place and scale. The gradient here runs from light to dark, the reverse of the track's,
// which makes the bar look raised.
Pixmap SliderFill() {
    Canvas cv(256, 24);
    auto box = [](Vec2 p) { return SdRoundBox(p, {128, 12}, {124, 9}, 9); };
    cv.FillSolid(box, Hex(0xB0B2C0));
    cv.Fill([&](Vec2 p) { return box(p) + 1.5f; },
            [](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xE4E5EC), (p.y - 4.0f) / 14.0f); });
    cv.Fill([&](Vec2 p) { return std::max(SdRoundBox(p, {128, 9}, {118, 3.5f}, 3.5f), 0.0f); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.8f}; });
    return cv.ToPixmap();
}

Pixmap SliderHandle() {
    Canvas cv(40, 40);
    TintableBody(
        cv, [](Vec2 p) { return SdCircle(p, {20, 19}, 16.5f); }, 2.5f, 35.5f, 2.0f);
    return cv.ToPixmap();
}

// The inner radius is 0.48 of the outer one, so an outer radius of 26 puts the notches at 12.48.
// Star, Coin and StarSlot share this proportion.
std::vector<Vec2> FivePointStar(Vec2 c, float outer) { return StarPoints(c, outer, outer * 0.48f, 5, 0); }

// Both variants have one outline and differ in colours, gloss and specular, so swapping them does
// not shift the shape. Subtracting 3 from the polygon distance grows the star and rounds its
// points.
Pixmap Star(bool on) {
    Canvas cv(64, 64);
    const auto v = FivePointStar({32, 34}, 26);
    GlossyStyle st;
    st.base = on ? Hex(0xFFCB21) : Hex(0x7E8499);
    st.outline = on ? Hex(0xA35400) : Hex(0x3E4254);
    st.outlineWidth = 2.5f;
    st.bevel = 9.0f;
    st.gloss = on ? 0.7f : 0.25f;
    st.specular = on ? 0.7f : 0.2f;
    DrawGlossy(
        cv, [&v](Vec2 p) { return SdPolygon(p, v) - 3.0f; }, st, {28, 24}, {8, 6});
    return cv.ToPixmap();
}

// The style's own gloss is off, which is why the last two arguments to DrawGlossy are zero. The
// highlight is added by hand at the end so that it also lies over the ring and the star.
Pixmap Coin() {
    Canvas cv(48, 48);
    const Vec2 c{24, 23};
    GlossyStyle st;
    st.base = Hex(0xFFC21C);
    st.outline = Hex(0x8E4E00);
    st.outlineWidth = 2.0f;
    st.bevel = 5.0f;
    st.shadowAlpha = 0.25f;
    st.shadowOffset = {0, 2};
    st.gloss = 0;
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 20); }, st, {0, 0}, {0, 0});
    // Raised inner disc with an embossed star.
    cv.FillSolid([c](Vec2 p) { return std::abs(SdCircle(p, c, 14.5f)) - 1.0f; }, Hex(0xC07A00, 0.8f));
    const auto star = FivePointStar(c + Vec2{0, 1}, 9);
    // The dark copy sits one pixel lower and must be painted before the light one, which leaves a
    // thin dark edge below the star.
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p - Vec2{0, 1}, star) - 1.0f; }, Hex(0xB06A00));
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, star) - 1.0f; }, Hex(0xFFE680));
    // Clipping to radius 18 keeps the highlight 2 pixels inside the coin's edge at radius 20.
    cv.Fill([c](Vec2 p) { return std::max(SdEllipse(p, c + Vec2{-5, -9}, 10, 5), SdCircle(p, c, 18)); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.55f}; }, 1.5f);
    return cv.ToPixmap();
}

Pixmap Energy() {
    Canvas cv(48, 48);
    const std::vector<Vec2> bolt{{29, 3}, {33, 4}, {27, 19}, {38, 19}, {39, 22}, {19, 45}, {16, 44}, {22, 27}, {10, 27}, {9, 24}};
    GlossyStyle st;
    st.base = Hex(0xFFD21E);
    st.outline = Hex(0xB04E00);
    st.outlineWidth = 2.2f;
    st.bevel = 4.0f;
    st.shadowOffset = {0, 2};
    st.gloss = 0.6f;
    DrawGlossy(
        cv, [&](Vec2 p) { return SdPolygon(p, bolt) - 1.0f; }, st, {24, 14}, {7, 5});
    return cv.ToPixmap();
}

// Painting order hides the joins: the fuse comes first, the cap then covers its lower end at (60,
// 32), and the spark goes over its tip at (76, 14).
Pixmap BoosterBomb() {
    Canvas cv(96, 96);
    const Vec2 c{42, 58};
    // Fuse: a curved cord ending in a spark.
    auto fuse = [](Vec2 p) {
        // Starts far larger than a distance on this canvas, so the first segment replaces it.
        float d = 1e9f;
        Vec2 prev{60, 32};
        for (int i = 1; i <= 10; ++i) {
            const float t = i / 10.0f;
            // The sine term is zero at both ends and lifts the middle by 7 pixels. At t = 0.5 the
            // point is (68, 16), where a straight cord would pass through (68, 23).
            const Vec2 q{60 + 16 * t, 32 - 18 * t - 7 * std::sin(t * std::numbers::pi_v<float>)};
            d = std::min(d, SdSegment(p, prev, q));
            prev = q;
        }
        return d - 2.6f;
    };
    cv.FillSolid([&](Vec2 p) { return fuse(p) - 1.5f; }, Hex(0x5A3A1A));
    cv.Fill(fuse, [](Vec2 p, float) { return Mix(Hex(0xE8C48A), Hex(0xB88A50), (p.y - 14) / 20); });
    GlossyStyle st;
    st.base = Hex(0x3A3C4E);
    st.outline = Hex(0x101018);
    st.outlineWidth = 2.5f;
    st.bevel = 16.0f;
    st.gloss = 0.55f;
    st.specular = 0.9f;
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 31); }, st, {32, 44}, {13, 9});
    // Copying the bomb's style keeps its outline and specular. The shadow is switched off so that
    // the cap casts none on the body.
    GlossyStyle cap = st;
    cap.base = Hex(0x8A8EA0);
    cap.bevel = 4.0f;
    cap.gloss = 0;
    cap.shadowAlpha = 0;
    DrawGlossy(
        cv, [](Vec2 p) { return SdRoundBox(Rotate(p - Vec2{60, 36}, -0.785f), {0, 0}, {8, 6}, 2); }, cap, {0, 0},
        {0, 0});
    // Spark.
    const Vec2 s{77, 13};
    // Three shapes of shrinking size share one centre, so the colours have to be painted from the
    // largest, orange, to the smallest, white.
    const auto burst = StarPoints(s, 14, 5, 8, 0.2f);
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, burst); }, Hex(0xFF7A1A, 0.95f));
    const auto core = StarPoints(s, 8, 3.5f, 8, 0.0f);
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, core); }, Hex(0xFFE45A));
    cv.FillSolid([&](Vec2 p) { return SdCircle(p, s, 2.5f); }, Hex(0xFFFFFF));
    return cv.ToPixmap();
}

// The metal ring is painted last because it covers the seams. It spans radius 24 to 33, while the
// lens reaches 26 and the handle's round end starts about 25.9 from the lens centre.
Pixmap BoosterColorFinder() {
    Canvas cv(96, 96);
    const Vec2 c{40, 40};
    GlossyStyle handle;
    handle.base = Hex(0xE0483C);
    handle.outline = Hex(0x60140E);
    handle.outlineWidth = 2.5f;
    handle.bevel = 6.0f;
    handle.gloss = 0;
    DrawGlossy(
        cv, [](Vec2 p) { return SdCapsule(p, {64, 64}, {84, 84}, 8); }, handle, {0, 0}, {0, 0});
    // Lens with the candy colours seen through it.
    cv.Fill([c](Vec2 p) { return SdCircle(p, c, 26); },
            [c](Vec2 p, float) { return Mix(Hex(0xE8F8FF, 0.9f), Hex(0xB8E2F8, 0.9f), (p.y - c.y + 26) / 52); });
    // Each entry is a dot centre and its fill colour; the outline is derived from that fill, so a
    // new dot needs no second colour.
    const std::array<std::pair<Vec2, uint32_t>, 3> dots{{{{31, 34}, 0xEE2B3B}, {{50, 36}, 0x3FC545}, {{40, 51}, 0x2E86EE}}};
    for (const auto& [dc, col] : dots) {
        GlossyStyle d;
        d.base = Hex(col);
        d.outline = Scale(Hex(col), 0.45f);
        d.outlineWidth = 1.5f;
        d.bevel = 4.0f;
        d.shadowAlpha = 0.15f;
        d.shadowOffset = {0, 1.5f};
        d.gloss = 0.6f;
        DrawGlossy(
            cv, [dc](Vec2 p) { return SdCircle(p, dc, 7.5f); }, d, dc + Vec2{-2, -3}, {3.5f, 2.2f});
    }
    // Radius 24 is the inner edge of the ring, so the sheen stops where the metal begins. It is
    // painted after the dots so that they appear to lie behind the glass.
    cv.Fill([c](Vec2 p) { return std::max(SdEllipse(p, c + Vec2{-9, -12}, 12, 7), SdCircle(p, c, 24)); },
            [](Vec2, float) { return Rgba{1, 1, 1, 0.5f}; }, 2.0f);
    GlossyStyle ring;
    ring.base = Hex(0xD6DAE6);
    ring.outline = Hex(0x3A3E4E);
    ring.outlineWidth = 2.0f;
    ring.bevel = 4.0f;
    ring.gloss = 0;
    ring.specular = 0.9f;
    DrawGlossy(
        cv, [c](Vec2 p) { return std::abs(SdCircle(p, c, 28.5f)) - 4.5f; }, ring, {0, 0}, {0, 0});
    return cv.ToPixmap();
}

// Paints onto the caller's canvas, over what is already there. The yellow star is grown by 1.2 and
// the white one shrunk by 0.4, which leaves a yellow border about 1.6 pixels wide.
void Twinkle(Canvas& cv, Vec2 c, float r) {
    const auto v = StarPoints(c, r, r * 0.28f, 4, 0);
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, v) - 1.2f; }, Hex(0xFFF3A0, 0.95f), 1.0f);
    cv.FillSolid([&](Vec2 p) { return SdPolygon(p, v) + 0.4f; }, Hex(0xFFFFFF));
}

// The twinkles have to follow the candy, since later fills cover earlier ones.
Pixmap BoosterMulti() {
    Canvas cv(96, 96);
    PaintMultiCandy(cv, {46, 50}, 34);
    Twinkle(cv, {82, 16}, 11);
    Twinkle(cv, {14, 84}, 8);
    Twinkle(cv, {84, 80}, 6);
    return cv.ToPixmap();
}

Pixmap Cloud() {
    Canvas cv(256, 128);
    // Each row is centre x, centre y and radius.
    const std::array<std::array<float, 3>, 6> puffs{
        {{62, 80, 30}, {106, 58, 38}, {156, 52, 42}, {200, 74, 30}, {232, 96, 18}, {30, 98, 18}}};
    auto cloud = [&](Vec2 p) {
        // A flat rounded bar, y 80 to 116, gives the cloud its level base. SmoothMin then melts
        // the puffs into it; a plain min would leave sharp creases where the circles meet.
        float d = SdRoundBox(p, {130, 98}, {108, 18}, 18);
        for (const auto& c : puffs) d = SmoothMin(d, SdCircle(p, {c[0], c[1]}, c[2]), 10.0f);
        return d;
    };
    cv.Fill(
        cloud,
        [](Vec2 p, float d) {
            const Rgba top = Hex(0xFFFFFF, 0.96f), bottom = Hex(0xDCE7F6, 0.92f);
            Rgba c = Mix(top, bottom, (p.y - 40.0f) / 80.0f);
            // d is the distance to the merged outline, so the joins inside the cloud do not fade.
            // Opacity is halved at the edge and reaches its full value 6 pixels in.
            c.a *= Smoothstep(0.0f, 6.0f, -d) * 0.5f + 0.5f;  // feathered rim
            return c;
        },
        2.0f);
    return cv.ToPixmap();
}

// Level buttons of the map.
enum class MapState { locked, open, completed };

// The values set before the switch are shared, and a case overrides what differs. A new state
// needs its own case, or base and outline keep the defaults of GlossyStyle. The open state gets
// neither padlock nor badge, which leaves its middle free.
Pixmap MapButton(MapState state) {
    Canvas cv(96, 96);
    const Vec2 c{48, 46};
    GlossyStyle st;
    st.outlineWidth = 3.0f;
    st.bevel = 16.0f;
    st.gloss = 0.6f;
    switch (state) {
        case MapState::locked:
            st.base = Hex(0xA3A6B4);
            st.outline = Hex(0x4E5160);
            st.gloss = 0.35f;
            break;
        case MapState::open:
            st.base = Hex(0xFF5FA8);
            st.outline = Hex(0x8E1450);
            break;
        case MapState::completed:
            st.base = Hex(0xFFC61E);
            st.outline = Hex(0x9A5000);
            break;
    }
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 40); }, st, c + Vec2{-10, -20}, {20, 11});
    // Inner ring frames the level number the map writes on top.
    cv.FillSolid([c](Vec2 p) { return std::abs(SdCircle(p, c, 32)) - 1.6f; }, Rgba{1, 1, 1, 0.55f});
    if (state == MapState::locked) {
        PaintPadlock(cv, c + Vec2{0, 2}, 0.95f);
    } else if (state == MapState::completed) {
        // Check badge.
        const Vec2 b{76, 74};
        GlossyStyle badge;
        badge.base = Hex(0x3FC545);
        badge.outline = Hex(0x145E1E);
        badge.outlineWidth = 2.0f;
        badge.bevel = 6.0f;
        badge.shadowOffset = {0, 2};
        badge.gloss = 0.5f;
        DrawGlossy(
            cv, [b](Vec2 p) { return SdCircle(p, b, 13); }, badge, b + Vec2{-3, -6}, {6, 3});
        // The two strokes share the point b + (-1.5, 5), so their round ends meet without a gap.
        // On the canvas the check runs (70, 74), (74.5, 79), (82.5, 69).
        cv.FillSolid([b](Vec2 p) { return std::min(SdCapsule(p, b + Vec2{-6, 0}, b + Vec2{-1.5f, 5}, 2.4f),
                                                     SdCapsule(p, b + Vec2{-1.5f, 5}, b + Vec2{6.5f, -5}, 2.4f)); },
                     Hex(0xFFFFFF));
    }
    return cv.ToPixmap();
}

// The 2 pixels between radius 29 and 27 form the rim. The gradient is darker at the top, which
// makes the disc look slightly sunken. The shadow reaches y 63 before softening, close to the
// canvas edge at 64.
Pixmap GoalBackground() {
    Canvas cv(64, 64);
    const Vec2 c{32, 32};
    cv.FillSolid([c](Vec2 p) { return SdCircle(p - Vec2{0, 2}, c, 29); }, Rgba{0.1f, 0.08f, 0.2f, 0.2f}, 3.0f);
    cv.FillSolid([c](Vec2 p) { return SdCircle(p, c, 29); }, Hex(0xC4C6D4));
    cv.Fill([c](Vec2 p) { return SdCircle(p, c, 27); },
            [](Vec2 p, float) { return Mix(Hex(0xE8E9F0), Hex(0xFFFFFF), (p.y - 5) / 40); });
    return cv.ToPixmap();
}

// Paint takes a colour function and no shape, so there is no edge to soften and the single pixel
// is opaque white.
Pixmap PixelWhite() {
    Canvas cv(1, 1);
    cv.Paint([](Vec2) { return Rgba{1, 1, 1, 1}; });
    return cv.ToPixmap();
}


// [SECTION] Pop-ups: the win, lose and pause panels and their pieces.

// A candy-box frame: a glossy berry rim around a cream body, with a soft header glow where the
// title sits.
Pixmap CandyPanel(const int W, const int H, const int sprinkleCount) {
    // The frame spans x 10 to W - 10 and y 8 to H - 16, with the larger gap at the bottom for the
    // shadow. Many insets below are fixed pixel counts, so a much smaller panel would need them
    // adjusted.
    Canvas cv(W, H);
    const Vec2 c{W / 2.0f, H / 2.0f - 4};
    // The cap ties the corners to the height of low panels: H = 150 gives 45, while H = 560 gives
    // 46 instead of 168.
    const float radius = std::min(46.0f, H * 0.3f);
    auto box = [c, W, H, radius](Vec2 p) { return SdRoundBox(p, c, {W / 2.0f - 10, H / 2.0f - 12}, radius); };
    cv.FillSolid([&](Vec2 p) { return box(p - Vec2{0, 7}); }, Rgba{0.12f, 0.03f, 0.16f, 0.35f}, 8.0f);
    // The rim: darker at its lower edge, with a bright lip along the top.
    cv.FillSolid(box, Hex(0x8A1E63));
    // Inset by 3 and raised by 2, the bright rim leaves 1 pixel of the dark colour at the top and
    // 5 at the bottom.
    cv.Fill([&](Vec2 p) { return box(p - Vec2{0, -2}) + 3.0f; },
            [H](Vec2 p, float) { return Mix(Hex(0xFF7DBE), Hex(0xD23C8E), p.y / H); });
    // A band 4 to 8 pixels deep, whose opacity falls to zero exactly at the cut, H * 0.35, so no
    // hard end shows. For H = 560 that is y 196.
    cv.Fill([&](Vec2 p) { return std::max(std::abs(box(p) + 6.0f) - 2.0f, p.y - H * 0.35f); },
            [H](Vec2 p, float) { return Rgba{1, 1, 1, 0.55f * (1.0f - p.y / (H * 0.35f))}; }, 1.5f);
    // The body, inset, with a recessed edge.
    auto body = [&](Vec2 p) { return box(p) + 17.0f; };
    cv.FillSolid([&](Vec2 p) { return body(p) - 1.5f; }, Hex(0xA83277));
    cv.Fill(body, [H](Vec2 p, float d) {
        // The gradient is set by p.y, while the shade depends on d, the distance to the body's
        // nearest edge. At the edge 35% of the base colour remains, and 14 pixels in it is at full
        // strength.
        Rgba base = Mix(Hex(0xFFF9FC), Hex(0xFCE7F2), (p.y - 20) / (H - 40));
        // Inner shadow along the top edge of the body.
        float shade = Smoothstep(0.0f, 14.0f, -d);
        return Mix(Hex(0xE9BCD6), base, 0.35f + 0.65f * shade);
    });
    // Header glow behind the title.
    cv.Fill([&](Vec2 p) { return std::max(body(p), SdEllipse(p, {W / 2.0f, 40}, W * 0.45f, std::min(80.0f, H * 0.3f))); },
            [](Vec2 p, float) { return Rgba{1.0f, 0.86f, 0.95f, 0.7f * Clamp01(1.2f - (p.y - 20) / 100)}; }, 20.0f);
    // Sugar sprinkles along the rim.
    const std::array<uint32_t, 4> sprinkles{0xFFF3A0, 0x9EE8FF, 0xFFFFFF, 0xB6F59A};
    // The half step centres the sprinkles in their shares of the walk and keeps t strictly between
    // 0 and 1. A count of zero skips the loop, so the division is not reached.
    for (int k = 0; k < sprinkleCount; ++k) {
        float t = (k + 0.5f) / static_cast<float>(sprinkleCount);
        // Walk the rim: top, right, bottom, left.
        Vec2 q;
        // The whole part picks the side and the fraction is the position along it. Sides get equal
        // shares of the walk whatever their length. For W = 460 and 26 sprinkles, k = 0 gives per
        // = 0.077 and a centre near (60.8, 19).
        float per = t * 4;
        if (per < 1) q = {30 + per * (W - 60), 19};
        else if (per < 2) q = {W - 20.0f, 36 + (per - 1) * (H - 84)};
        else if (per < 3) q = {W - 30 - (per - 2) * (W - 60), H - 28.0f};
        else q = {20, H - 48 - (per - 3) * (H - 84)};
        // The tilt is derived from k with fixed constants and not from a running random state.
        // Half a turn is enough, because a capsule looks the same turned end for end.
        float ang = Hash2(k, 3, 77) * 3.14f;
        Vec2 d = Rotate({5, 0}, ang);
        cv.FillSolid([&](Vec2 p) { return SdCapsule(p, q - d, q + d, 1.8f); }, Hex(sprinkles[size_t(k) % 4], 0.9f));
    }
    return cv.ToPixmap();
}

// The sizes here repeat the "popup_panel" and "alert_panel" rows of SpriteSize and have to change
// together with them.
Pixmap PopupPanel() { return CandyPanel(460, 560, 26); }
Pixmap AlertPanel() { return CandyPanel(440, 150, 18); }

// An empty star socket, pressed into the panel.
Pixmap StarSlot() {
    Canvas cv(64, 64);
    // Centre, radius and the rounding of 3 match Star, so a star drawn at the same place and scale
    // fits the socket. Changing one without the other would break that fit.
    const auto v = FivePointStar({32, 34}, 26);
    auto star = [&v](Vec2 p) { return SdPolygon(p, v) - 3.0f; };
    cv.FillSolid([&](Vec2 p) { return star(p + Vec2{0, 1.5f}); }, Rgba{1, 1, 1, 0.9f}, 1.5f);
    cv.Fill(star, [](Vec2 p, float d) {
        // Blends from the darker edge colour to the lighter floor over the first 6 pixels, so the
        // socket looks deep.
        float inner = Smoothstep(0.0f, 6.0f, -d);
        return Mix(Hex(0xC590B4), Mix(Hex(0xE8C9DC), Hex(0xF3DDEA), p.y / 64), inner);
    });
    return cv.ToPixmap();
}

// A blue candy that has run out of luck: closed eyes and a frown.
Pixmap LoseBadge() {
    Canvas cv(128, 128);
    const Vec2 c{64, 62};
    GlossyStyle st;
    st.base = Hex(0x6F8BE0);
    st.outline = Hex(0x23346E);
    st.outlineWidth = 3.0f;
    st.bevel = 20.0f;
    st.gloss = 0.6f;
    st.specular = 0.8f;
    st.shadowOffset = {0, 4};
    DrawGlossy(
        cv, [c](Vec2 p) { return SdCircle(p, c, 50); }, st, c + Vec2{-14, -24}, {22, 12});
    const Rgba ink = Hex(0x1E2A5A);
    // Closed eyes: small downward arcs.
    for (float ex : {-18.0f, 18.0f}) {
        Vec2 e = c + Vec2{ex, -4};
        // A ring of radius 9 cut by a horizontal line: the max keeps the part below e.y - 1, the
        // bottom of the ring, which reads as a lowered lid.
        cv.FillSolid([e](Vec2 p) { return std::max(std::abs(SdCircle(p, e + Vec2{0, -6}, 9)) - 2.2f, e.y - 1 - p.y); }, ink);
    }
    // Frown.
    Vec2 m = c + Vec2{0, 30};
    // The opposite cut from the eyes. It keeps the ring above m.y - 7, an arch whose ends point
    // down.
    cv.FillSolid([m](Vec2 p) { return std::max(std::abs(SdCircle(p, m, 16)) - 2.6f, p.y - (m.y - 7)); }, ink);
    // A tear.
    Vec2 t = c + Vec2{25, 10};
    // A small circle 7 pixels above the large one is blended into it, which draws the drop out to
    // a tip.
    cv.FillSolid([t](Vec2 p) { return SmoothMin(SdCircle(p, t, 5), SdCircle(p, t + Vec2{0, -7}, 1.2f), 5); }, Hex(0xBFEFFF, 0.95f));
    return cv.ToPixmap();
}

// A round glossy badge in the panel's berry colour with a white symbol on it.
template <class Symbol>
Pixmap RoundBadge(int size, uint32_t base, uint32_t outline, Symbol symbol) {
    Canvas cv(size, size);
    // Radius, bevel and gloss scale with size, while the outline and shadow offset stay fixed in
    // pixels. For size 80 the radius is 34.4, for 64 it is 27.52.
    const float r = size * 0.43f;
    const Vec2 c{size / 2.0f, size / 2.0f - 1};
    GlossyStyle st;
    st.base = Hex(base);
    st.outline = Hex(outline);
    st.outlineWidth = 2.5f;
    st.bevel = r * 0.45f;
    st.gloss = 0.55f;
    st.shadowOffset = {0, 3};
    DrawGlossy(
        cv, [c, r](Vec2 p) { return SdCircle(p, c, r); }, st, c + Vec2{-r * 0.25f, -r * 0.5f}, {r * 0.5f, r * 0.25f});
    // Symbols are drawn in a 64-unit space centred on the origin. The point is scaled into that
    // space and the distance scaled back to pixels, otherwise edge widths and offsets would vary
    // with badge size. For size 80 the factors are 0.8 and 1.25, so a pause bar of half-height 12
    // becomes 15 pixels.
    auto sdf = [&](Vec2 p) { return symbol((p - c) * (64.0f / size)) * (size / 64.0f); };
    cv.FillSolid([&](Vec2 p) { return sdf(p - Vec2{0, 1.5f}); }, Scale(Hex(outline), 0.8f));
    cv.FillSolid(sdf, Hex(0xFFFFFF));
    return cv.ToPixmap();
}

// The bars span x -11 to -3 and 3 to 11, so they are symmetrical about the badge centre with a gap
// of 6.
float PauseSymbol(Vec2 p) {
    return std::min(SdRoundBox(p, {-7, 0}, {4, 12}, 2), SdRoundBox(p, {7, 0}, {4, 12}, 2));
}

float SoundSymbol(Vec2 p) {
    const std::vector<Vec2> cone{{-14, -5}, {-7, -5}, {2, -13}, {2, 13}, {-7, 5}, {-14, 5}};
    float d = SdPolygon(p, cone) - 1.0f;
    for (float r : {9.0f, 16.0f}) {
        // The sound waves begin as full rings around (1, 0). The two max steps cut them to |y|
        // below 0.62 of the radius and to x beyond 4, which leaves arcs on the right that do not
        // run into the cone.
        float arc = std::abs(SdCircle(p, {1, 0}, r)) - 1.8f;
        arc = std::max(arc, std::abs(p.y) - r * 0.62f);
        arc = std::max(arc, 4.0f - p.x);
        d = std::min(d, arc);
    }
    return d;
}

float MusicSymbol(Vec2 p) {
    float d = SdEllipse(p, {-7, 10}, 6.5f, 5);
    d = std::min(d, SdEllipse(p, {9, 6}, 6.5f, 5));
    // The stems run from the height of the note heads' centres up to the beam, so the parts
    // overlap and min joins them into one outline. The right half sits 4 units higher, matching
    // the slope of the beam.
    d = std::min(d, SdRoundBox(p, {-1.5f, -3}, {1.6f, 13}, 1));
    d = std::min(d, SdRoundBox(p, {14.5f, -7}, {1.6f, 13}, 1));
    const std::vector<Vec2> beam{{-3, -16}, {16, -20}, {16, -13}, {-3, -9}};
    return std::min(d, SdPolygon(p, beam));
}

Pixmap ButtonPause() { return RoundBadge(80, 0xFF5FA8, 0x8E1450, PauseSymbol); }
Pixmap IconSound() { return RoundBadge(64, 0xB469E0, 0x4E1A78, SoundSymbol); }
Pixmap IconMusic() { return RoundBadge(64, 0xB469E0, 0x4E1A78, MusicSymbol); }

}  // namespace

// Appends names paired with painters and leaves existing entries alone; nothing is painted here.
// The painters have internal linkage, so other source files reach them through these entries.
// Painters that need an argument are wrapped in lambdas without captures. A new name also needs a
// row in SpriteSize, or its size is reported as {0, 0}.
void AddUiSprites(std::vector<SpriteEntry>& out) {
    out.insert(out.end(), {
                              {"star_on", [] { return Star(true); }},
                              {"star_off", [] { return Star(false); }},
                              {"panel", Panel},
                              {"button", Button},
                              {"button_round", ButtonRound},
                              {"slider_track", SliderTrack},
                              {"slider_fill", SliderFill},
                              {"slider_handle", SliderHandle},
                              {"booster_bomb", BoosterBomb},
                              {"booster_colorfinder", BoosterColorFinder},
                              {"booster_multi", BoosterMulti},
                              {"coin", Coin},
                              {"energy", Energy},
                              {"cloud", Cloud},
                              {"map_button_locked", [] { return MapButton(MapState::locked); }},
                              {"map_button_open", [] { return MapButton(MapState::open); }},
                              {"map_button_completed", [] { return MapButton(MapState::completed); }},
                              {"goal_background", GoalBackground},
                              {"pixel", PixelWhite},
                              {"popup_panel", PopupPanel},
                              {"alert_panel", AlertPanel},
                              {"star_slot", StarSlot},
                              {"lose_badge", LoseBadge},
                              {"button_pause", ButtonPause},
                              {"icon_sound", IconSound},
                              {"icon_music", IconMusic},
                          });
}

}  // namespace qy::art::detail
