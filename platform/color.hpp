// Colours with alpha, and HTML colour strings (#RGB, #RGBA, #RRGGBB, #RRGGBBAA, names).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qy {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  uint32_t ToRgba() const;  // 0xRRGGBBAA
  std::string ToHtml() const;  // #RRGGBBAA
};

// Parses an HTML colour string; nullopt for anything else (the caller reports it).
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace qy
