// A rows × columns board grid indexed [i, j]; out-of-range access throws, naming the cell.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Cells lie row by row in one vector, so begin() to end() walks along each row in turn.
template <class T>
class Grid {
 public:
  Grid() = default;
  // The sign test comes before the product, since two negative sizes would multiply to a positive
  // count; such a grid is empty and contains no cell.
  Grid(int rows, int cols) : rows_(rows), cols_(cols), cells_(size_t(rows > 0 && cols > 0 ? rows * cols : 0)) {}
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool empty() const { return cells_.empty(); }
  bool Contains(int i, int j) const { return i >= 0 && j >= 0 && i < rows_ && j < cols_; }
  T& operator()(int i, int j) { return cells_[Check(i, j)]; }
  const T& operator()(int i, int j) const { return cells_[Check(i, j)]; }
  typename std::vector<T>::iterator begin() { return cells_.begin(); }
  typename std::vector<T>::iterator end() { return cells_.end(); }

 private:
  size_t Check(int i, int j) const {
    // Without this test, [1, 4] in a grid 4 columns wide would silently reach index 8, which is
    // cell [2, 0].
    if (!Contains(i, j))
      throw std::out_of_range("cell [" + std::to_string(i) + ", " + std::to_string(j) + "] is outside the " +
                              std::to_string(rows_) + " x " + std::to_string(cols_) + " board");
    return size_t(i * cols_ + j);
  }
  int rows_ = 0, cols_ = 0;
  std::vector<T> cells_;
};

}  // namespace game
