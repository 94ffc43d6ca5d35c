// What a savedBlock cell code (Save::GameDataBlockID) makes of its cell, by name, so the board,
// the checks and the board-text grammar never switch on bare numbers.
#pragma once
#include <cstdint>
#include <optional>

#include "data/save.hpp"

namespace game {

namespace Save {
  constexpr GameDataBlockID CodeOf(int32_t z) { return static_cast<GameDataBlockID>(z); }

  // A code of the table, nil .. purple; anything else makes a playing cell without candy.
  constexpr bool IsKnownCode(GameDataBlockID z) { return z >= GameDataBlockID::nil && z <= GameDataBlockID::purple; }

  // nil and empty_block: a hole (no mask), which still gets a candy nobody sees or moves.
  constexpr bool IsHoleCode(GameDataBlockID z) { return z == GameDataBlockID::nil || z == GameDataBlockID::empty_block; }

  // The colour a code fixes (red .. purple), none for every other code.
  constexpr std::optional<CandyType> FixedColourOf(GameDataBlockID z) {
    if (z < GameDataBlockID::red || z > GameDataBlockID::purple) return std::nullopt;
    return static_cast<CandyType>(static_cast<int32_t>(z) - static_cast<int32_t>(GameDataBlockID::red));
  }

  // The code of a candy of colour c (red .. purple).
  constexpr GameDataBlockID CodeOfColour(CandyType c) {
    return static_cast<GameDataBlockID>(static_cast<int32_t>(GameDataBlockID::red) + static_cast<int32_t>(c));
  }

  // Codes whose cell starts with a candy: the holes, a random candy, ice over one, a fixed colour.
  constexpr bool StartsWithCandy(GameDataBlockID z) {
    return IsHoleCode(z) || z == GameDataBlockID::candy || z == GameDataBlockID::ice || FixedColourOf(z).has_value();
  }
}  // namespace Save

}  // namespace game
