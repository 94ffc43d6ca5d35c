// Where the board goes on screen: the cell size and the centre of cell [0, 0], from the screen
// width, the two header bars and the margins (all in world units).
#pragma once

namespace game::board {

struct BoardLayout {
  float candiesDistance = 0;  // the cell size before the cap
  float blockSize = 0;        // the cell size, at most kMaxCell
  float firstPosX = 0, firstPosY = 0;
  static constexpr float kMaxCell = 0.7f;
  // Row i, column j: (firstPosX + j * blockSize, firstPosY - i * blockSize).
  float X(int j) const { return firstPosX + float(j) * blockSize; }
  float Y(int i) const { return firstPosY - float(i) * blockSize; }
};

// screenX: the world x of the screen's right edge; U: the upper header's bottom edge; D: the
// lower header's top edge; the board is centred on x = 0 and between the headers.
BoardLayout ComputeLayout(int W, int H, float screenX, float U, float D, float marginLR, float marginTopBottom);

}  // namespace game::board
