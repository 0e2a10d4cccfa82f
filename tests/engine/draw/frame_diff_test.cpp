// What the renderer redraws: the boxes where the next frame's quads differ from those on
// screen, worked out from the two lists alone.

#include "engine/draw/frame_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const CanvasView kView = CanvasView::Fit({1000, 500}, {1000, 500});

// A plain colour rectangle, in canvas pixels (origin bottom-left).
DrawCommand Rectangle(float x, float y, float w, float h, Color color = {1, 0, 0, 1}) {
    DrawCommand command;
    command.quad = {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}};
    command.color = color;
    return command;
}

std::vector<PixelBox> Boxes(const DirtyArea& area) {
    return {area.Boxes().begin(), area.Boxes().end()};
}

bool Covers(const DirtyArea& area, const PixelBox& box) {
    for (const PixelBox& b : area.Boxes()) {
        if (b.Contains(box)) {
            return true;
        }
    }
    return false;
}

PixelBox Bounds(const DrawCommand& command) {
    return Place(command, kView).bounds;
}

const DrawCommand kBackground = Rectangle(0, 0, 1000, 500, {0, 0, 1, 1});
const DrawCommand kStill = Rectangle(800, 50, 40, 40);

TEST(FrameChanges, TheSameFrameChangesNothing) {
    const std::vector<DrawCommand> frame{kBackground, Rectangle(10, 10, 50, 50), kStill};
    EXPECT_TRUE(FrameChanges(frame, frame, kView).Empty());
}

TEST(FrameChanges, AMovedQuadCountsWhereItWasAndWhereItIs) {
    const DrawCommand before = Rectangle(100, 100, 50, 50);
    const DrawCommand after = Rectangle(400, 300, 50, 50);
    const DirtyArea area = FrameChanges(std::vector{kBackground, before, kStill},
                                        std::vector{kBackground, after, kStill}, kView);
    EXPECT_TRUE(Covers(area, Bounds(before)));
    EXPECT_TRUE(Covers(area, Bounds(after)));
    EXPECT_FALSE(Covers(area, Bounds(kStill)));
}

// Between the shared start and end, lists of other lengths count every quad there, each way.
TEST(FrameChanges, ListsOfOtherLengthsCountEveryQuadBetweenTheSharedEnds) {
    const DrawCommand gone = Rectangle(200, 200, 30, 30);
    const DrawCommand added = Rectangle(600, 100, 30, 30);
    const DrawCommand alsoAdded = Rectangle(300, 350, 30, 30);
    const std::vector<DrawCommand> shown{kBackground, gone, kStill};
    const std::vector<DrawCommand> drawn{kBackground, added, alsoAdded, kStill};
    for (const auto& [from, to] : {std::pair{shown, drawn}, std::pair{drawn, shown}}) {
        const DirtyArea area = FrameChanges(from, to, kView);
        for (const DrawCommand& changed : {gone, added, alsoAdded}) {
            EXPECT_TRUE(Covers(area, Bounds(changed)));
        }
        EXPECT_FALSE(Covers(area, Bounds(kStill)));
    }
}

// A panel's opaque board drawn after the change in both frames hides it; a board too small to
// be looked at, or a translucent one, does not.
TEST(FrameChanges, AChangeBeneathALargeOpaqueQuadDrawnLaterIsNotSeen) {
    struct Case {
        std::string name;
        DrawCommand board;
        bool seen;
    };
    const std::vector<Case> cases{
        {"large opaque board", Rectangle(100, 100, 400, 300, {1, 1, 1, 1}), false},
        {"translucent board", Rectangle(100, 100, 400, 300, {1, 1, 1, 0.5F}), true},
        {"board under 1 % of the output", Rectangle(195, 195, 60, 60, {1, 1, 1, 1}), true},
    };
    const DrawCommand before = Rectangle(200, 200, 50, 50, {0, 1, 0, 1});
    const DrawCommand after = Rectangle(200, 200, 50, 50, {1, 1, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DirtyArea area = FrameChanges(std::vector{kBackground, before, c.board},
                                            std::vector{kBackground, after, c.board}, kView);
        EXPECT_EQ(!area.Empty(), c.seen) << testing::PrintToString(Boxes(area).size());
    }
}

} // namespace
} // namespace engine
