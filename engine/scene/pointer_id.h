#pragma once
// Which pointer a happening belongs to: the mouse, or one of the fingers on a touch screen.
// Every finger is a pointer of its own, so two children (or two hands) play at once.

namespace engine {

/// A pointer: kMousePointer, or a finger from 1 to kMostFingers.
using PointerId = int;

/// The mouse, and whatever drives the pointer without naming one (scripts, tests).
inline constexpr PointerId kMousePointer = 0;
/// Fingers held at once that the game follows; one more finger is ignored until it lifts.
inline constexpr int kMostFingers = 10;
/// The mouse and every finger.
inline constexpr int kPointerCount = kMostFingers + 1;

/// True for the ids the input knows.
constexpr bool IsPointer(PointerId pointer) {
    return pointer >= kMousePointer && pointer < kPointerCount;
}

} // namespace engine
