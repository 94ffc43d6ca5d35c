// The size every painted sprite comes out at, so that a sprite can be placed and measured
// before it is painted (painting waits until it is first drawn). The art tests paint each one
// and compare: a painter that changes its canvas must change its line here.
#include <map>
#include <string>

#include "assets/art/art.hpp"

namespace qy::art {

// Looks a sprite's pixel size up by name in a fixed table, without running its painter. The pair
// is width then height: "button" gives {192, 64}, the same numbers Button in ui_sprites.cpp passes
// to its Canvas. A name that is not in the table, the empty one included, gives {0, 0} rather than
// an error, so a caller that divides by the size has to test for that first.
std::pair<int, int> SpriteSize(std::string_view name) {
    // Built on the first call and kept until the program ends; later calls just search it.
    // std::less<> lets find compare a string_view with the std::string keys directly, so a lookup
    // makes no temporary string. A map holds one entry per key, so repeating a name here would
    // silently drop one of the two sizes.
    static const std::map<std::string, std::pair<int, int>, std::less<>> sizes{
        {"candy_red", {96, 96}},
        {"candy_green", {96, 96}},
        {"candy_blue", {96, 96}},
        {"candy_yellow", {96, 96}},
        {"candy_orange", {96, 96}},
        {"candy_purple", {96, 96}},
        {"candy_multi", {96, 96}},
        {"ice", {96, 96}},
        {"rock", {96, 96}},
        {"cookie", {96, 96}},
        {"locked", {96, 96}},
        {"cell", {100, 100}},
        {"cell_mask", {100, 100}},
        {"red_cross", {100, 100}},
        {"particle_red", {24, 24}},
        {"particle_green", {24, 24}},
        {"particle_blue", {24, 24}},
        {"particle_yellow", {24, 24}},
        {"particle_orange", {24, 24}},
        {"particle_purple", {24, 24}},
        {"particle_ice", {24, 24}},
        {"particle_rock", {24, 24}},
        {"particle_cookie", {24, 24}},
        {"star_on", {64, 64}},
        {"star_off", {64, 64}},
        {"panel", {256, 256}},
        {"button", {192, 64}},
        {"button_round", {80, 80}},
        {"slider_track", {256, 24}},
        {"slider_fill", {256, 24}},
        {"slider_handle", {40, 40}},
        {"booster_bomb", {96, 96}},
        {"booster_colorfinder", {96, 96}},
        {"booster_multi", {96, 96}},
        {"coin", {48, 48}},
        {"energy", {48, 48}},
        {"cloud", {256, 128}},
        {"map_button_locked", {96, 96}},
        {"map_button_open", {96, 96}},
        {"map_button_completed", {96, 96}},
        {"goal_background", {64, 64}},
        {"pixel", {1, 1}},
        {"popup_panel", {460, 560}},
        {"alert_panel", {440, 150}},
        {"star_slot", {64, 64}},
        {"lose_badge", {128, 128}},
        {"button_pause", {80, 80}},
        {"icon_sound", {64, 64}},
        {"icon_music", {64, 64}},
        {"background_1", {540, 960}},
        {"background_2", {540, 960}},
        {"background_3", {540, 960}},
        {"background_4", {540, 960}},
        {"map_tile_1", {540, 960}},
        {"map_tile_2", {540, 960}},
        {"map_tile_3", {540, 960}},
        {"map_tile_4", {540, 960}},
        {"map_seam", {540, 96}},
        {"world_sign_1", {244, 150}},
        {"world_sign_2", {244, 150}},
        {"world_sign_3", {244, 150}},
        {"world_sign_4", {244, 150}},
        {"level_locked", {112, 112}},
        {"level_open", {112, 112}},
        {"level_done", {112, 112}},
        {"menu_ribbon", {480, 150}},
        {"icon_gear", {64, 64}},
        {"icon_heart", {64, 64}},
        {"icon_home", {64, 64}},
        {"icon_cart", {64, 64}},
        {"add_button_on", {56, 56}},
        {"add_button_off", {56, 56}},
        {"counter_plate", {200, 56}},
        {"booster_lock", {96, 96}},
    };
    // Matching is exact and case-sensitive, so "Coin" misses while "coin" gives {48, 48}.
    auto it = sizes.find(name);
    // The pair is returned by value, so a caller cannot alter the shared table through it.
    return it == sizes.end() ? std::pair<int, int>{0, 0} : it->second;
}

}  // namespace qy::art
