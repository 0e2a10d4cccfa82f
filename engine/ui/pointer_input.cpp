/*
 * Turns queued pointer happenings into hook calls on scene objects. Run first ages the fingers
 * waiting in the edge band, then feeds each happening to Down, Move or Release, which drive one
 * Press record per pointer through its phases. TakePress finds the target with HitTest and
 * PointerTarget and stores it in the record, so later moves and the release go to that object
 * wherever the pointer is. Handlers run in the middle of these steps and may destroy objects,
 * which is why targets are held as handles and looked up again before further sends.
 */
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

// One FadeGroup with input blocking off is enough, active or not; Collect then skips the object
// and everything below it.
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

bool TakesPointerAt(const SceneObject& object, Vec2 point) {
    const std::vector<const Drawable*> shapes = TapShapes(object);
    return std::any_of(shapes.begin(), shapes.end(),
                       [point](const Drawable* shape) { return shape->Contains(point); });
}

// Walks in draw order and keeps the last hit, so the front-most one wins. Raised objects
// (DrawOnTop) are drawn after the rest: they are put aside and walked last.
void Collect(const SceneObject& object, Vec2 point, SceneObject*& hit,
             std::vector<const SceneObject*>& raised, bool raisedRoot = false) {
    if (!object.ActiveSelf() || object.IsDestroyPending() || BlocksPassThrough(object)) {
        return;
    }
    // Put aside with its whole subtree. The flag covers only the root of a raised walk: without it
    // that root would be put aside again without end, while raised objects below it still get
    // their own later turn.
    if (!raisedRoot && RaisedAt(object) != 0) {
        raised.push_back(&object);
        return;
    }
    if (TakesPointerAt(object, point)) {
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
        // An earlier handler may have destroyed or switched off a later component, so each is
        // checked just before its call.
        if (Component* component = handle.Get(); component && component->IsActive()) {
            (component->*hook)(event);
        }
    }
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

std::vector<const Drawable*> TapShapes(const SceneObject& object) {
    std::vector<const Drawable*> shapes;
    const Drawable* firstDrawn = nullptr;
    bool hasButton = false;
    for (const auto& component : object.Components()) {
        if (!component->IsActive()) {
            continue;
        }
        hasButton = hasButton || dynamic_cast<const Button*>(component.get()) != nullptr;
        if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
            if (drawable->TakesPointer()) {
                shapes.push_back(drawable);
            }
            firstDrawn = firstDrawn ? firstDrawn : drawable;
        }
    }
    // A button whose drawables all decline the pointer still needs a rectangle, so its first
    // active drawable stands in.
    if (shapes.empty() && hasButton && firstDrawn) {
        shapes.push_back(firstDrawn);
    }
    return shapes;
}

