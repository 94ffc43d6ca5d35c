// The scene-free text boards the rule tests use build the same grid entries as the real scene,
// and the scene's sprite lists sit at their named indexes.
#include "tests/board/board_fixture.hpp"
#include "tests/board/text_board.hpp"

namespace game::test {
namespace {

using GC = GameController;

class TextBoardAgreement : public BoardFixture {};

TEST_F(TextBoardAgreement, EveryTokenGivesTheEntriesTheSceneBuilds) {
  const std::vector<std::string> rows = {"R G B Y O P M", "I I:G # C L . _"};
  TextBoard text(rows);
  Load(rows);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 7; ++j) {
      SCOPED_TRACE("cell " + std::to_string(i) + "," + std::to_string(j));
      EXPECT_EQ(GC::sweets(i, j).blockID, text.sweets(i, j).blockID);
      EXPECT_EQ(GC::mods(i, j).blockID, text.mods(i, j).blockID);
      // Cells without a fixed colour draw theirs; the text board makes them red.
      const bool drawn = (i == 1 && (j == 0 || j == 5));
      if (!drawn) {
        EXPECT_EQ(GC::sweets(i, j).candyID, text.sweets(i, j).candyID);
      }
    }
}

TEST_F(TextBoardAgreement, SpriteListsFollowTheirNamedIndexes) {
  Load({"R G B"});
  const auto& other = gc().itemData.other;
  struct Item {
    size_t index;
    const char* sprite;
  };
  for (auto [index, sprite] : {Item{ItemData::rock, "rock"}, Item{ItemData::ice, "ice"}, Item{ItemData::cookie, "cookie"},
                               Item{ItemData::locked, "locked"}, Item{ItemData::multi, "candy_multi"}})
    EXPECT_EQ(other.at(index).itemSprite->name, sprite);
  const auto& crush = gc().candyCrushSprites;
  for (auto [index, sprite] : {Item{board::CrushSpriteOf(CandyType::red), "particle_red"},
                               Item{board::CrushSpriteOf(CandyType::purple), "particle_purple"},
                               Item{board::crushIce, "particle_ice"}, Item{board::crushRock, "particle_rock"},
                               Item{board::crushCookie, "particle_cookie"}})
    EXPECT_EQ(crush.at(index)->name, sprite);
}

}  // namespace
}  // namespace game::test
