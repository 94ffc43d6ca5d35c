// The map split into worlds of fifteen levels: every world's stretch of road has its own ground,
// and a sign naming the world stands beside its first level.
#include <cmath>

#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

class WorldMap : public MenuTest {};

qy::RectTransform& RectOf(qy::Object& o) { return *o.GetComponent<qy::RectTransform>(); }

// Field units, y up from the field's bottom edge.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box BoxOf(qy::Object& o) {
  auto& r = RectOf(o);
  return {r.anchoredPosition.x - r.sizeDelta.x / 2, r.anchoredPosition.y - r.sizeDelta.y / 2,
          r.anchoredPosition.x + r.sizeDelta.x / 2, r.anchoredPosition.y + r.sizeDelta.y / 2};
}

TEST_F(WorldMap, SixtyLevelsMakeFourWorldsEachSignedAtItsFirstLevel) {
  WriteGameData(60);
  Open();
  ShowMap();
  const char* names[] = {"Candy Meadow", "Frost Fields", "Caramel Canyon", "Cookie Castle"};
  for (int w = 1; w <= 4; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    auto sign = Find("WorldSign" + std::to_string(w));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->FindChild("#WorldTitle")->GetComponent<qy::Text>()->text, "World " + std::to_string(w));
    EXPECT_EQ(sign->FindChild("#WorldName")->GetComponent<qy::Text>()->text, names[w - 1]);
    // Between the world's first level and its third: where the player enters it, past the
    // last level of the world before.
    const int first = 15 * (w - 1) + 1;
    const float y = RectOf(*sign).anchoredPosition.y;
    EXPECT_GT(y, RectOf(Button(first)).anchoredPosition.y);
    EXPECT_LT(y, RectOf(Button(first + 2)).anchoredPosition.y);
    // It covers no level button.
    for (int n = 1; n <= 60; ++n) EXPECT_FALSE(BoxOf(*sign).Overlaps(BoxOf(Button(n)))) << "covers level " << n;
  }
  EXPECT_FALSE(Find("WorldSign5"));
}

TEST_F(WorldMap, EveryLevelStandsOnItsWorldsGroundAndLaterLevelsStayInTheLast) {
  struct Case {
    int levels, signs;
  };
  // A short file has only its first worlds; a longer one than sixty carries on in the fourth.
  for (Case c : {Case{3, 1}, Case{16, 2}, Case{60, 4}, Case{70, 4}}) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    WriteGameData(c.levels);
    Fresh();
    Open();
    ShowMap();
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(bool(Find("WorldSign" + std::to_string(w))), w <= c.signs) << "sign " << w;
    // The frosting band lies only on the line where a new world's ground begins.
    EXPECT_FALSE(Find("WorldSeam1"));
    for (int w = 2; w <= 5; ++w) {
      auto seam = Find("WorldSeam" + std::to_string(w));
      ASSERT_EQ(bool(seam), w <= c.signs) << "seam " << w;
      if (seam) {
        EXPECT_FLOAT_EQ(RectOf(*seam).anchoredPosition.y, 960.0f * 2 * float(w - 1)) << "seam " << w;
      }
    }
    for (int n = 1; n <= c.levels; ++n) {
      const float y = RectOf(Button(n)).anchoredPosition.y;
      auto tile = Find("MapTile" + std::to_string(int(std::floor(y / 960))));
      ASSERT_TRUE(tile) << "level " << n;
      const int world = std::min((n - 1) / 15 + 1, 4);
      EXPECT_EQ(tile->GetComponent<qy::Image>()->sprite->name, "map_tile_" + std::to_string(world)) << "level " << n;
    }
  }
}

}  // namespace
}  // namespace menu_test
