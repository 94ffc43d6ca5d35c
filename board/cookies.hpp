// Cookies spread: after a move that cleared candies but no cookie, one cookie grows into a
// neighbouring cell. This picks the cells that may take it; GameController::CookiesAdd and
// ModificationAddToField clear the cell and put the cookie there.
#pragma once
#include <vector>

#include "board/board_types.hpp"
#include "board/grid.hpp"

namespace game::board {

// Cells in reading order that are not holes, locked tiles or cookies and have a cookie above,
// below, left or right of them; each cell once, however many cookies it touches. Ice and rocks
// are taken like plain candy cells.
std::vector<FieldCell::Index> CookieCandidates(const Grid<FieldCell>& mods);

}  // namespace game::board
