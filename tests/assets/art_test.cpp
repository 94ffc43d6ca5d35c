/*
 * Checks the painted sprites by measuring their pixels instead of comparing them with stored
 * pictures. Tests fetch a pixmap through Sprite(), which shares one painting per name among them,
 * then reduce it to a mean colour, a hue, a saturation or an alpha mask and hold that against a
 * threshold. Expected() is the hand-kept table of names and sizes; the catalogue must equal it in
 * both directions, so adding or removing a sprite means changing the table too. Pixels are packed
 * with red in the top byte and alpha in the lowest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "assets/art/art.hpp"

namespace {

using qy::art::Pixmap;

// Painting everything once keeps the suite fast in unoptimised builds.
const Pixmap& Sprite(const std::string& name) {
    // Callers keep the returned references while they ask for more sprites. That works because a
    // std::map never moves its elements on insertion; a vector or a flat map here would leave them
    // dangling.
    static std::map<std::string, Pixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, qy::art::MakeSprite(name)).first;
    return it->second;
}

// Channels run from 0 to 1, and the colour is not premultiplied by alpha.
struct Rgba {
    double r, g, b, a;
};
// For example 0xFF8000FF unpacks to r 1, g 0.502, b 0, a 1.
Rgba Unpack(uint32_t p) {
    return {((p >> 24) & 0xFF) / 255.0, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
}
// The weights add up to 1, so white gives 1 and black 0.
double Luma(const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Alpha-weighted mean colour of the visible pixels.
Rgba MeanColour(const Pixmap& pm) {
    Rgba m{0, 0, 0, 0};
    for (uint32_t p : pm.rgba) {
        const Rgba c = Unpack(p);
        m.r += c.r * c.a, m.g += c.g * c.a, m.b += c.b * c.a, m.a += c.a;
    }
    // Colour is divided by the summed alpha, so see-through margins don't darken it, while a
    // becomes the mean alpha over the whole pixmap. A fully transparent pixmap would divide zero
    // by zero and give NaN.
    return {m.r / m.a, m.g / m.a, m.b / m.a, m.a / static_cast<double>(pm.rgba.size())};
}

// Hue in degrees, from 0 up to 360. Greys have no hue and return 0, the same as pure red, so a hue
// check means little without a saturation check beside it.
double Hue(const Rgba& c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx - mn < 1e-9) return 0;
    double h;
    // fmod keeps the sign, so reds that lean to blue come out negative here and are wrapped at the
    // end: r 1, g 0, b 0.25 gives -0.25, then -15, then 345 degrees.
    if (mx == c.r) h = std::fmod((c.g - c.b) / (mx - mn), 6.0);
    else if (mx == c.g) h = (c.b - c.r) / (mx - mn) + 2;
    else h = (c.r - c.g) / (mx - mn) + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
double Saturation(const Rgba& c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    return mx > 0 ? (mx - mn) / mx : 0;
}
// Takes the shorter way round the circle: 355 and 5 differ by 350 directly but are only 10 apart.
// Both hues must lie within 0 to 360.
double HueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// A pixel belongs to the shape from about half opacity up, so faint soft edges don't count.
std::vector<bool> Mask(const Pixmap& pm) {
    std::vector<bool> m;
    for (uint32_t p : pm.rgba) m.push_back((p & 0xFF) >= 128);
    return m;
}

struct Size {
    int w, h;
};
const std::map<std::string, Size>& Expected() {
    static const std::map<std::string, Size> sizes = [] {
        std::map<std::string, Size> s;
        for (const char* n : {"candy_red", "candy_green", "candy_blue", "candy_yellow", "candy_orange", "candy_purple",
                              "candy_multi", "ice", "rock", "cookie", "locked", "booster_bomb", "booster_colorfinder",
                              "booster_multi", "booster_lock", "map_button_locked", "map_button_open", "map_button_completed"})
            s[n] = {96, 96};
        for (const char* n : {"cell", "cell_mask", "red_cross"}) s[n] = {100, 100};
        for (const char* n : {"star_on", "star_off", "goal_background", "star_slot", "icon_sound", "icon_music"}) s[n] = {64, 64};
        for (const char* n : {"particle_red", "particle_green", "particle_blue", "particle_yellow", "particle_orange",
                              "particle_purple", "particle_ice", "particle_rock", "particle_cookie"})
            s[n] = {24, 24};
        for (const char* n : {"coin", "energy"}) s[n] = {48, 48};
        for (const char* n : {"background_1", "background_2", "background_3", "background_4"}) s[n] = {540, 960};
        s["panel"] = {256, 256};
        s["button"] = {192, 64};
        s["button_round"] = {80, 80};
        s["slider_track"] = {256, 24};
        s["slider_fill"] = {256, 24};
        s["slider_handle"] = {40, 40};
        s["cloud"] = {256, 128};
        s["pixel"] = {1, 1};
        s["popup_panel"] = {460, 560};
        s["alert_panel"] = {440, 150};
        s["lose_badge"] = {128, 128};
        s["button_pause"] = {80, 80};
        for (const char* n : {"map_tile_1", "map_tile_2", "map_tile_3", "map_tile_4"}) s[n] = {540, 960};
        s["map_seam"] = {540, 96};
        for (const char* n : {"level_locked", "level_open", "level_done"}) s[n] = {112, 112};
        for (const char* n : {"world_sign_1", "world_sign_2", "world_sign_3", "world_sign_4"}) s[n] = {244, 150};
        for (const char* n : {"icon_gear", "icon_heart", "icon_home", "icon_cart"}) s[n] = {64, 64};
        for (const char* n : {"add_button_on", "add_button_off"}) s[n] = {56, 56};
        s["menu_ribbon"] = {480, 150};
        s["counter_plate"] = {200, 56};
        return s;
    }();
    return sizes;
}

TEST(Art, CatalogueListsExactlyTheShippedSprites) {
    // A set swallows repeated names, so its size is compared with the list's before the contents
    // are.
    std::set<std::string> listed(qy::art::SpriteNames().begin(), qy::art::SpriteNames().end());
    EXPECT_EQ(listed.size(), qy::art::SpriteNames().size()) << "duplicate names";
    std::set<std::string> wanted;
    for (const auto& [name, size] : Expected()) wanted.insert(name);
    EXPECT_EQ(listed, wanted);
}

TEST(Art, EverySpriteHasItsSizeAndVisibleVariedContent) {
    for (const auto& [name, size] : Expected()) {
        SCOPED_TRACE(name);
        const Pixmap& pm = Sprite(name);
        // The size checks are fatal because the later ones rely on them; one wrong sprite
        // therefore ends the test for those after it in the table.
        ASSERT_EQ(pm.width, size.w);
        ASSERT_EQ(pm.height, size.h);
        ASSERT_EQ(pm.rgba.size(), static_cast<size_t>(size.w) * size.h);
        const size_t solid = std::count_if(pm.rgba.begin(), pm.rgba.end(), [](uint32_t p) { return (p & 0xFF) >= 200; });
        // More than a twentieth of the pixels must be nearly opaque: over 500 for a 100 by 100
        // sprite. For the single "pixel" the integer division gives 0, so its one solid pixel is
        // enough.
        EXPECT_GT(solid, pm.rgba.size() / 20) << "mostly see-through";
        if (name == "pixel" || name == "cell_mask") continue;  // plain white by design, checked below
        std::set<uint32_t> distinct(pm.rgba.begin(), pm.rgba.end());
        EXPECT_GT(distinct.size(), 20u) << "looks flat";
    }
}

TEST(Art, FlatWhiteHelpersAreFullyOpaqueWhite) {
    for (const char* name : {"pixel", "cell_mask"}) {
        for (uint32_t p : Sprite(name).rgba) ASSERT_EQ(p, 0xFFFFFFFFu) << name;
    }
}

TEST(Art, UnknownNameThrows) {
    EXPECT_THROW(qy::art::MakeSprite("candy_pink"), std::invalid_argument);
    EXPECT_THROW(qy::art::MakeSprite(""), std::invalid_argument);
}

TEST(Art, OutputIsDeterministic) {
    for (const char* name : {"rock", "cookie", "candy_multi"}) {
        // MakeSprite is called directly to get a fresh painting; going through Sprite() twice
        // would compare the cached pixmap with itself.
        EXPECT_EQ(qy::art::MakeSprite(name).rgba, Sprite(name).rgba) << name;
    }
}

// Target hues in degrees. With the tolerance of 20 below, orange (8 to 48) and yellow (26 to 66)
// overlap, so telling pairs apart is left to the shape test, which walks this same list.
const std::vector<std::pair<std::string, double>> kCandyHues{{"candy_red", 355},   {"candy_orange", 28},
                                                             {"candy_yellow", 46}, {"candy_green", 123},
                                                             {"candy_blue", 212},  {"candy_purple", 280}};

TEST(Art, CandiesWearTheirColour) {
    for (const auto& [name, hue] : kCandyHues) {
        const Rgba m = MeanColour(Sprite(name));
        EXPECT_LT(HueDistance(Hue(m), hue), 20.0) << name << " hue " << Hue(m);
        // Needed beside the hue check: a grey candy would report hue 0, which is only 5 degrees
        // from the target for red.
        EXPECT_GT(Saturation(m), 0.45) << name;
    }
}

TEST(Art, CandyShapesAloneTellTheColoursApart) {
    for (size_t i = 0; i < kCandyHues.size(); ++i)
        for (size_t j = i + 1; j < kCandyHues.size(); ++j) {
            const auto a = Mask(Sprite(kCandyHues[i].first)), b = Mask(Sprite(kCandyHues[j].first));
            size_t diff = 0, any = 0;
            // Counts the pixels where just one shape is present and those where at least one is.
            // Their ratio is 0 for equal shapes and 1 for disjoint ones; with 5000 pixels covered
            // by either, more than 400 must differ. The masks must be equally long, which holds as
            // all candies are 96 by 96.
            for (size_t k = 0; k < a.size(); ++k) diff += a[k] != b[k], any += a[k] || b[k];
            EXPECT_GT(static_cast<double>(diff) / any, 0.08) << kCandyHues[i].first << " vs " << kCandyHues[j].first;
        }
}

TEST(Art, MultiCandyCarriesManyHues) {
    std::set<int> buckets;  // 60-degree hue sectors of saturated visible pixels
    for (uint32_t p : Sprite("candy_multi").rgba) {
        const Rgba c = Unpack(p);
        // Pale, dark and see-through pixels are left out, as their hue is unreliable. Adding 30
        // degrees centres the first sector on red, so hues 350 and 20 both land in sector 0
        // instead of falling on either side of the wrap.
        if (c.a > 0.9 && Saturation(c) > 0.5 && std::max({c.r, c.g, c.b}) > 0.5)
            buckets.insert(static_cast<int>(std::fmod(Hue(c) + 30, 360) / 60));
    }
    EXPECT_EQ(buckets.size(), 6u);
}

TEST(Art, IceIsTranslucentSoACandyShowsThrough) {
    std::vector<double> alphas;
    for (uint32_t p : Sprite("ice").rgba)
        if ((p & 0xFF) > 0) alphas.push_back((p & 0xFF) / 255.0);
    // Fully clear pixels were skipped, so the median describes the ice itself and not its
    // surroundings. This check also guarantees that the list is not empty before its middle
    // element is read.
    ASSERT_GT(alphas.size(), 96u * 96u / 2);
    // Only the middle element has to be in its sorted place, so a full sort isn't needed.
    std::nth_element(alphas.begin(), alphas.begin() + alphas.size() / 2, alphas.end());
    const double median = alphas[alphas.size() / 2];
    EXPECT_GT(median, 0.3);
    EXPECT_LT(median, 0.7);
}

TEST(Art, TintableSpritesStayNearWhite) {
    for (const char* name : {"cell", "panel", "button", "button_round", "slider_fill", "slider_handle", "goal_background"}) {
        // Both limits are needed: a mid grey would pass on saturation alone, and a pale tint could
        // pass on brightness alone.
        const Rgba m = MeanColour(Sprite(name));
        EXPECT_GT(Luma(m), 0.85) << name;
        EXPECT_LT(Saturation(m), 0.08) << name;
    }
}

TEST(Art, CellIsOpaqueWithRoundedCorners) {
    const Pixmap& cell = Sprite("cell");
    // Pixels are indexed as row * 100 + column: this is the centre, the next two are opposite
    // corners, and the last is the left edge at half height.
    EXPECT_EQ(cell.rgba[50 * 100 + 50] & 0xFF, 0xFFu);
    EXPECT_EQ(cell.rgba[0] & 0xFF, 0u);
    EXPECT_EQ(cell.rgba[99 * 100 + 99] & 0xFF, 0u);
    EXPECT_EQ(cell.rgba[50 * 100 + 0] & 0xFF, 0xFFu) << "edges reach the border so cells tile";
}

TEST(Art, MapButtonsShowTheirState) {
    const Rgba locked = MeanColour(Sprite("map_button_locked"));
    const Rgba open = MeanColour(Sprite("map_button_open"));
    const Rgba done = MeanColour(Sprite("map_button_completed"));
    EXPECT_LT(Saturation(locked), 0.3);
    EXPECT_GT(Saturation(open), 0.45);
    EXPECT_LT(HueDistance(Hue(done), 45), 15.0) << "completed is golden";
}

TEST(Art, BackgroundsAndMapGroundsAreOpaqueAndEachWorldHasItsOwnMood) {
    // Each world's backdrop, and each world's ground on the map, must tell the worlds apart.
    for (const char* prefix : {"background_", "map_tile_"}) {
        std::vector<Rgba> means;
        for (int w = 1; w <= 4; ++w) {
            const std::string name = prefix + std::to_string(w);
            const Pixmap& pm = Sprite(name);
            EXPECT_TRUE(std::all_of(pm.rgba.begin(), pm.rgba.end(), [](uint32_t p) { return (p & 0xFF) == 0xFF; })) << name;
            means.push_back(MeanColour(pm));
        }
        for (size_t i = 0; i < means.size(); ++i)
            for (size_t j = i + 1; j < means.size(); ++j) {
                // Sum of the three channel differences, from 0 to 3. A shift of 0.06 in every
                // channel gives 0.18 and passes; 0.04 in every channel gives 0.12 and fails.
                const double d = std::fabs(means[i].r - means[j].r) + std::fabs(means[i].g - means[j].g) +
                                 std::fabs(means[i].b - means[j].b);
                EXPECT_GT(d, 0.15) << prefix << i + 1 << " vs " << prefix << j + 1;
            }
    }
}

TEST(Art, PixelsPerUnitMatchesCellSize) { EXPECT_EQ(qy::art::PixelsPerUnit(), 100); }

}  // namespace

TEST(Art, AnnouncedSizeOfEverySpriteIsTheSizeItIsPaintedAt) {
    // Walks the catalogue itself, so a newly listed sprite is checked here even before Expected()
    // knows it.
    for (const auto& name : qy::art::SpriteNames()) {
        const Pixmap& pm = Sprite(name);
        EXPECT_EQ(qy::art::SpriteSize(name), std::make_pair(pm.width, pm.height))
            << name << ": its size belongs in assets/art/sizes.cpp";
    }
    // Asking for the size of an unknown name gives 0 by 0, whereas MakeSprite throws for one.
    EXPECT_EQ(qy::art::SpriteSize("no_such_sprite"), std::make_pair(0, 0));
}
