#include "engine/draw/draw_on_top.h"
#include "engine/draw/draw_order.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A row of three squares A, B, C under a panel with a half fade; B has a child B1.
class DrawOrderTest : public testing::Test {
protected:
    DrawOrderTest() {
        SceneObject& panel = world.CreateObject("Panel");
        panel.AddComponent<FadeGroup>(0.5f, true);
        for (const char* name : {"A", "B", "C"}) {
            Square(panel, name);
        }
        Square(*world.FindPath("Panel/B"), "B1");
        Square(world.CreateObject("Top"), "Button");
    }

    SceneObject& Square(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        ImageDef def;
        def.size = {100, 100};
        o.AddComponent<Image>(def);
        return o;
    }
    SceneObject& At(const std::string& path) { return *world.FindPath(path); }

    /// The names of the objects drawn, in order, with the alpha each is drawn with.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        VisitInDrawOrder(world, [&names](Drawable& d, float alpha) {
            names.push_back(d.Object().Name() + (alpha < 1 ? "~" : ""));
        });
        return names;
    }

    World world;
};

using Names = std::vector<std::string>;

TEST_F(DrawOrderTest, FollowsTheHierarchyUntilSomethingIsRaised) {
    EXPECT_EQ(Order(), (Names{"A~", "B~", "B1~", "C~", "Button"}));
}

// Raised with everything below it, over the controls of later roots, at the alpha of the fade
// groups above it; lowered or deactivated, it is back in its place.
TEST_F(DrawOrderTest, ARaisedObjectIsDrawnLastWithItsChildrenAndItsFade) {
    SetDrawnOnTop(At("Panel/B"), true);
    EXPECT_EQ(Order(), (Names{"A~", "C~", "Button", "B~", "B1~"}));
    SetDrawnOnTop(At("Panel/B"), false);
    EXPECT_EQ(Order(), (Names{"A~", "B~", "B1~", "C~", "Button"}));
    SetDrawnOnTop(At("Panel/B"), true);
    At("Panel/B").SetActive(false);
    At("Panel/B").SetActive(true);
    EXPECT_EQ(Order(), (Names{"A~", "B~", "B1~", "C~", "Button"}));
}

TEST_F(DrawOrderTest, TheLatestRaiseIsOnTopAndARaiseInsideARaisedObjectComesAfterIt) {
    SetDrawnOnTop(At("Panel/C"), true);
    SetDrawnOnTop(At("Panel/A"), true);
    EXPECT_EQ(Order(), (Names{"B~", "B1~", "Button", "C~", "A~"}));
    SetDrawnOnTop(At("Panel/C"), true); // raised again: now over A
    EXPECT_EQ(Order(), (Names{"B~", "B1~", "Button", "A~", "C~"}));
    SetDrawnOnTop(At("Panel/B/B1"), true);
    SetDrawnOnTop(At("Panel/B"), true);
    EXPECT_EQ(Order(), (Names{"Button", "A~", "C~", "B~", "B1~"}));
}

// The renderer draws in that order: a raised square covers the one it lies under otherwise.
TEST_F(DrawOrderTest, TheRendererDrawsARaisedObjectOverTheRest) {
    At("Panel").GetComponent<FadeGroup>()->SetAlpha(1);
    for (const char* name : {"A", "B", "C"}) {
        At(std::string("Panel/") + name).SetLocalPosition({200, 200, 0});
    }
    At("Panel/A").GetComponent<Image>()->SetColor({1, 0, 0, 1});
    At("Panel/B").GetComponent<Image>()->SetColor({0, 1, 0, 1});
    At("Panel/B/B1").SetActive(false);
    At("Panel/C").GetComponent<Image>()->SetColor({0, 0, 1, 1});
    world.SetScreenSize({400, 400});
    auto renderer = Renderer::Offscreen({400, 400});
    ASSERT_NE(renderer, nullptr);
    const auto centre = [&] {
        renderer->DrawWorld(world);
        const std::vector<Pixel> pixels = renderer->ReadOutput();
        return pixels.at(200 * 400 + 200);
    };
    EXPECT_EQ(centre().b, 255);
    SetDrawnOnTop(At("Panel/A"), true);
    const Pixel raised = centre();
    EXPECT_EQ(raised.r, 255);
    EXPECT_EQ(raised.b, 0);
    SetDrawnOnTop(At("Panel/A"), false);
    EXPECT_EQ(centre().b, 255);
}

} // namespace
} // namespace engine
