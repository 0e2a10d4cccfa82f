#pragma once
// Small builders for the menu's scenes: pictures, buttons, labels, panels, and the services
// every scene carries. Positions and sizes are canvas pixels (1920 x 1080, origin bottom-left).

#include "engine/draw/sprite.h"
#include "engine/draw/text_label.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

#include <functional>
#include <string>
#include <string_view>

namespace menu {

/// Where a control sits: its centre and its size.
struct Place {
    engine::Vec2 centre;
    engine::Vec2 size;
};

/// The smallest side of anything a child or a parent taps: about 15 mm on a 10-inch tablet at
/// any of the screen shapes the game supports.
inline constexpr float kSmallestControl = 160;
/// Nothing that matters comes closer than this to a canvas edge.
inline constexpr float kEdgeMargin = 40;
/// The canvas.
inline constexpr engine::Vec2 kCanvas{1920, 1080};

/// The picture at a resource path, or an empty sprite.
engine::Sprite Picture(engine::World& world, std::string_view path);

/// A background that covers the whole window, beyond the canvas too.
void AddBackground(engine::World& world, std::string_view path);

/// A child showing a picture that does not take the pointer.
engine::SceneObject& AddPicture(engine::SceneObject& parent, std::string name, Place place,
                                engine::Sprite sprite);

/// A child with a picture and a click handler.
engine::SceneObject& AddButton(engine::SceneObject& parent, std::string name, Place place,
                               engine::Sprite sprite, std::function<void()> onClick);

/// A child showing text.
engine::TextLabel& AddLabel(engine::SceneObject& parent, std::string name, Place place,
                            std::string text, int fontSize, engine::Color color = {1, 1, 1, 1});

/// A dimmed cover over the whole window, as the first child of panel, that keeps taps from what
/// lies behind it.
void AddCover(engine::SceneObject& panel);

/// A child board for a panel's controls: a flat rectangle with a lighter rim, which takes the
/// pointer so taps between its controls go nowhere.
/// @warning drawn in plain colours: the in-memory renderer wraps large stretched pictures.
engine::SceneObject& AddBoard(engine::SceneObject& parent, std::string name, Place place);

/// A root panel: a dimmed cover over the whole window that keeps taps from what lies behind,
/// and a board of the given size in the middle.
engine::SceneObject& AddPanel(engine::World& world, std::string name, engine::Vec2 size);

/// Binds a handler of a component that may be gone by the time of the click.
template <class T> std::function<void()> Call(T& receiver, void (T::*handler)()) {
    return [target = engine::Handle<T>(&receiver), handler] {
        if (T* r = target.Get()) {
            (r->*handler)();
        }
    };
}

/// Binds a handler that takes a number.
template <class T> std::function<void()> Call(T& receiver, void (T::*handler)(int), int number) {
    return [target = engine::Handle<T>(&receiver), handler, number] {
        if (T* r = target.Get()) {
            (r->*handler)(number);
        }
    };
}

} // namespace menu