SceneObject* HitTest(const World& world, Vec2 canvasPoint) {
    SceneObject* hit = nullptr;
    std::vector<const SceneObject*> raised;
    for (SceneObject* root : world.Roots()) {
        Collect(*root, canvasPoint, hit, raised);
    }
    // Levels 2, 1, 1 become 1, 1, 2; the stable sort keeps equal levels in draw order, so the
    // later one still wins.
    std::stable_sort(raised.begin(), raised.end(), [](const SceneObject* a, const SceneObject* b) {
        return RaisedAt(*a) < RaisedAt(*b);
    });
    // Walked by index because Collect may append raised descendants to this same list, which could
    // invalidate iterators.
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
    // With no handler up to the root, the hit object is its own target and still holds the press.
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

namespace {

bool IsFinger(PointerId pointer) {
    return pointer != kMousePointer;
}

// Touches arrive unclamped, so that one in the bands is known; once taken they clamp to the
// canvas edge. The mouse comes as the back end (or a script) gives it.
Vec2 ClampToCanvas(const World& world, PointerId pointer, Vec2 point) {
    if (!IsFinger(pointer)) {
        return point;
    }
    const Vec2 canvas = world.ScreenSize();
    return {std::clamp(point.x, 0.0f, canvas.x), std::clamp(point.y, 0.0f, canvas.y)};
}

bool InsideCanvas(const World& world, Vec2 point) {
    const Vec2 canvas = world.ScreenSize();
    return point.x >= 0 && point.y >= 0 && point.x <= canvas.x && point.y <= canvas.y;
}

// Points outside the canvas count as in the band too, so Down tests InsideCanvas first. On a
// canvas 1000 wide, with y well inside, x = 95 and x = 905 are in the band, 96 and 904 are not.
bool InEdgeBand(const World& world, Vec2 point) {
    const Vec2 canvas = world.ScreenSize();
    const float band = PointerInput::kEdgeBand;
    return point.x < band || point.y < band || point.x > canvas.x - band ||
           point.y > canvas.y - band;
}

} // namespace

void PointerInput::Queue(PointerAction action, Vec2 canvasPosition, PointerId pointer) {
    // The later steps index m_presses by this id unchecked, so unknown ids have to be stopped
    // here.
    if (IsPointer(pointer)) {
        m_queued.push_back({action, canvasPosition, pointer});
    }
}

void PointerInput::CancelAll(World& world) {
    for (PointerId pointer = 0; pointer < kPointerCount; ++pointer) {
        // A pointer that is not holding is just reset; only a held press sends its events.
        Release(world, pointer, m_presses[static_cast<std::size_t>(pointer)].last, true);
    }
}

SceneObject* PointerInput::Pressed(PointerId pointer) const {
    return IsPointer(pointer) ? m_presses[static_cast<std::size_t>(pointer)].pressed.Get()
                              : nullptr;
}

bool PointerInput::Dragging(PointerId pointer) const {
    return IsPointer(pointer) && m_presses[static_cast<std::size_t>(pointer)].dragging;
}

void PointerInput::Run(World& world, float dt) {
    AgeWaitingFingers(dt);
    // A handler may queue more (a script, a test); those wait for the next frame.
    const std::vector<PointerHappening> happenings = std::move(m_queued);
    // A moved-from vector has no guaranteed contents, so it is cleared before handlers can queue
    // more.
    m_queued.clear();
    for (const PointerHappening& h : happenings) {
        switch (h.action) {
        case PointerAction::Down:
            Down(world, h.pointer, h.position);
            break;
        case PointerAction::Move:
            Move(world, h.pointer, h.position);
            break;
        case PointerAction::Up:
        case PointerAction::Cancel:
            Release(world, h.pointer, h.position, h.action == PointerAction::Cancel);
            break;
        }
    }
}

// Runs before the frame's happenings, so a finger at 0.99 s that lifts in a frame of 0.02 s is
// already ignored and makes no tap.
void PointerInput::AgeWaitingFingers(float dt) {
    for (Press& press : m_presses) {
        if (press.phase == Phase::Waiting) {
            press.still += dt;
            if (press.still >= kRestingSeconds) {
                press.phase = Phase::Ignored;
            }
        }
    }
}

void PointerInput::Down(World& world, PointerId pointer, Vec2 position) {
    // A second down without an up in between: the mouse lets go there, a finger's up was lost.
    Release(world, pointer, position, IsFinger(pointer));
    Press& press = m_presses[static_cast<std::size_t>(pointer)];
    // Release leaves the last position in the record, so it is reset before the new press.
    press = Press{};
    press.start = press.last = ClampToCanvas(world, pointer, position);
    if (IsFinger(pointer) && !InsideCanvas(world, position)) {
        press.phase = Phase::Ignored;
    } else if (IsFinger(pointer) && InEdgeBand(world, position)) {
        press.phase = Phase::Waiting;
    } else {
        TakePress(world, pointer);
    }
}

// The press lands where the pointer went down; what another pointer holds is not taken.
void PointerInput::TakePress(World& world, PointerId pointer) {
    Press& press = m_presses[static_cast<std::size_t>(pointer)];
    // Set even when no target is found: Release marks the pointer as no longer held only for a
    // press in this phase.
    press.phase = Phase::Holding;
    world.GetInput().SetPointerPosition(press.start, pointer);
    world.GetInput().SetPointerHeld(true, pointer);
    SceneObject* hit = HitTest(world, press.start);
    SceneObject* target = hit ? PointerTarget(*hit) : nullptr;
    press.pressed = HeldByAnother(target, pointer) ? nullptr : target;
    Send(press.pressed.Get(), {press.start, pointer}, &Component::OnPointerDown);
}

bool PointerInput::HeldByAnother(const SceneObject* target, PointerId pointer) const {
    if (!target) {
        return false;
    }
    for (PointerId other = 0; other < kPointerCount; ++other) {
        if (other != pointer && Pressed(other) == target) {
            return true;
        }
    }
    return false;
}

void PointerInput::Move(World& world, PointerId pointer, Vec2 position) {
    Press& press = m_presses[static_cast<std::size_t>(pointer)];
    position = ClampToCanvas(world, pointer, position);
    switch (press.phase) {
    case Phase::Up:
        if (!IsFinger(pointer)) {
            world.GetInput().SetPointerPosition(position, pointer); // the mouse hovering
        }
        return;
    case Phase::Ignored:
        return;
    case Phase::Waiting:
        press.last = position;
        if (Distance(position, press.start) <= kRestingRadius) {
            return;
        }
        // More than 24 pixels is also past the drag threshold of 8, so if the press finds a
        // target, its down, drag begin and first drag move go out in this one call.
        TakePress(world, pointer);
        break;
    case Phase::Holding:
        break;
    }
    press.last = position;
    world.GetInput().SetPointerPosition(position, pointer);
    SceneObject* pressed = press.pressed.Get();
    if (!pressed) {
        return;
    }
    // Measured from the start, not the last place, so slow moves of 3 pixels add up: the third, at
    // 9, begins the drag.
    if (!press.dragging && Distance(position, press.start) > kDragThreshold) {
        press.dragging = true;
        Send(pressed, {position, pointer}, &Component::OnDragBegin);
    }
    // The record is read again because the begin handler may have destroyed the object or
    // cancelled the press.
    if (press.dragging) {
        Send(press.pressed.Get(), {position, pointer}, &Component::OnDragMove);
    }
}

void PointerInput::Release(World& world, PointerId pointer, Vec2 position, bool cancelled) {
    Press& press = m_presses[static_cast<std::size_t>(pointer)];
    if (press.phase == Phase::Waiting && !cancelled) {
        TakePress(world, pointer); // a quick tap in the edge band
    }
    if (press.phase != Phase::Holding) {
        press = Press{};
        return;
    }
    const Vec2 at = cancelled ? press.last : ClampToCanvas(world, pointer, position);
    const bool dragged = press.dragging;
    Handle<SceneObject> target = press.pressed;
    // Cleared before any handler runs, so Pressed already gives nullptr and a CancelAll from a
    // handler does not release this press twice.
    press = Press{};
    press.last = at;
    world.GetInput().SetPointerPosition(at, pointer);
    world.GetInput().SetPointerHeld(false, pointer);
    if (!target.Get()) {
        return;
    }
    const PointerEvent event{at, pointer};
    Send(target.Get(), event, &Component::OnPointerUp);
    // Tested after OnPointerUp, so what that handler moved or hid counts. A cancelled release
    // skips the test and so sends no OnClick.
    SceneObject* hit = cancelled ? nullptr : HitTest(world, at);
    if (!dragged && hit && target.Get() && PointerTarget(*hit) == target.Get()) {
        Send(target.Get(), event, &Component::OnClick);
    }
    if (dragged) {
        Send(target.Get(), event, &Component::OnDragEnd);
    }
}

} // namespace engine
