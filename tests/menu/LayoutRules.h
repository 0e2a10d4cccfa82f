#pragma once
// Checks that a scene suits small hands: every control at least 15 mm wide and high on a
// 10-inch tablet and at least 4.5 % of the screen's width, at least the smallest tap on the
// smallest phone and tablet (engine/ui/touch_target.h), and none within 40 canvas pixels of a
// canvas edge, at each screen shape the game supports. The whole canvas is always visible
// (it is fitted into the window, and backgrounds cover what lies beyond), so one canvas layout
// serves every shape.

#include "engine/draw/canvas_view.h"
#include "engine/draw/drawable.h"
#include "engine/draw/image.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

/// A screen shape, width to height.
struct ScreenShape {
    const char* name;
    float width;
    float height;
};

inline const std::vector<ScreenShape> kScreenShapes{
    {"16:9", 16, 9}, {"4:3", 4, 3}, {"19.5:9", 19.5F, 9}};

inline constexpr float kDiagonalMm = 254; // 10 inches
inline constexpr float kSmallestMm = 15;
inline constexpr float kSmallestWidthShare = 0.045F;
inline constexpr float kMarginPx = 40;

/// Every object at or below root that carries a button, live or not, with its path.
inline void CollectButtons(engine::SceneObject& object, const std::string& path,
                           std::vector<std::pair<std::string, engine::SceneObject*>>& out) {
    const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
    if (object.GetComponent<engine::Button>() != nullptr) {
        out.emplace_back(here, &object);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectButtons(*object.Child(i), here, out);
    }
}

inline std::vector<std::pair<std::string, engine::SceneObject*>> Buttons(engine::World& world) {
    std::vector<std::pair<std::string, engine::SceneObject*>> out;
    for (engine::SceneObject* root : world.Roots()) {
        CollectButtons(*root, "", out);
    }
    return out;
}

/// The canvas rectangle a drawable covers: the bounds of its corners, turned or not.
inline engine::Rect DrawnRect(const engine::Drawable& drawable) {
    const engine::Quad quad = drawable.WorldQuad();
    float left = quad[0].x, right = quad[0].x, bottom = quad[0].y, top = quad[0].y;
    for (const engine::Vec2& corner : quad) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return {left, bottom, right - left, top - bottom};
}

/// The canvas rectangle that takes the button's taps.
inline engine::Rect TapRect(const engine::SceneObject& button) {
    const auto* drawable = button.GetComponent<engine::Drawable>();
    EXPECT_NE(drawable, nullptr) << button.Name() << " has nothing to tap";
    return drawable == nullptr ? engine::Rect{} : DrawnRect(*drawable);
}

/// The clear space between two rectangles (0 when they touch or overlap).
inline float Gap(engine::Rect a, engine::Rect b) {
    const float dx = std::max({0.0F, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.0F, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::hypot(dx, dy);
}

/// Checks one control at every screen shape.
inline void ExpectFitForSmallHands(const std::string& name, engine::Rect r) {
    const engine::Vec2 canvas{1920, 1080};
    EXPECT_GE(r.x, kMarginPx) << name;
    EXPECT_GE(r.y, kMarginPx) << name;
    EXPECT_LE(r.x + r.width, canvas.x - kMarginPx) << name;
    EXPECT_LE(r.y + r.height, canvas.y - kMarginPx) << name;
    for (const ScreenShape& shape : kScreenShapes) {
        const float diagonal = std::hypot(shape.width, shape.height);
        const engine::Vec2 screenMm{kDiagonalMm * shape.width / diagonal,
                                    kDiagonalMm * shape.height / diagonal};
        // Millimetres per canvas pixel once the canvas is fitted into the screen.
        const float mmPerPixel = engine::CanvasView::Fit(canvas, screenMm).scale;
        const float smallestMm = std::min(r.width, r.height) * mmPerPixel;
        EXPECT_GE(smallestMm, kSmallestMm) << name << " at " << shape.name;
        EXPECT_GE(std::min(r.width, r.height) * mmPerPixel, kSmallestWidthShare * screenMm.x)
            << name << " at " << shape.name;
    }
    for (const engine::TouchScreen& screen : engine::kTouchScreens) {
        EXPECT_GE(std::min(r.width, r.height) * engine::MillimetresPerCanvasPixel(canvas, screen),
                  engine::kSmallestTapMm)
            << name << " on a " << screen.name;
    }
}

/// Every object shown, in the order they are drawn: the hierarchy's, depth first.
inline void CollectShown(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    if (!object.ActiveSelf()) {
        return;
    }
    out.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectShown(*object.Child(i), out);
    }
}

/// Whether rectangle a lies wholly inside rectangle b.
inline bool Inside(engine::Rect a, engine::Rect b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
           a.y + a.height <= b.y + b.height;
}

/// The names of the close buttons a person sees: shown, and neither wholly under the opaque
/// board of a panel drawn after them nor under the same close drawn after them in its place.
inline std::vector<std::string> VisibleCloseButtons(engine::World& world) {
    std::vector<engine::SceneObject*> shown;
    for (engine::SceneObject* root : world.Roots()) {
        CollectShown(*root, shown);
    }
    const auto isClose = [](const engine::SceneObject& object) {
        const std::string& name = object.Name();
        return object.GetComponent<engine::Button>() != nullptr &&
               (name.find("Close") != std::string::npos || name.find("Exit") != std::string::npos);
    };
    const auto opaqueBoard = [](const engine::SceneObject& object) -> const engine::Image* {
        const auto* image = object.GetComponent<engine::Image>();
        return object.Name() == "Board" && image && image->GetColor().a >= 1 ? image : nullptr;
    };
    // A close drawn later in the same place with the same picture hides this one exactly.
    const auto sameLook = [](const engine::SceneObject& a, const engine::SceneObject& b) {
        const auto* first = a.GetComponent<engine::Image>();
        const auto* second = b.GetComponent<engine::Image>();
        return first && second && first->GetSprite().texture == second->GetSprite().texture &&
               first->GetSprite().name == second->GetSprite().name;
    };
    std::vector<std::string> visible;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!isClose(*shown[i])) {
            continue;
        }
        const engine::Rect rect = TapRect(*shown[i]);
        bool covered = false;
        for (std::size_t j = i + 1; j < shown.size() && !covered; ++j) {
            const engine::Image* board = opaqueBoard(*shown[j]);
            covered = (board && Inside(rect, DrawnRect(*board))) ||
                      (isClose(*shown[j]) && sameLook(*shown[i], *shown[j]) &&
                       Inside(rect, TapRect(*shown[j])));
        }
        if (!covered) {
            visible.push_back(shown[i]->Name());
        }
    }
    return visible;
}
