// The contact sheet of `quimbly-levels preview`: every level's picture shrunk into a grid, the
// level's number under each, drawn by the game's renderer in the game's font and saved with its
// PNG writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace levels {

// One level's picture, already shrunk for the sheet.
struct SheetEntry {
  int level = 0;
  int shotW = 0, shotH = 0;     // the full picture's size
  int thumbW = 0, thumbH = 0;
  std::vector<uint32_t> thumb;  // 0xRRGGBBAA, top row first
};

// Reads a level's PNG and shrinks it by SheetLayout::kShrink; false with *error when it can't.
bool LoadSheetEntry(const std::string& png, int level, SheetEntry& entry, std::string* error);

struct SheetLayout {
  static constexpr int kMaxColumns = 10, kShrink = 4, kGap = 12, kMargin = 16, kTitle = 44, kCaption = 26;
  // Wide enough for the title line above a short row.
  static constexpr int kMinWidth = 420;
  int count = 0, columns = 1, rows = 1;
  int thumbW = 1, thumbH = 1;
  int width = 1, height = 1;
  // Where picture `index` (in sheet order, reading order) and its caption go.
  qy::Rect Thumb(int index) const;
  qy::Rect Caption(int index) const;
};

// The grid for `count` pictures of shotW x shotH pixels each.
SheetLayout ContactSheetLayout(int count, int shotW, int shotH);

// Writes the sheet of these pictures, in this order, laid out for the first one's size.
// False with *error when the sheet can't be written.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, const std::string& title,
                       std::string* error);

}  // namespace levels
