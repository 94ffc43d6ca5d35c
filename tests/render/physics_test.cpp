/*
 * Casts rays at boxes placed in an Engine and checks what is hit, in what order and how far away.
 * Box puts the objects in place, and most rays run along z towards larger values, so a smaller z
 * is nearer to the start. Raycast reports the nearest hit, while RaycastAll gives the whole list.
 */
#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/physics/physics.hpp"

using namespace qy;

namespace {
Ref<BoxCollider> Box(Engine& e, const std::string& name, Vec3 at, Vec3 size = {1, 1, 0}) {
  auto o = e.CreateObject(name);
  o->SetPosition(at);
  auto c = o->AddComponent<BoxCollider>();
  c->size = size;
  return c;
}
// Starting at z = -100, it reaches a flat box at z = -20 after a distance of 80.
const Ray kDown{{0, 0, -100}, {0, 0, 1}};
}  // namespace

TEST(Physics, RaycastGivesTheNearestWhateverTheCreationOrder) {
  Engine e;
  Box(e, "back", {0, 0, -10});
  Box(e, "front", {0, 0, -20});
  Box(e, "middle", {0, 0, -15});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(hit.object->name(), "front");
  EXPECT_FLOAT_EQ(hit.distance, 80);
  EXPECT_FLOAT_EQ(hit.point.z, -20);
}

TEST(Physics, RaycastAllIsSortedNearestFirst) {
  Engine e;
  Box(e, "back", {0, 0, -10});
  Box(e, "front", {0, 0, -20});
  // Nearest in depth but spanning x from 4.5 to 5.5, so the ray at x = 0 passes it by.
  Box(e, "aside", {5, 0, -30});
  Box(e, "thick", {0, 0, -15}, {1, 1, 4});  // entered at z = -17
  auto hits = Physics::RaycastAll(kDown);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object->name(), "front");
  EXPECT_EQ(hits[1].object->name(), "thick");
  EXPECT_FLOAT_EQ(hits[1].distance, 83);
  EXPECT_EQ(hits[2].object->name(), "back");
}

TEST(Physics, HiddenDisabledAndDestroyedCollidersAreNotHit) {
  Engine e;
  // The colliders placed at -30 to -24 all stand in front of the live one, so if one of them still
  // counted it would add a hit.
  auto hidden = Box(e, "hidden", {0, 0, -30});
  hidden->object().SetActive(false);
  auto parentHidden = e.CreateObject("parent");
  auto child = Box(e, "child", {0, 0, -28});
  child->object().SetParent(parentHidden);
  parentHidden->SetActive(false);
  auto off = Box(e, "off", {0, 0, -26});
  off->SetEnabled(false);
  auto gone = Box(e, "gone", {0, 0, -24});
  // No Step follows, so a destroyed object must drop out of the casts at once.
  e.Destroy(gone->objectRef());
  Box(e, "live", {0, 0, -10});
  auto tmpl = e.CreateTemplate("template");
  tmpl->AddComponent<BoxCollider>();
  auto hits = Physics::RaycastAll(kDown);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object->name(), "live");
}

TEST(Physics, CollidersScaleWithTheObjectAndItsParents) {
  Engine e;
  auto parent = e.CreateObject("board");
  parent->SetLocalScale({0.5f, 0.5f, 1});
  auto c = Box(e, "candy", {0, 0, -10}, {1, 1, 0});
  c->object().SetParent(parent);
  c->object().SetLocalScale({0.8f, 0.8f, 0.8f});  // world size 0.4
  c->center = {0.5f, 0, 0};                         // world centre x = 0.2
  // The box is 0.4 wide around 0.2, so it covers x from 0 to 0.4, and the cases fall on or close
  // to either side of its edges.
  struct Case { float x; bool hit; } cases[] = {{0.0f, true}, {0.39f, true}, {0.41f, false}, {-0.01f, false}};
  for (auto k : cases) {
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast({{k.x, 0.1f, -50}, {0, 0, 1}}, hit), k.hit) << "x " << k.x;
  }
}

TEST(Physics, FlatBoxesAreHitOnTheirEdgeAndNeverBehindTheRay) {
  Engine e;
  Box(e, "cell", {0, 0, -10}, {1, 1, 0});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({{0.5f, -0.5f, -50}, {0, 0, 1}}, hit));   // corner, inclusive
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));           // already past it
  EXPECT_FALSE(Physics::Raycast({{0, 0, -50}, {0, 0, 0}}, hit));         // no direction
  // A long direction vector still measures distance in world units.
  ASSERT_TRUE(Physics::Raycast({{0, 0, -50}, {0, 0, 100}}, hit));
  // A distance counted in lengths of the direction vector would come out as 0.4 here.
  EXPECT_FLOAT_EQ(hit.distance, 40);
}
