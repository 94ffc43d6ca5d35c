/*
 * Fits square cells to the tighter of width and height, then centres the board between the
 * headers.
 */
#include "board/layout.hpp"

#include <algorithm>
#include <cmath>

namespace game::board {

BoardLayout ComputeLayout(int W, int H, float screenX, float U, float D, float marginLR, float M) {
  BoardLayout l;
  const float a = (2 * screenX - 2 * marginLR) / float(W);
  const float b = (std::fabs(U) + std::fabs(D) - 2 * M) / float(H);
  l.candiesDistance = std::min(a, b);
  l.blockSize = std::min(l.candiesDistance, BoardLayout::kMaxCell);
  const float s = l.blockSize;
  // With s = 0.6, W = 5 gives -1.2 and W = 4 gives -0.9.
  l.firstPosX = W % 2 == 1 ? -(s * float(W / 2)) : -(s * float(W / 2) - s / 2);
  const float d = float(H - 1) / 2.0f * s;
  // Midpoint of the margined span, given D at or below zero.
  const float centreY = (U - M) - ((U - M) + (std::fabs(D) - M)) / 2.0f;
  l.firstPosY = centreY + d;
  return l;
}

}  // namespace game::board
