#pragma once
// The pointers: the mouse and up to ten fingers, in canvas pixels, and where their presses go.
//
// Back ends and automation scripts queue pointer happenings in canvas pixels, each naming its
// pointer (pointer_id.h); the input stage applies them at the start of the frame in the order
// they came. Fingers come unclamped (a touch in the bands lies beyond the canvas) and are
// clamped to the canvas edge here; the mouse comes clamped by its back end.
//
// Hit-testing. An object takes the pointer when it is live and has an enabled Image whose
// raycast flag is on, a HitArea, or a Button (the button's rectangle is that of a drawable on
// its object), and no FadeGroup at or above it has blocks-input off. The hit is the front-most
// such object with a pointer-taking rectangle that holds the point (a HitArea beside a picture
// widens where a small picture is tapped), front-most meaning drawn last (raised objects,
// draw_on_top.h, last of all). Its events go to the target: the hit object or the nearest
// object above it that has a component which is not PointerPassive (a button, a game
// component), so a picture inside a piece sends the press to the piece.
//
// Events. Each pointer presses, drags and releases on its own. Down goes to the target's
// components (OnPointerDown). Up goes to the target of the down, wherever the pointer is
// (OnPointerUp); then OnClick when the pointer is still over the same target and no drag
// began; then OnDragEnd if a drag began. A drag begins once the pointer has moved more than the
// drag threshold from where it went down (OnDragBegin, then OnDragMove for that move and each
// later one). Every event carries the pointer that pressed.
//
// Many pointers. An object pressed by one pointer belongs to it until it is released: a press
// of another pointer on it holds nothing, so it never steals, drops or moves the object, nor
// taps it. A cancelled pointer (the system took the touch, the window went out of sight) is
// released at its last place, as an Up that never clicks.
//
// Palms. A finger that lands in the bands outside the canvas holds nothing until it lifts. One
// that lands in the canvas' edge band waits: moved beyond the resting radius it presses where it
// landed and drags on; lifted first it is a tap there; still for the resting time it is a palm or
// a thumb holding the device, and holds nothing until it lifts. The mouse is never a palm.

#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/world.h"

#include <array>
#include <vector>

namespace engine {

class Drawable;
class SceneObject;

/// Kinds of pointer happening.
enum class PointerAction { Down, Move, Up, Cancel };

/// One queued pointer happening.
struct PointerHappening {
    PointerAction action = PointerAction::Move;
    /// Canvas pixels, origin bottom-left, y up; a finger's may lie beyond the canvas.
    Vec2 position;
    PointerId pointer = kMousePointer;
};

/// The rectangles where the object takes the pointer (see Hit-testing above); none for an
/// object that does not.
std::vector<const Drawable*> TapShapes(const SceneObject& object);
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
    /// How far in from the canvas' edges a finger may be a resting palm or thumb: 96 canvas
    /// pixels are 6.6 mm on a 7-inch phone held sideways and 10 mm on a 10-inch tablet, about
    /// where a hand holding the device by its rim lays its thumb.
    static constexpr float kEdgeBand = 96;
    /// A finger in the edge band that stays within this many pixels of where it landed is
    /// still: a resting palm rolls a little, a finger that means to drag goes further.
    static constexpr float kRestingRadius = 24;
    /// Seconds a still finger in the edge band is a tap yet; longer, it is resting. A young
    /// child's slow tap lasts up to about half a second; a hand holding the device, seconds.
    static constexpr float kRestingSeconds = 1.0f;

    /// Queues a happening of one pointer for the next frame; unknown ids are ignored.
    void Queue(PointerAction action, Vec2 canvasPosition, PointerId pointer = kMousePointer);
    /// Releases every pointer that is down as cancelled, now (the window went out of sight).
    void CancelAll(World& world);
    void Run(World& world, float dt) override;

    /// The object that took the pointer's current press, or nullptr.
    SceneObject* Pressed(PointerId pointer = kMousePointer) const;
    /// True while the pointer drags what it pressed.
    bool Dragging(PointerId pointer = kMousePointer) const;

private:
    enum class Phase {
        Up,      // not down (the mouse may hover)
        Waiting, // a finger in the edge band, not yet known to be a finger or a palm
        Holding, // pressed; holds its target (if any) until released
        Ignored, // a palm, or a finger that landed outside the canvas: nothing until it lifts
    };
    struct Press {
        Phase phase = Phase::Up;
        Handle<SceneObject> pressed;
        Vec2 start;
        Vec2 last;
        float still = 0; // seconds waited in the edge band
        bool dragging = false;
    };

    void AgeWaitingFingers(float dt);
    void Down(World& world, PointerId pointer, Vec2 position);
    void Move(World& world, PointerId pointer, Vec2 position);
    void Release(World& world, PointerId pointer, Vec2 position, bool cancelled);
    void TakePress(World& world, PointerId pointer);
    bool HeldByAnother(const SceneObject* target, PointerId pointer) const;

    std::vector<PointerHappening> m_queued;
    std::array<Press, kPointerCount> m_presses{};
};

} // namespace engine
