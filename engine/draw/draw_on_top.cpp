/*
 * Marks an object as raised with a number from one rising counter, so that the numbers give the
 * stacking order.
 */
#include "engine/draw/draw_on_top.h"

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Counted up before use, so the first raise gets 1 and 0 can mean lowered.
std::uint64_t g_lastRaise = 0;

} // namespace

void DrawOnTop::Raise() {
    m_raisedAt = ++g_lastRaise;
}

void SetDrawnOnTop(SceneObject& object, bool onTop) {
    auto* marker = object.GetComponent<DrawOnTop>();
    if (!onTop) {
        if (marker) {
            marker->Lower();
        }
        return;
    }
    if (!marker) {
        marker = &object.AddComponent<DrawOnTop>();
    }
    marker->Raise();
}

std::uint64_t RaisedAt(const SceneObject& object) {
    const auto* marker = object.GetComponent<DrawOnTop>();
    return marker ? marker->RaisedAt() : 0;
}

} // namespace engine
