#include "engine/ui/pointer_input.h"

#include "engine/draw/draw_on_top.h"
#include "engine/draw/drawable.h"
#include "engine/draw/fade_group.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

bool BlocksPassThrough(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* fade = dynamic_cast<const FadeGroup*>(component.get())) {
            if (!fade->BlocksInput()) {
                return true;
            }
        }
    }
    return false;
}

// The drawable whose rectangle the pointer lands on, if the object takes the pointer.
const Drawable* HitShape(const SceneObject& object) {
    const Drawable* anyRect = nullptr;
    bool hasButton = false;
    for (const auto& component : object.Components()) {
        if (!component->IsActive()) {
            continue;
        }
        hasButton = hasButton || dynamic_cast<const Button*>(component.get()) != nullptr;
        if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
            if (drawable->TakesPointer()) {
                return drawable;
            }
            anyRect = anyRect ? anyRect : drawable;
        }
    }
    return hasButton ? anyRect : nullptr;
}

// Walks in draw order and keeps the last hit, so the front-most one wins. Raised objects
// (DrawOnTop) are drawn after the rest: they are put aside and walked last.
void Collect(const SceneObject& object, Vec2 point, SceneObject*& hit,
             std::vector<const SceneObject*>& raised, bool raisedRoot = false) {
    if (!object.ActiveSelf() || object.IsDestroyPending() || BlocksPassThrough(object)) {
        return;
    }
    if (!raisedRoot && RaisedAt(object) != 0) {
        raised.push_back(&object);
        return;
    }
    if (const Drawable* shape = HitShape(object); shape && shape->Contains(point)) {
        hit = const_cast<SceneObject*>(&object);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(*object.Child(i), point, hit, raised);
    }
}

bool HandlesPointer(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsActive() && !dynamic_cast<const PointerPassive*>(component.get())) {
            return true;
        }
    }
    return false;
}

template <class Hook> void Send(SceneObject* object, const PointerEvent& event, Hook hook) {
    if (!object) {
        return;
    }
    // Handlers may add or remove components: walk the ones there now, by handle.
    std::vector<Handle<Component>> components;
    for (const auto& component : object->Components()) {
        components.emplace_back(component.get());
    }
    for (const auto& handle : components) {
        if (Component* component = handle.Get(); component && component->IsActive()) {
            (component->*hook)(event);
        }
    }
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

SceneObject* HitTest(const World& world, Vec2 canvasPoint) {
    SceneObject* hit = nullptr;
    std::vector<const SceneObject*> raised;
    for (SceneObject* root : world.Roots()) {
        Collect(*root, canvasPoint, hit, raised);
    }
    std::stable_sort(raised.begin(), raised.end(), [](const SceneObject* a, const SceneObject* b) {
        return RaisedAt(*a) < RaisedAt(*b);
    });
    for (std::size_t i = 0; i < raised.size(); ++i) {
        Collect(*raised[i], canvasPoint, hit, raised, true);
    }
    return hit;
}

SceneObject* PointerTarget(SceneObject& hit) {
    for (SceneObject* o = &hit; o; o = o->Parent()) {
        if (HandlesPointer(*o)) {
            return o;
        }
    }
    return &hit;
}

Vec2 DrawnCentre(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
            return drawable->WorldCentre();
        }
    }
    return object.WorldPosition().XY();
}

void PointerInput::Queue(PointerAction action, Vec2 canvasPosition) {
    m_queued.push_back({action, canvasPosition});
}

void PointerInput::Run(World& world, float) {
    // A handler may queue more (a script, a test); those wait for the next frame.
    const std::vector<PointerHappening> happenings = std::move(m_queued);
    m_queued.clear();
    for (const PointerHappening& happening : happenings) {
        world.GetInput().SetPointerPosition(happening.position);
        switch (happening.action) {
        case PointerAction::Down:
            Down(world, happening.position);
            break;
        case PointerAction::Move:
            Move(happening.position);
            break;
        case PointerAction::Up:
            Up(world, happening.position);
            break;
        }
    }
}

void PointerInput::Down(World& world, Vec2 position) {
    if (m_down) {
        Up(world, position);
    }
    m_down = true;
    m_dragging = false;
    m_pressPosition = position;
    world.GetInput().SetPointerHeld(true);
    SceneObject* hit = HitTest(world, position);
    m_pressed = hit ? PointerTarget(*hit) : nullptr;
    Send(m_pressed.Get(), {position}, &Component::OnPointerDown);
}

void PointerInput::Move(Vec2 position) {
    SceneObject* pressed = m_pressed.Get();
    if (!m_down || !pressed) {
        return;
    }
    if (!m_dragging && Distance(position, m_pressPosition) > kDragThreshold) {
        m_dragging = true;
        Send(pressed, {position}, &Component::OnDragBegin);
    }
    if (m_dragging) {
        Send(m_pressed.Get(), {position}, &Component::OnDragMove);
    }
}

void PointerInput::Up(World& world, Vec2 position) {
    if (!m_down) {
        return;
    }
    m_down = false;
    world.GetInput().SetPointerHeld(false);
    SceneObject* pressed = m_pressed.Get();
    const bool dragged = std::exchange(m_dragging, false);
    m_pressed.Reset();
    if (!pressed) {
        return;
    }
    Handle<SceneObject> target(pressed);
    Send(pressed, {position}, &Component::OnPointerUp);
    SceneObject* hit = HitTest(world, position);
    if (!dragged && hit && target.Get() && PointerTarget(*hit) == target.Get()) {
        Send(target.Get(), {position}, &Component::OnClick);
    }
    if (dragged) {
        Send(target.Get(), {position}, &Component::OnDragEnd);
    }
}

} // namespace engine
