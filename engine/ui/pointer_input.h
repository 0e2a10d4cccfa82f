#pragma once
// The pointer: one finger or the mouse, in canvas pixels, and where its presses go.
//
// Back ends and automation scripts queue pointer happenings already in canvas pixels; the input
// stage applies them at the start of the frame in the order they came.
//
// Hit-testing. An object takes the pointer when it is live and has an enabled Image whose
// raycast flag is on, a HitArea, or a Button (the button's rectangle is that of a drawable on
// its object), and no FadeGroup at or above it has blocks-input off. The hit is the front-most
// such object whose rectangle holds the point, front-most meaning drawn last (raised objects,
// draw_on_top.h, last of all). Its events go to the target: the hit object or the nearest
// object above it that has a component which is not PointerPassive (a button, a game
// component), so a picture inside a piece sends the press to the piece.
//
// Events. Down goes to the target's components (OnPointerDown). Up goes to the target of the
// down, wherever the pointer is (OnPointerUp); then OnClick when the pointer is still over the
// same target and no drag began; then OnDragEnd if a drag began. A drag begins once the pointer
// has moved more than the drag threshold from where it went down (OnDragBegin, then OnDragMove
// for that move and each later one).

#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/world.h"

#include <vector>

namespace engine {

class SceneObject;

/// Kinds of pointer happening.
enum class PointerAction { Down, Move, Up };

/// One queued pointer happening.
struct PointerHappening {
    PointerAction action = PointerAction::Move;
    /// Canvas pixels, origin bottom-left, y up.
    Vec2 position;
};

/// The front-most object under the point that takes the pointer, or nullptr.
SceneObject* HitTest(const World& world, Vec2 canvasPoint);
/// Where the events of a hit on object go (see above).
SceneObject* PointerTarget(SceneObject& hit);
/// The centre of the object's drawn rectangle in canvas pixels (its position without one).
Vec2 DrawnCentre(const SceneObject& object);

/// The input stage: applies queued pointer happenings and sends the pointer hooks.
class PointerInput : public FrameStage {
public:
    /// Pixels the pointer must move from its press before a drag begins.
    static constexpr float kDragThreshold = 8;

    /// Queues a happening for the next frame.
    void Queue(PointerAction action, Vec2 canvasPosition);
    void Run(World& world, float dt) override;

    /// The object that took the current press, or nullptr.
    SceneObject* Pressed() const { return m_pressed.Get(); }
    bool Dragging() const { return m_dragging; }

private:
    void Down(World& world, Vec2 position);
    void Move(Vec2 position);
    void Up(World& world, Vec2 position);

    std::vector<PointerHappening> m_queued;
    Handle<SceneObject> m_pressed;
    Vec2 m_pressPosition;
    bool m_down = false;
    bool m_dragging = false;
};

} // namespace engine
