// The contact sheet of `quimbly-levels preview`: every level's picture shrunk into a grid, the
// level's number under each, drawn by the game's renderer in the game's font and saved with its
// PNG writer.
#pragma once
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace levels {

struct SheetEntry {
  int level = 0;
  std::string image;  // the level's PNG
};

struct SheetLayout {
  static constexpr int kMaxColumns = 10, kShrink = 4, kGap = 12, kMargin = 16, kTitle = 44, kCaption = 26;
  int count = 0, columns = 1, rows = 1;
  int thumbW = 1, thumbH = 1;
  int width = 1, height = 1;
  // Where picture `index` (in sheet order, reading order) and its caption go.
  qy::Rect Thumb(int index) const;
  qy::Rect Caption(int index) const;
};

// The grid for `count` pictures of shotW x shotH pixels each.
SheetLayout ContactSheetLayout(int count, int shotW, int shotH);

// Writes the sheet of these pictures, in this order; the pictures' size is the first one's.
// False with *error when a picture can't be read or the sheet can't be written.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, const std::string& title,
                       std::string* error);

}  // namespace levels
