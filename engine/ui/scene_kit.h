#pragma once
// Small builders for scenes: pictures, buttons, labels, panels and backgrounds. Positions and
// sizes are canvas pixels (origin bottom-left); whole-window pieces take the world's canvas size.

#include "engine/draw/image.h"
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

namespace engine::kit {

/// Where a control sits: its centre and its size.
struct Place {
    Vec2 centre;
    Vec2 size;
};

/// The picture at a resource path, or an empty sprite.
Sprite Picture(World& world, std::string_view path);

/// A background that covers the whole window, beyond the canvas too.
void AddBackground(World& world, std::string_view path);

/// An image of a picture at its size, keeping its aspect; takesPointer makes it catch taps.
Image& AddImage(SceneObject& object, World& world, std::string_view picture, Vec2 size,
                bool takesPointer = false);

/// A child placed at a local position.
SceneObject& AddChild(SceneObject& parent, std::string name, Vec3 at);

/// A root object, active or not, that is switched on and off as a whole.
SceneObject& AddRootPanel(World& world, std::string name, bool active);

/// A child showing a picture that does not take the pointer.
SceneObject& AddPicture(SceneObject& parent, std::string name, Place place, Sprite sprite);

/// A child with a picture and a click handler.
SceneObject& AddButton(SceneObject& parent, std::string name, Place place, Sprite sprite,
                       std::function<void()> onClick);

/// A child showing text.
TextLabel& AddLabel(SceneObject& parent, std::string name, Place place, std::string text,
                    int fontSize, Color color = {1, 1, 1, 1});

/// A dimmed cover over the whole window, as the first child of panel, that keeps taps from what
/// lies behind it.
void AddCover(SceneObject& panel);

/// A child board for a panel's controls: a flat rectangle with a lighter rim, which takes the
/// pointer so taps between its controls go nowhere.
/// @warning drawn in plain colours: the in-memory renderer wraps large stretched pictures.
SceneObject& AddBoard(SceneObject& parent, std::string name, Place place);

/// A root panel: a dimmed cover over the whole window that keeps taps from what lies behind,
/// and a board of the given size in the middle.
SceneObject& AddPanel(World& world, std::string name, Vec2 size);

/// Binds a handler of a component that may be gone by the time of the click.
template <class T> std::function<void()> Call(T& receiver, void (T::*handler)()) {
    return [target = Handle<T>(&receiver), handler] {
        if (T* r = target.Get()) {
            (r->*handler)();
        }
    };
}

/// Binds a handler that takes a number.
template <class T> std::function<void()> Call(T& receiver, void (T::*handler)(int), int number) {
    return [target = Handle<T>(&receiver), handler, number] {
        if (T* r = target.Get()) {
            (r->*handler)(number);
        }
    };
}

} // namespace engine::kit
