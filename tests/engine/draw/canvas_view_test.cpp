/*
 * Checks how a 1920 by 1080 canvas is fitted into outputs of other shapes and how points travel
 * between window, output and canvas. Fit takes one scale and a centring offset from the output
 * size, and the conversions are then tested on that view. Canvas y runs upwards while window and
 * output y run downwards, so the expected corners swap top and bottom.
 */
#include "engine/draw/canvas_view.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ViewCase {
    const char* name;
    Vec2 window;
    Vec2 output;
    float scale;
    Vec2 offset;
};

// Output pixels, window points (half the pixels on a dense screen), expected fit.
constexpr ViewCase kCases[] = {
    {"16:9", {1280, 720}, {1280, 720}, 1280.0f / 1920.0f, {0, 0}},
    {"4:3", {1024, 768}, {1024, 768}, 1024.0f / 1920.0f, {0, (768 - 1080 * 1024.0f / 1920) / 2}},
    {"19.5:9", {2340, 1080}, {2340, 1080}, 1.0f, {210, 0}},
    {"19.5:9 dense", {1170, 540}, {2340, 1080}, 1.0f, {210, 0}},
};

class CanvasViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(CanvasViewTest, FitsTheCanvasAndCentresIt) {
    const ViewCase& c = GetParam();
    // The tighter axis sets the scale. At 1024 by 768 the width gives 0.533, the canvas is 576
    // pixels high and 96 are left above and below; at 2340 by 1080 the height gives 1 and 210 are
    // left on each side.
    const CanvasView view = CanvasView::Fit({1920, 1080}, c.output);
    EXPECT_FLOAT_EQ(view.scale, c.scale);
    EXPECT_NEAR(view.offset.x, c.offset.x, 1e-3);
    EXPECT_NEAR(view.offset.y, c.offset.y, 1e-3);
}

TEST_P(CanvasViewTest, WindowCornersOfTheCanvasMapToCanvasCorners) {
    const ViewCase& c = GetParam();
    const CanvasView view = CanvasView::Fit({1920, 1080}, c.output);
    // Turns output pixels into window points: 1170 / 2340 is 0.5 on the dense screen, so the
    // offset of 210 pixels is 105 points. The width alone will do because both axes share the
    // ratio in these cases.
    const float toWindow = c.window.x / c.output.x;
    const Vec2 topLeft = view.offset * toWindow;
    const Vec2 bottomRight = (view.offset + Vec2{1920, 1080} * view.scale) * toWindow;
    const Vec2 a = view.WindowToCanvas(topLeft, c.window);
    const Vec2 b = view.WindowToCanvas(bottomRight, c.window);
    EXPECT_NEAR(a.x, 0, 0.01);
    EXPECT_NEAR(a.y, 1080, 0.01);
    EXPECT_NEAR(b.x, 1920, 0.01);
    EXPECT_NEAR(b.y, 0, 0.01);
    const Vec2 middle = view.WindowToCanvas(c.window * 0.5f, c.window);
    EXPECT_NEAR(middle.x, 960, 0.01);
    EXPECT_NEAR(middle.y, 540, 0.01);
}

TEST_P(CanvasViewTest, MousePointsBeyondTheCanvasClampToItsEdgeTouchesStayOutside) {
    const ViewCase& c = GetParam();
    const CanvasView view = CanvasView::Fit({1920, 1080}, c.output);
    const Vec2 outside = view.WindowToCanvas({-50, c.window.y + 50}, c.window);
    EXPECT_EQ(outside, (Vec2{0, 0}));
    // Touch positions are fractions of the window, so this one lies past the right edge and above
    // the top, and must not be clamped.
    const Vec2 touch = view.TouchToCanvas({1.2f, -0.2f});
    EXPECT_GT(touch.x, 1920);
    EXPECT_GT(touch.y, 1080);
}

TEST_P(CanvasViewTest, VisibleAreaCoversTheWholeOutput) {
    const ViewCase& c = GetParam();
    const CanvasView view = CanvasView::Fit({1920, 1080}, c.output);
    // Reaches past the canvas where there are margins: at 2340 by 1080 it starts at x -210 and is
    // 2340 wide.
    const Rect area = view.VisibleArea();
    const Vec2 bottomLeft = view.CanvasToOutput({area.x, area.y});
    const Vec2 topRight = view.CanvasToOutput({area.x + area.width, area.y + area.height});
    EXPECT_NEAR(bottomLeft.x, 0, 0.01);
    EXPECT_NEAR(bottomLeft.y, c.output.y, 0.01);
    EXPECT_NEAR(topRight.x, c.output.x, 0.01);
    EXPECT_NEAR(topRight.y, 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasViewTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // GoogleTest rejects names with other characters, so "4:3" becomes 4_3. The cast matters
        // because isalnum is undefined for negative values.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
});

} // namespace
} // namespace engine
