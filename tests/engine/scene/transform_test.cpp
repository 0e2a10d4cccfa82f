/*
 * Checks how scene objects combine their local position, scale and rotation with those of their
 * parents, and how the parent and child links behave. World values are read back after positions
 * are set or objects are moved to another parent, and compared within a small tolerance because
 * rotation brings in rounding. The rest covers refused cycles, child order and lookup by path.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(TransformTest, WorldPositionComposesParentPositionScaleAndRotation) {
    World world;
    SceneObject& parent = world.CreateObject("P");
    parent.SetLocalPosition({100, 200, 1});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalRotation(90);
    SceneObject& child = parent.CreateChild("C");
    child.SetLocalPosition({10, 0, 2});
    // Scale comes first, then rotation, then the parent's position: (10, 0) becomes (20, 0), then
    // (0, 20), then (100, 220). Depths add up to 1 + 2 = 3.
    ExpectNear(child.WorldPosition(), {100, 220, 3});
    child.SetWorldPosition({80, 200, 3});
    // The same steps backwards: (80, 200) less (100, 200) is (-20, 0), turned back by 90 degrees
    // (0, 20), halved (0, 10).
    ExpectNear(child.LocalPosition(), {0, 10, 2});
}

TEST(TransformTest, ReattachingKeepsWhereTheObjectIsOnScreen) {
    World world;
    SceneObject& from = world.CreateObject("From");
    from.SetLocalPosition({300, 300, 0});
    from.SetLocalScale({0.5f, 0.5f, 1});
    SceneObject& to = world.CreateObject("To");
    to.SetLocalPosition({-50, 20, 0});
    to.SetLocalScale({2, 4, 1});
    to.SetLocalRotation(30);
    SceneObject& tile = from.CreateChild("Tile");
    tile.SetLocalPosition({40, -20, 0});
    const Vec3 before = tile.WorldPosition();
    const Vec3 scaleBefore = tile.WorldScale();

    tile.SetParent(&to);
    EXPECT_EQ(tile.Parent(), &to);
    EXPECT_EQ(from.ChildCount(), 0u);
    ExpectNear(tile.WorldPosition(), before);
    ExpectNear(tile.WorldScale(), scaleBefore);
    EXPECT_NEAR(tile.WorldRotation(), 0.0f, 1e-4f);

    tile.SetParent(nullptr);
    ExpectNear(tile.WorldPosition(), before);
    EXPECT_EQ(world.FindPath("Tile"), &tile);
}

TEST(TransformTest, AnObjectCannotMoveUnderItsOwnChild) {
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = a.CreateChild("B");
    // Accepting this would close a loop with no root above it, so the call changes nothing.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST(TransformTest, ChildrenKeepTheirOrderAndPathsFindThem) {
    World world;
    SceneObject& panel = world.CreateObject("Panel");
    for (const char* name : {"Piece1", "Piece2", "Piece3"}) {
        panel.CreateChild(name);
    }
    EXPECT_EQ(panel.Child(1)->Name(), "Piece2");
    EXPECT_EQ(panel.Child(3), nullptr);
    EXPECT_EQ(world.FindPath("Panel/Piece3"), panel.Child(2));
    EXPECT_EQ(world.FindPath("Panel/Missing"), nullptr);
    EXPECT_EQ(panel.Child(2)->SiblingIndex(), 2u);
}

} // namespace
