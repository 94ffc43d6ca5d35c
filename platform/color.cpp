/*
 * Converts colours between float channels, packed 32-bit values and HTML text. ParseHtmlColor
 * reads hex digits when the text starts with # and searches the name table otherwise; both ways
 * end in Color::FromBytes. ToHtml prints what ToRgba packs, so its text reads back to the same
 * bytes.
 */
#include "platform/color.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace qy {
namespace {

struct Named { std::string_view name; uint32_t rgba; };
// The usual HTML colour names; grey and gray both read.
constexpr std::array<Named, 24> kNames{{
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},     {"blue", 0x0000FFFF},
    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
    {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},     {"fuchsia", 0xFF00FFFF},
    {"white", 0xFFFFFFFF},    {"silver", 0xC0C0C0FF},   {"grey", 0x808080FF},
    {"gray", 0x808080FF},     {"black", 0x000000FF},    {"orange", 0xFFA500FF},
    {"brown", 0xA52A2AFF},    {"maroon", 0x800000FF},   {"green", 0x008000FF},
    {"olive", 0x808000FF},    {"navy", 0x000080FF},     {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},     {"magenta", 0xFF00FFFF},  {"transparent", 0x00000000},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color FromRgba(uint32_t v) {
  return Color::FromBytes(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

}  // namespace

uint32_t Color::ToRgba() const {
  // Clamps before scaling so a channel can't spill into its neighbour; adding 0.5 rounds to the
  // nearest, so 0.5 gives 128.
  auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | byte(a);
}

std::string Color::ToHtml() const {
  // Room for #, eight digits and the terminating zero.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%08X", unsigned(ToRgba()));
  return buf;
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    std::string_view hex = text.substr(1);
    int digits[8];
    // Also keeps the loop below within `digits`.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t k = 0; k < hex.size(); ++k) {
      digits[k] = HexDigit(hex[k]);
      if (digits[k] < 0) return std::nullopt;
    }
    // Alpha stays 255 when the text has only three or six digits.
    uint8_t ch[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
      // One digit stands for two equal ones: 8 gives 8 * 17 = 136, which is 0x88.
      for (size_t k = 0; k < hex.size(); ++k) ch[k] = uint8_t(digits[k] * 17);
    } else {
      for (size_t k = 0; k < hex.size() / 2; ++k) ch[k] = uint8_t(digits[2 * k] * 16 + digits[2 * k + 1]);
    }
    return Color::FromBytes(ch[0], ch[1], ch[2], ch[3]);
  }
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for most negative values, which
  // bytes above 127 can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const auto& n : kNames)
    if (n.name == lower) return FromRgba(n.rgba);
  return std::nullopt;
}

}  // namespace qy
